#pragma once
// The usage text of a command-line tool: asked for with --help or -h it is the answer (standard
// output, status 0); shown because the command line was wrong it is an error (standard error,
// status 2).
#include <cstdio>
#include <cstring>

#include "tools/tool_main.h"

namespace tools {

inline bool IsHelpOption(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

// Whether any argument asks for the usage.
inline bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (IsHelpOption(argv[i])) return true;
    return false;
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

}  // namespace tools
