// qvdata: dumps a data file of the player as JSON and builds one from JSON.
//   qvdata dump FILE [--kind K]        the file's record as JSON on standard output
//   qvdata build JSON FILE [--kind K]  writes FILE (data version 842) from the JSON
//   qvdata kinds                       the kinds of file and how they are recognised
// The kind comes from the file name as the player names its files, or from --kind.
// --project DIR loads the game folder's databases, System.dat, world map and common palette
// first, in the player's order, and dumps read as the player reads (inherited definitions,
// repaired references, decoded replay progress). A relative FILE that is not in the current
// folder is taken in DIR ("qvdata --project game dump data/stg4/a.stg4_000").
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/format_string.h"
#include "data/data_file_kinds.h"
#include "data/project_data.h"
#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/text_encoding.h"
#include "tools/command_line.h"
#include "tools/file_checks.h"
#include "tools/json_text.h"
#include "tools/tool_main.h"
#include "tools/tool_usage.h"

namespace qvdata {
namespace {

constexpr char kUsage[] =
    "usage: qvdata [--project DIR] dump FILE [--kind K]\n"
    "       qvdata build JSON FILE [--kind K]\n"
    "       qvdata kinds\n"
    "  dump prints FILE's record as JSON; build writes FILE from the JSON; kinds lists the kinds\n"
    "  of file and how they are recognised (the file's name, or --kind K). --project DIR loads\n"
    "  the game folder DIR first and dumps as the player reads. Each option at most once; after\n"
    "  --, every argument is a name, one that starts with - too.\n"
    "exit status: 0 done, 1 a file or the folder of --project cannot be read, does not load or\n"
    "cannot be written, 2 a wrong command line or an unknown kind of file\n";

// A reason the data layer gives (CP932, naming the file) as one line of this tool's.
void PrintError(const std::string& cp932) {
    std::fprintf(stderr, "qvdata: %s\n", platform::Cp932ToUtf8(cp932).c_str());
}

// The player's records live relative to its game folder (one the command line found there):
// load them from there, with the file to dump found first where the user is, then in the game
// folder.
int LoadProject(const std::string& dir, std::string& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (fs::path(file).is_relative() && !fs::exists(here / file, error)) {
        file = (fs::absolute(dir, error) / file).string();
    } else {
        file = fs::absolute(file, error).string();
    }
    fs::current_path(dir, error);
    if (error) {
        std::fprintf(stderr, "qvdata: %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    std::string failed;
    if (!LoadProjectForTool(failed)) {
        // A name that is there but is no file (a folder, a pipe) is said to be what it is.
        const std::string problem = platform::FileReadProblem(platform::ResolvePath(failed));
        std::fprintf(stderr, "qvdata: --project %s: %s: %s\n", dir.c_str(),
                     platform::Cp932ToUtf8(failed).c_str(),
                     problem.empty() ? "does not load" : problem.c_str());
        return 1;
    }
    SetDumpAsPlayer(true);
    return 0;
}

const DataFileKind* ChooseKind(const std::string& forced, const std::string& file) {
    const DataFileKind* kind =
        forced.empty() ? DataFileKindForFile(file) : FindDataFileKind(forced);
    if (!kind) {
        std::fprintf(stderr, "qvdata: %s: unknown kind of file (use --kind; see qvdata kinds)\n",
                     forced.empty() ? file.c_str() : forced.c_str());
    }
    return kind;
}

int Dump(const std::string& file, const std::string& forced) {
    // The file first: a missing file is missing whatever its name says it would hold.
    std::vector<uint8_t> bytes;
    std::string error;
    switch (platform::ReadWholeFileOutcome(file, bytes, &error)) {
        case platform::ReadOutcome::Ok:
            break;
        case platform::ReadOutcome::Missing:
            std::fprintf(stderr, "qvdata: %s: no such file\n", file.c_str());
            return 1;
        case platform::ReadOutcome::Failed: {
            // The file checks say it in the tool's words ("a folder, not a file").
            const std::string problem = tools::InputFileProblem(file);
            std::fprintf(stderr, "qvdata: %s: %s\n", file.c_str(),
                         problem.empty() ? error.c_str() : problem.c_str());
            return 1;
        }
    }
    const DataFileKind* kind = ChooseKind(forced, file);
    if (!kind) return 2;
    rec::Json record;
    const std::string name = platform::FileSystemNameToCp932(file);
    const LoadStatus status = kind->dump(bytes, name, record);
    if (!status.Ok()) {
        // The reason names the file: "a.stg4_000: data version 900 is newer than 842".
        PrintError(status.detail.empty() ? name + ": does not read as a " + kind->name + " file"
                                         : status.detail);
        return 1;
    }
    rec::Json out = rec::Json::object();
    out["kind"] = kind->name;
    out["version"] = status.version;
    out["record"] = std::move(record);
    tools::WriteAnswer(out.dump(1) + "\n");
    return 0;
}

int Build(const std::string& jsonFile, const std::string& file, const std::string& forced) {
    std::vector<uint8_t> text;
    std::string error;
    switch (platform::ReadWholeFileOutcome(jsonFile, text, &error)) {
        case platform::ReadOutcome::Ok:
            break;
        case platform::ReadOutcome::Missing:
            std::fprintf(stderr, "qvdata: %s: no such file\n", jsonFile.c_str());
            return 1;
        case platform::ReadOutcome::Failed:
            std::fprintf(stderr, "qvdata: %s\n", error.c_str());
            return 1;
    }
    rec::Json json;
    const std::string problem = tools::JsonTextProblem(std::string(text.begin(), text.end()), json);
    if (!problem.empty()) {
        std::fprintf(stderr, "qvdata: %s %s\n", jsonFile.c_str(), problem.c_str());
        return 1;
    }
    std::string kindName = forced;
    if (kindName.empty() && json.is_object() && json.contains("kind") && json["kind"].is_string()) {
        kindName = json["kind"].get<std::string>();
    }
    const DataFileKind* kind = ChooseKind(kindName, file);
    if (!kind) return 2;
    if (!json.is_object() || !json.contains("record")) {
        std::fprintf(stderr, "qvdata: %s: expected {\"kind\", \"version\", \"record\"}\n",
                     jsonFile.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = kind->build(json["record"]);
    } catch (const DataError& e) {
        std::fprintf(stderr, "qvdata: %s: %s\n", jsonFile.c_str(),
                     platform::Cp932ToUtf8(e.what()).c_str());
        return 1;
    }
    if (!platform::WriteFileAtomically(file, bytes, &error)) {
        std::fprintf(stderr, "qvdata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int Kinds() {
    for (const DataFileKind& kind : DataFileKinds()) {
        tools::WriteAnswer(StringPrintf("%-12s %s\n", kind.name, kind.description));
    }
    return 0;
}

constexpr tools::OptionSpec kOptions[] = {
    {"--kind", tools::OptionTakes::Text},
    {"--project", tools::OptionTakes::Folder},
};

// The options each command reads: one given to a command that would not read it is refused,
// never passed over.
struct CommandRow {
    const char* name;
    size_t operands;  // after the command's name
    bool kind;
    bool project;
};

constexpr CommandRow kCommands[] = {
    {"dump", 1, true, true},
    {"build", 2, true, false},
    {"kinds", 0, false, false},
};

}  // namespace
}  // namespace qvdata

static int Main(int argc, char** argv) {
    tools::CommandLine line;
    if (const std::optional<int> stop =
            tools::ReadCommandLine("qvdata", qvdata::kUsage, argc, argv, qvdata::kOptions, line))
        return *stop;
    std::vector<std::string>& args = line.operands;
    const qvdata::CommandRow* command = nullptr;
    for (const qvdata::CommandRow& row : qvdata::kCommands)
        if (!args.empty() && args[0] == row.name && args.size() == row.operands + 1) command = &row;
    if (!command) return tools::ShowUsage(qvdata::kUsage, tools::UsageFor::Error);
    for (const auto& [option, read] :
         {std::pair{"--kind", command->kind}, std::pair{"--project", command->project}}) {
        if (read || !line.Has(option)) continue;
        std::fprintf(stderr, "qvdata: %s %s: %s does not read it (see qvdata --help)\n", option,
                     line.Value(option).c_str(), command->name);
        return 2;
    }
    const std::string forced = line.Value("--kind");
    if (args[0] == "kinds") return qvdata::Kinds();
    if (args[0] == "build") return qvdata::Build(args[1], args[2], forced);
    if (line.Has("--project")) {
        if (const int failed = qvdata::LoadProject(line.Value("--project"), args[1])) return failed;
    }
    return qvdata::Dump(args[1], forced);
}

int main(int argc, char** argv) {
    return tools::RunToolMain("qvdata", argc, argv, &Main);
}
