#pragma once
// The top of a command-line tool. Its work runs inside: an exception that reaches here is said
// with the tool's name and ends it at once with status 1, never an abort; and the standard output,
// where a tool writes its answer, is flushed here, so that an answer the output did not take
// (a full disk, a device that refuses it) fails the tool as any other write does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string_view>

#include "base/program_name.h"
#include "platform/close_signals.h"
#include "platform/error_text.h"

namespace tools {

// Why the first write to standard output that failed did (an errno value; -1 when unknown).
inline int& StandardOutputFailure() {
    static int failure = 0;
    return failure;
}

// A tool's answer on standard output, written and flushed at once: a failure is known with its
// reason while the reason is still at hand, and the tool ends with it.
inline void WriteAnswer(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return;
    if (StandardOutputFailure() == 0) StandardOutputFailure() = errno != 0 ? errno : -1;
}

// The status of `body`, 1 when it threw or when what it wrote to standard output did not
// reach it.
inline int RunToolMain(const char* tool, int argc, char** argv, int (*body)(int, char**)) {
    // A write past the file-size limit fails as on a full disk, named and with status 1.
    platform::FailWritesPastTheSizeLimit();
    // The player's own lines said while a tool runs its start-up begin with the tool's name.
    SetProgramName(tool);
    int status = 1;
    bool thrown = true;
    try {
        status = body(argc, argv);
        thrown = false;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: not enough memory\n", tool);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", tool, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: stopped by an unexpected failure\n", tool);
    }
    if (thrown) {
        // Work stopped halfway may leave threads running and state half made: the tool ends
        // here, its output flushed, with nothing of it torn down.
        std::cout.flush();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed && StandardOutputFailure() == 0) StandardOutputFailure() = errno != 0 ? errno : -1;
    std::cout.flush();
    if ((std::ferror(stdout) || !std::cout.good()) && StandardOutputFailure() == 0)
        StandardOutputFailure() = -1;
    if (const int failure = StandardOutputFailure(); failure != 0) {
        std::fprintf(
            stderr, "%s: standard output: cannot be written: %s\n", tool,
            (failure > 0 ? platform::ErrorText(failure) : std::string("the write failed")).c_str());
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace tools
