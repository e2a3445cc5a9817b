#pragma once
// Standard input read whole by a tool that was told "-": a read that failed is said with its
// reason, never taken for an input that holds nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/error_text.h"

namespace tools {

// Reads all of standard input into `text`; empty when it was read, else why not: "it is
// closed", "a folder, not a file", or the system's reason.
inline std::string ReadStandardInput(std::string& text) {
    struct stat st {};
    if (::fstat(STDIN_FILENO, &st) != 0)
        return errno == EBADF ? "it is closed" : platform::ErrorText(errno);
    if (S_ISDIR(st.st_mode)) return "a folder, not a file";
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return platform::ErrorText(errno);
        if (n == 0) return {};
        text.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace tools
