#pragma once
// The command line of a tool, read the same way in every tool. An option a tool does not know is
// refused by name; one given twice is refused naming it and both values, never the last taken
// over the first; a folder an option names must be there before any work starts; "--" ends the
// options, so that what follows is taken as it stands ("qvcode -- -h" runs the text "-h").
// "-h" or "--help" among the options is the answer whatever else is wrong.
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/file_checks.h"
#include "tools/tool_usage.h"

namespace tools {

enum class OptionTakes {
    Nothing,  // a switch
    Text,     // a value the tool reads
    Folder,   // a folder that must be there
};

struct OptionSpec {
    const char* name;  // "--kind"
    OptionTakes takes;
};

struct CommandLine {
    // Every option given, with its value (none for a switch).
    std::map<std::string, std::optional<std::string>> options;
    // The other arguments, in order.
    std::vector<std::string> operands;

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    // The option's value; empty when it was not given.
    std::string Value(const std::string& name) const {
        const auto found = options.find(name);
        return found == options.end() ? std::string() : found->second.value_or("");
    }
};

namespace command_line_detail {

inline const OptionSpec* Find(std::span<const OptionSpec> specs, const char* argument) {
    for (const OptionSpec& spec : specs)
        if (std::string(argument) == spec.name) return &spec;
    return nullptr;
}

// Whether the options (up to "--") ask for the usage; a value of an option is no option.
inline bool AsksForHelp(std::span<const OptionSpec> specs, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--") return false;
        if (IsHelpOption(argv[i])) return true;
        if (const OptionSpec* spec = Find(specs, argv[i]);
            spec && spec->takes != OptionTakes::Nothing)
            ++i;
    }
    return false;
}

}  // namespace command_line_detail

// Reads `argv` into `out` by `specs`. Nothing when the tool goes on; otherwise the tool's exit
// status, said already: 0 after the usage asked for, 2 for a wrong command line (an unknown
// option, one given twice, one without its value), 1 for a folder that is not there.
inline std::optional<int> ReadCommandLine(const char* tool, const char* usage, int argc,
                                          char** argv, std::span<const OptionSpec> specs,
                                          CommandLine& out) {
    using command_line_detail::Find;
    if (command_line_detail::AsksForHelp(specs, argc, argv))
        return ShowUsage(usage, UsageFor::Help);
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (options && std::string(argument) == "--") {
            options = false;
            continue;
        }
        const OptionSpec* spec = options ? Find(specs, argument) : nullptr;
        if (!spec) {
            if (options && LooksLikeOption(argument)) return RefuseUnknownOption(tool, argument);
            out.operands.push_back(argument);
            continue;
        }
        std::optional<std::string> value;
        if (spec->takes != OptionTakes::Nothing) {
            if (i + 1 == argc) {
                std::fprintf(stderr, "%s: %s needs a value\n", tool, spec->name);
                return 2;
            }
            value = argv[++i];
        }
        if (const auto first = out.options.find(spec->name); first != out.options.end()) {
            const std::string both =
                value ? " (" + first->second.value_or("") + " and " + *value + ")" : "";
            std::fprintf(stderr, "%s: %s given twice%s: give it once\n", tool, spec->name,
                         both.c_str());
            return 2;
        }
        out.options.emplace(spec->name, value);
    }
    // The line is right: the folders it names are looked at before any work.
    for (const OptionSpec& spec : specs) {
        if (spec.takes != OptionTakes::Folder || !out.Has(spec.name)) continue;
        const std::string folder = out.Value(spec.name);
        if (const std::string problem = FolderProblem(folder); !problem.empty()) {
            std::fprintf(stderr, "%s: %s %s: %s\n", tool, spec.name, folder.c_str(),
                         problem.c_str());
            return 1;
        }
    }
    return std::nullopt;
}

}  // namespace tools
