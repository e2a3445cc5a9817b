#pragma once
// The usage text of a command-line tool: asked for with --help or -h it is the answer (standard
// output, status 0); shown because the command line was wrong it is an error (standard error,
// status 2).
#include <cctype>
#include <cstdio>
#include <cstring>

#include "tools/tool_main.h"

namespace tools {

inline bool IsHelpOption(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

// Whether an argument is written as an option, "--name" or "-x": one a tool does not know is
// refused by name, never taken for a file, a folder or a text. A lone "-" (standard input) and
// a negative number ("-5") are not options.
inline bool LooksLikeOption(const char* argument) {
    if (argument[0] != '-') return false;
    if (argument[1] == '-') return argument[2] != '\0';
    return std::isalpha(static_cast<unsigned char>(argument[1])) != 0;
}

enum class UsageFor { Help, Error };

// Prints `usage` where it belongs and returns the tool's exit status.
inline int ShowUsage(const char* usage, UsageFor why) {
    const bool help = why == UsageFor::Help;
    if (help)
        WriteAnswer(usage);
    else
        std::fputs(usage, stderr);
    return help ? 0 : 2;
}

// "TOOL: unknown option ARGUMENT (see TOOL --help)" on standard error; the status of a wrong
// command line.
inline int RefuseUnknownOption(const char* tool, const char* argument) {
    std::fprintf(stderr, "%s: unknown option %s (see %s --help)\n", tool, argument, tool);
    return 2;
}

}  // namespace tools
