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

namespace {

namespace fs = std::filesystem;
using replaytest::GameCopy;
using replaytest::RunToolHeadless;
using replaytest::ToolAnswer;

constexpr const char* kMeadow = "data/stg4/Meadow.stg4_000";
// A copy of the Meadow whose name starts with "-": only "--" lets a tool take it as a name.
constexpr const char* kDashMeadow = "-meadow.stg4_000";

enum class Stream { Out, Err };

// The wrong uses a command line can hold, by name.
constexpr const char* kTwice = "an option given twice";
constexpr const char* kMissingFolder = "a folder that is not there";
constexpr const char* kNameAfterEnd = "a name starting with - after --";
constexpr const char* kUnknown = "an unknown option";
constexpr const char* kNotRead = "an option its command does not read";

struct Row {
    const char* tool;
    const char* use;
    std::vector<std::string> args;
    int exitCode;
    Stream stream;                   // where the answer goes
    std::string says;                // a part of the answer
    const char* leavesNo = nullptr;  // a file the run must not have written
};

// A command line the tool refuses (status 2), saying why on standard error.
Row Refused(const char* tool, const char* use, std::vector<std::string> args, std::string says,
            const char* leavesNo = nullptr) {
    return {tool, use, std::move(args), 2, Stream::Err, std::move(says), leavesNo};
}
// A command line the tool takes, failing at what it names (status 1).
Row Failed(const char* tool, const char* use, std::vector<std::string> args, std::string says,
           const char* leavesNo = nullptr) {
    return {tool, use, std::move(args), 1, Stream::Err, std::move(says), leavesNo};
}
// A command line the tool runs to its end (status 0).
Row Ran(const char* tool, const char* use, std::vector<std::string> args, Stream stream,
        std::string says) {
    return {tool, use, std::move(args), 0, stream, std::move(says)};
}
// An option the tool does not know: refused, naming it and the tool's help.
Row UnknownOption(const char* tool, const std::string& option, std::vector<std::string> args,
                  const char* leavesNo = nullptr) {
    return Refused(tool, kUnknown, std::move(args),
                   std::string(tool) + ": unknown option " + option + " (see " + tool + " --help)",
                   leavesNo);
}

std::string Describe(const Row& row) {
    std::string line = std::string(row.use) + ": " + row.tool;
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
        Refused("qvplay", kTwice, {"--seed", "1", "--seed", "2", kMeadow},
                "qvplay: --seed given twice (1 and 2): give it once"),
        Refused("qvplay", kTwice, {"--digest", "--digest", kMeadow},
                "qvplay: --digest given twice: give it once"),
        Failed("qvplay", kMissingFolder, {"--frames", "3", "--trace", "nowhere/t.jsonl", kMeadow},
               "qvplay: --trace nowhere/t.jsonl: cannot be written: no such folder nowhere"),
        Ran("qvplay", kNameAfterEnd, {"--frames", "3", "--trace", "t.jsonl", "--", kDashMeadow},
            Stream::Err, ""),
        Failed("qvplay", kNameAfterEnd, {"--frames", "3", "--", "-h"},
               "qvplay: -h: no such stage file"),
        Refused("qvplay", kUnknown, {"--speed", "2", kMeadow}, "qvplay: unknown option --speed"),
        // qvdata
        Refused("qvdata", kTwice, {"--kind", "stage", "--kind", "world", "dump", kMeadow},
                "qvdata: --kind given twice (stage and world): give it once"),
        Refused("qvdata", kTwice, {"--project", ".", "--project", "data", "dump", kMeadow},
                "qvdata: --project given twice (. and data): give it once"),
        Failed("qvdata", kMissingFolder, {"--project", "/nonexistent", "dump", kMeadow},
               "qvdata: --project /nonexistent: no such folder"),
        Failed("qvdata", kMissingFolder, {"--project", "/nonexistent", "build", "in.json", "o.dat"},
               "qvdata: --project /nonexistent: no such folder", "o.dat"),
        Failed("qvdata", kMissingFolder, {"--project", "/nonexistent", "kinds"},
               "qvdata: --project /nonexistent: no such folder"),
        Ran("qvdata", kNameAfterEnd, {"dump", "--", kDashMeadow}, Stream::Out,
            "\"kind\": \"stage\""),
        Failed("qvdata", kNameAfterEnd, {"dump", "--", "--help"}, "qvdata: --help: no such file"),
        UnknownOption("qvdata", "--frames", {"dump", kMeadow, "--frames", "5"}),
        Refused("qvdata", kNotRead, {"--project", ".", "build", "in.json", "o.dat"},
                "qvdata: --project .: build does not read it", "o.dat"),
        Refused("qvdata", kNotRead, {"--kind", "stage", "kinds"},
                "qvdata: --kind stage: kinds does not read it"),
        // qvcode: its world file stands in for a folder
        Refused("qvcode", kMissingFolder, {"C1 = 1", "nowhere/w.json"},
                "qvcode: world: nowhere/w.json: no such file"),
        Ran("qvcode", kNameAfterEnd, {"--", "-h"}, Stream::Out, "\"value\""),
        Refused("qvcode", kNameAfterEnd, {"--", "C1 = 1", "--help"},
                "qvcode: world: --help: no such file"),
        UnknownOption("qvcode", "--seed", {"--seed", "1", "C1 = 1"}),
        // qvgame
        Failed("qvgame", kMissingFolder, {"nowhere", "out"}, "qvgame: nowhere: no such folder",
               "out"),
        Failed("qvgame", kNameAfterEnd, {"--", "-src", "out"}, "qvgame: -src: no such folder",
               "out"),
        UnknownOption("qvgame", "--out", {"--out", "a", "b"}),
        // dialogdemo: "-name" after "--" is a dialog it does not have, no option
        Refused("dialogdemo", kNameAfterEnd, {"--", "-name", "en", "shot"}, "usage: dialogdemo"),
        UnknownOption("dialogdemo", "--shots", {"name", "en", "--shots"}),
        // gfxdemo
        Refused("gfxdemo", kTwice, {"DD8", "card.bmp", "--text", "--text"},
                "gfxdemo: --text given twice: give it once", "card.bmp"),
        Failed("gfxdemo", kMissingFolder, {"DD8", "nowhere/card.bmp"},
               "/nowhere/card.bmp: cannot be written: no such folder"),
        Refused("gfxdemo", kNameAfterEnd, {"--", "-DD8", "card.bmp"}, "gfxdemo: unknown mode -DD8",
                "card.bmp"),
        UnknownOption("gfxdemo", "--txt", {"DD8", "card.bmp", "--txt"}, "card.bmp"),
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Describe(row));
        const ToolAnswer run = RunToolHeadless(game.Dir().Path(), row.tool, row.args);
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
    const ToolAnswer run =
        RunToolHeadless(game.Dir().Path(), "qvplay", {"--frames", "3", "--trace", "-", kMeadow});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err.rfind("qvplay: cannot create ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("/Report_Game.txt: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("quorvex: "), std::string::npos) << run.err;
}

}  // namespace
