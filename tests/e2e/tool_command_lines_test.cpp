// Every tool reads its command line one way, run as the process a user starts: an option given
// twice is refused naming both values (once qvdata took the last silently), a folder an option
// names is looked at before any work (once `qvdata --project /nonexistent build` wrote its file
// and ended with 0), "--" ends the options (once `qvcode -- -h` printed the usage), and an option
// a tool does not know is refused by name. Each complaint begins with the tool's own name, those
// of the player's start-up run inside qvplay too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "replay_tools.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using quorvex::test::TempDir;
using replaytest::GameCopy;

constexpr const char* kMeadow = "data/stg4/Meadow.stg4_000";
// A copy of the Meadow whose name starts with "-": only "--" lets a tool take it as a name.
constexpr const char* kDashMeadow = "-meadow.stg4_000";

enum class Stream { Out, Err };

// The wrong uses a command line can hold.
enum class Use { Twice, MissingFolder, NameAfterEnd, Unknown, NotRead };

const char* UseName(Use use) {
    switch (use) {
        case Use::Twice:
            return "an option given twice";
        case Use::MissingFolder:
            return "a folder that is not there";
        case Use::NameAfterEnd:
            return "a name starting with - after --";
        case Use::Unknown:
            return "an unknown option";
        case Use::NotRead:
            return "an option its command does not read";
    }
    return "";
}

struct Row {
    const char* tool;
    Use use;
    std::vector<std::string> args;
    int exitCode;
    Stream stream;                   // where the answer goes
    std::string says;                // a part of the answer
    const char* leavesNo = nullptr;  // a file the run must not have written
};

struct Output {
    int exitCode = -1;
    std::string out;
    std::string err;
};

const std::vector<std::pair<std::string, std::string>> kHeadless = {
    {"SDL_VIDEODRIVER", "dummy"},
    {"SDL_AUDIODRIVER", "dummy"},
    {"QUORVEX_SOUNDFONT", "/nonexistent.sf2"},
    {"QUORVEX_DIALOG_SCRIPT", ""}};

Output RunToolIn(const fs::path& folder, const char* tool, const std::vector<std::string>& args) {
    TempDir streams(false);
    Output output;
    output.exitCode = replaytest::RunTool(folder, tool, args, streams / "out.txt",
                                          streams / "err.txt", kHeadless);
    output.out = streams.ReadFile("out.txt");
    output.err = streams.ReadFile("err.txt");
    return output;
}

std::string Describe(const Row& row) {
    std::string line = std::string(UseName(row.use)) + ": " + row.tool;
    for (const std::string& arg : row.args) line += " '" + arg + "'";
    return line;
}

// Every tool against each wrong use it can meet (a tool without options has none to give
// twice, one without a folder option none to miss: its folder operand stands in).
TEST(ToolCommandLines, EveryToolReadsItsCommandLineOneWay) {
    GameCopy game;
    fs::copy_file(game / kMeadow, game / kDashMeadow);
    game.Dir().WriteFile("in.json", "{}");
    const std::vector<Row> rows = {
        // qvplay
        {"qvplay",
         Use::Twice,
         {"--seed", "1", "--seed", "2", kMeadow},
         2,
         Stream::Err,
         "qvplay: --seed given twice (1 and 2): give it once"},
        {"qvplay",
         Use::Twice,
         {"--digest", "--digest", kMeadow},
         2,
         Stream::Err,
         "qvplay: --digest given twice: give it once"},
        {"qvplay",
         Use::MissingFolder,
         {"--frames", "3", "--trace", "nowhere/t.jsonl", kMeadow},
         1,
         Stream::Err,
         "qvplay: --trace nowhere/t.jsonl: cannot be written: no such folder nowhere"},
        {"qvplay",
         Use::NameAfterEnd,
         {"--frames", "3", "--trace", "t.jsonl", "--", kDashMeadow},
         0,
         Stream::Err,
         ""},
        {"qvplay",
         Use::NameAfterEnd,
         {"--frames", "3", "--", "-h"},
         1,
         Stream::Err,
         "qvplay: -h: no such stage file"},
        {"qvplay",
         Use::Unknown,
         {"--speed", "2", kMeadow},
         2,
         Stream::Err,
         "qvplay: unknown option --speed"},
        // qvdata
        {"qvdata",
         Use::Twice,
         {"--kind", "stage", "--kind", "world", "dump", kMeadow},
         2,
         Stream::Err,
         "qvdata: --kind given twice (stage and world): give it once"},
        {"qvdata",
         Use::Twice,
         {"--project", ".", "--project", "data", "dump", kMeadow},
         2,
         Stream::Err,
         "qvdata: --project given twice (. and data): give it once"},
        {"qvdata",
         Use::MissingFolder,
         {"--project", "/nonexistent", "dump", kMeadow},
         1,
         Stream::Err,
         "qvdata: --project /nonexistent: no such folder"},
        {"qvdata",
         Use::MissingFolder,
         {"--project", "/nonexistent", "build", "in.json", "o.dat"},
         1,
         Stream::Err,
         "qvdata: --project /nonexistent: no such folder",
         "o.dat"},
        {"qvdata",
         Use::MissingFolder,
         {"--project", "/nonexistent", "kinds"},
         1,
         Stream::Err,
         "qvdata: --project /nonexistent: no such folder"},
        {"qvdata",
         Use::NameAfterEnd,
         {"dump", "--", kDashMeadow},
         0,
         Stream::Out,
         "\"kind\": \"stage\""},
        {"qvdata",
         Use::NameAfterEnd,
         {"dump", "--", "--help"},
         1,
         Stream::Err,
         "qvdata: --help: no such file"},
        {"qvdata",
         Use::Unknown,
         {"dump", kMeadow, "--frames", "5"},
         2,
         Stream::Err,
         "qvdata: unknown option --frames (see qvdata --help)"},
        {"qvdata",
         Use::NotRead,
         {"--project", ".", "build", "in.json", "o.dat"},
         2,
         Stream::Err,
         "qvdata: --project .: build does not read it",
         "o.dat"},
        {"qvdata",
         Use::NotRead,
         {"--kind", "stage", "kinds"},
         2,
         Stream::Err,
         "qvdata: --kind stage: kinds does not read it"},
        // qvcode: its world file stands in for a folder
        {"qvcode",
         Use::MissingFolder,
         {"C1 = 1", "nowhere/w.json"},
         2,
         Stream::Err,
         "qvcode: world: nowhere/w.json: no such file"},
        {"qvcode", Use::NameAfterEnd, {"--", "-h"}, 0, Stream::Out, "\"value\""},
        {"qvcode",
         Use::NameAfterEnd,
         {"--", "C1 = 1", "--help"},
         2,
         Stream::Err,
         "qvcode: world: --help: no such file"},
        {"qvcode",
         Use::Unknown,
         {"--seed", "1", "C1 = 1"},
         2,
         Stream::Err,
         "qvcode: unknown option --seed (see qvcode --help)"},
        // qvgame
        {"qvgame",
         Use::MissingFolder,
         {"nowhere", "out"},
         1,
         Stream::Err,
         "qvgame: nowhere: no such folder",
         "out"},
        {"qvgame",
         Use::NameAfterEnd,
         {"--", "-src", "out"},
         1,
         Stream::Err,
         "qvgame: -src: no such folder",
         "out"},
        {"qvgame",
         Use::Unknown,
         {"--out", "a", "b"},
         2,
         Stream::Err,
         "qvgame: unknown option --out (see qvgame --help)"},
        // dialogdemo: "-name" after "--" is a dialog it does not have, no option
        {"dialogdemo",
         Use::NameAfterEnd,
         {"--", "-name", "en", "shot"},
         2,
         Stream::Err,
         "usage: dialogdemo"},
        {"dialogdemo",
         Use::Unknown,
         {"name", "en", "--shots"},
         2,
         Stream::Err,
         "dialogdemo: unknown option --shots (see dialogdemo --help)"},
        // gfxdemo
        {"gfxdemo",
         Use::Twice,
         {"DD8", "card.bmp", "--text", "--text"},
         2,
         Stream::Err,
         "gfxdemo: --text given twice: give it once",
         "card.bmp"},
        {"gfxdemo",
         Use::MissingFolder,
         {"DD8", "nowhere/card.bmp"},
         1,
         Stream::Err,
         "/nowhere/card.bmp: cannot be written: no such folder"},
        {"gfxdemo",
         Use::NameAfterEnd,
         {"--", "-DD8", "card.bmp"},
         2,
         Stream::Err,
         "gfxdemo: unknown mode -DD8",
         "card.bmp"},
        {"gfxdemo",
         Use::Unknown,
         {"DD8", "card.bmp", "--txt"},
         2,
         Stream::Err,
         "gfxdemo: unknown option --txt (see gfxdemo --help)",
         "card.bmp"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Describe(row));
        const Output run = RunToolIn(game.Dir().Path(), row.tool, row.args);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        const std::string& answer = row.stream == Stream::Out ? run.out : run.err;
        EXPECT_NE(answer.find(row.says), std::string::npos) << answer;
        // Never the usage as an answer: a name after "--" is no help option.
        EXPECT_EQ(run.out.find("usage:"), std::string::npos) << run.out;
        // Every complaint begins with the tool's name.
        if (!run.err.empty() && run.err.rfind("usage:", 0) != 0) {
            EXPECT_EQ(run.err.rfind(std::string(row.tool) + ": ", 0), 0u) << run.err;
        }
        if (row.leavesNo) {
            EXPECT_FALSE(game.Dir().Exists(row.leavesNo)) << row.leavesNo;
        }
    }
}

// The player's own start-up, run inside qvplay, speaks as qvplay: a game folder that does not
// take the report log (once "quorvex: cannot create ...").
TEST(ToolCommandLines, ThePlayersStartUpInsideQvplaySpeaksAsQvplay) {
    GameCopy game;
    game.Dir().MakeDir("Report_Game.txt");
    const Output run =
        RunToolIn(game.Dir().Path(), "qvplay", {"--frames", "3", "--trace", "-", kMeadow});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err.rfind("qvplay: cannot create ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("/Report_Game.txt: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("quorvex: "), std::string::npos) << run.err;
}

}  // namespace
