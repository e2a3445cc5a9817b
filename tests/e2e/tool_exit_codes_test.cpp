// The tools' answers to right and wrong command lines, run as the processes a user starts: the
// exit status, and the message on the stream it belongs to (the usage asked for on standard
// output, every complaint on standard error).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "data/stage/replay.h"
#include "replay_tools.h"
#include "support/temp_dir.h"

namespace {

using quorvex::test::TempDir;
using replaytest::GameCopy;

constexpr const char* kMeadow = "data/stg4/Meadow.stg4_000";
constexpr const char* kCave = "data/stg4/Cave.stg4_000";
constexpr const char* kBroken = "data/stg4/broken.stg4_000";

enum class Folder { Game, Empty };
enum class Stream { Out, Err };

struct ToolCase {
    const char* tool;
    std::vector<std::string> args;
    Folder folder;
    int exitCode;
    Stream stream;     // where the answer goes; the other stream stays empty
    std::string says;  // a part of the answer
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

Output RunCase(const std::filesystem::path& folder, const ToolCase& c, const TempDir& streams) {
    Output output;
    output.exitCode = replaytest::RunTool(folder, c.tool, c.args, streams / "out.txt",
                                          streams / "err.txt", kHeadless);
    output.out = streams.ReadFile("out.txt");
    output.err = streams.ReadFile("err.txt");
    return output;
}

std::string Describe(const ToolCase& c) {
    std::string line = c.tool;
    for (const std::string& arg : c.args) line += " " + arg;
    return line;
}

void ExpectAnswers(const std::vector<ToolCase>& cases) {
    GameCopy game;
    game.Dir().WriteFile(kBroken, "not a stage");
    TempDir empty(false);
    TempDir streams(false);
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        const Output run =
            RunCase(c.folder == Folder::Game ? game.Dir().Path() : empty.Path(), c, streams);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        const std::string& answer = c.stream == Stream::Out ? run.out : run.err;
        const std::string& other = c.stream == Stream::Out ? run.err : run.out;
        EXPECT_NE(answer.find(c.says), std::string::npos) << answer;
        EXPECT_EQ(other, "");
    }
    // Nothing is left where no game is: no report log, no user data, no trace.
    EXPECT_TRUE(std::filesystem::is_empty(empty.Path()));
}

TEST(ToolExitCodes, QvplayChecksItsCommandLineAndItsFilesBeforeItPlays) {
    const std::string frames = "qvplay: --frames takes a whole number from 1 to 216000, not ";
    ExpectAnswers({
        {"qvplay", {"--help"}, Folder::Game, 0, Stream::Out, "usage: qvplay"},
        {"qvplay", {"-h"}, Folder::Empty, 0, Stream::Out, "usage: qvplay"},
        {"qvplay", {kMeadow, "--help"}, Folder::Game, 0, Stream::Out, "--record FILE"},
        {"qvplay", {"--frames", "abc", kMeadow}, Folder::Game, 2, Stream::Err, frames + "\"abc\""},
        {"qvplay", {"--frames", "-5", kMeadow}, Folder::Game, 2, Stream::Err, frames + "\"-5\""},
        {"qvplay", {"--frames", "0", kMeadow}, Folder::Game, 2, Stream::Err, frames + "\"0\""},
        {"qvplay",
         {"--frames", "216001", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         frames + "\"216001\""},
        {"qvplay",
         {"--frames", "18446744073709551616", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         frames + "\"18446744073709551616\""},
        {"qvplay", {"--frames", "12x", kMeadow}, Folder::Game, 2, Stream::Err, frames + "\"12x\""},
        {"qvplay", {"--frames"}, Folder::Game, 2, Stream::Err, "qvplay: --frames needs a value"},
        {"qvplay",
         {"--seed", "x", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: --seed takes a whole number from 0 to 4294967295, not \"x\""},
        {"qvplay",
         {"--seed", "4294967296", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "not \"4294967296\""},
        {"qvplay",
         {"--dump", "0,a.json", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: --dump takes a whole number from 1 to 216000, not \"0\""},
        {"qvplay",
         {"--png", "shots", "--png-every", "2x", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: --png-every takes a whole number from 1 to 216000, not \"2x\""},
        {"qvplay",
         {"--png", "shots", "--png-frames", "3,,5", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: --png-frames takes a whole number from 1 to 216000, not \"\""},
        {"qvplay",
         {"--speed", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: unknown option --speed"},
        {"qvplay",
         {kMeadow, kCave},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: one stage only (data/stg4/Meadow.stg4_000 and data/stg4/Cave.stg4_000 given)"},
        {"qvplay", {"--frames", "5"}, Folder::Game, 2, Stream::Err, "qvplay: no stage given"},
        {"qvplay",
         {"--frames", "5", "data/stg4/Nowhere.stg4"},
         Folder::Game,
         1,
         Stream::Err,
         "qvplay: data/stg4/Nowhere.stg4: no such stage file"},
        {"qvplay",
         {"--frames", "5", "--replay", "user_data/rpl4/none.rpl4_842"},
         Folder::Game,
         1,
         Stream::Err,
         "qvplay: user_data/rpl4/none.rpl4_842: no such replay file"},
        {"qvplay",
         {"--frames", "5", kMeadow},
         Folder::Empty,
         1,
         Stream::Err,
         "qvplay: no game folder here: the current folder has neither a data nor a default "
         "folder"},
    });
}

TEST(ToolExitCodes, QvplayKeepsTheRecordingOfARunThatEndsInAWait) {
    // Meadow's guide opens a message at the start; without an input script nobody answers it,
    // and the run ends once the wait has outlasted the run's 150 frames.
    GameCopy game;
    const replaytest::ToolRun run = replaytest::RunQvplay(
        game, {"--frames", "150", "--no-pix", "--record", "meadow.rpl4_842", kMeadow},
        "meadow.jsonl");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.stderrText.find("a modal wait outlasted 150 frames"), std::string::npos)
        << run.stderrText;
    EXPECT_NE(run.stderrText.find("in an input script (--input FILE)"), std::string::npos)
        << run.stderrText;
    cReplayFile replay;
    ASSERT_TRUE(replay.LoadFromFile(game / "meadow.rpl4_842"));
    EXPECT_EQ(replay.log.nSeed, 1) << "qvplay's seed unless told";
    EXPECT_FALSE(replay.log.dirRuns.empty());
}

TEST(ToolExitCodes, QvdataSaysWhatIsWrong) {
    ExpectAnswers({
        {"qvdata", {"--help"}, Folder::Game, 0, Stream::Out, "usage: qvdata"},
        {"qvdata", {"-h"}, Folder::Game, 0, Stream::Out, "usage: qvdata"},
        {"qvdata", {"dump", kMeadow, "--help"}, Folder::Game, 0, Stream::Out, "usage: qvdata"},
        {"qvdata", {}, Folder::Game, 2, Stream::Err, "usage: qvdata"},
        {"qvdata", {"dump"}, Folder::Game, 2, Stream::Err, "usage: qvdata"},
        // Missing, whatever its name would make of it (once "unknown kind of file").
        {"qvdata",
         {"dump", "nothing.bin"},
         Folder::Game,
         1,
         Stream::Err,
         "qvdata: nothing.bin: no such file"},
        {"qvdata",
         {"dump", "data/stg4/Nowhere.stg4_000"},
         Folder::Game,
         1,
         Stream::Err,
         "qvdata: data/stg4/Nowhere.stg4_000: no such file"},
        {"qvdata",
         {"dump", "System.ini"},
         Folder::Game,
         2,
         Stream::Err,
         "qvdata: System.ini: unknown kind of file"},
        {"qvdata",
         {"build", "missing.json", "out.dat"},
         Folder::Game,
         1,
         Stream::Err,
         "qvdata: missing.json: no such file"},
    });
}

TEST(ToolExitCodes, QvcodeRefusesAWorldFieldItDoesNotKnow) {
    ExpectAnswers({
        {"qvcode", {"--help"}, Folder::Empty, 0, Stream::Out, "usage: qvcode"},
        {"qvcode", {"-h"}, Folder::Empty, 0, Stream::Out, "usage: qvcode"},
        {"qvcode", {}, Folder::Empty, 2, Stream::Err, "usage: qvcode"},
        {"qvcode", {"C1 = 1", "{}", "{}"}, Folder::Empty, 2, Stream::Err, "usage: qvcode"},
        {"qvcode",
         {"C1 = lives", R"({"lifes": 3})"},
         Folder::Empty,
         2,
         Stream::Err,
         "qvcode: world: unknown field \"lifes\""},
        {"qvcode",
         {"C1 = 1", R"({"self": {"hq": 1}})"},
         Folder::Empty,
         2,
         Stream::Err,
         "qvcode: world: self: unknown field \"hq\""},
        {"qvcode",
         {"C1 = 1", R"({"targets": [null, {"hpp": 1}]})"},
         Folder::Empty,
         2,
         Stream::Err,
         "qvcode: world: targets[1]: unknown field \"hpp\""},
        {"qvcode",
         {"C1 = 1", R"({"hero": {"vars": [1], "Hp": 2}})"},
         Folder::Empty,
         2,
         Stream::Err,
         "qvcode: world: hero: unknown field \"Hp\""},
        // Known fields are taken.
        {"qvcode",
         {"C1 = 1", R"({"lives": 3, "self": {"hp": 4}})"},
         Folder::Empty,
         0,
         Stream::Out,
         "\"lives\": 3"},
    });
}

TEST(ToolExitCodes, QvgameAnswersHelp) {
    ExpectAnswers({
        {"qvgame", {"--help"}, Folder::Empty, 0, Stream::Out, "usage: qvgame"},
        {"qvgame", {"-h"}, Folder::Empty, 0, Stream::Out, "usage: qvgame"},
        {"qvgame", {}, Folder::Empty, 2, Stream::Err, "usage: qvgame"},
    });
}

TEST(ToolExitCodes, QvcodeTakesBackTheWorldItWrote) {
    // Every field of the written world is one the reader knows, the characters' gauges too.
    TempDir streams(false);
    const ToolCase first{"qvcode", {"C1 = 1"}, Folder::Empty, 0, Stream::Out, ""};
    const Output ran = RunCase(streams.Path(), first, streams);
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const nlohmann::json world = nlohmann::json::parse(ran.out)["world"];
    const ToolCase again{"qvcode", {"C1 = C1 + 1", world.dump()}, Folder::Empty, 0, Stream::Out,
                         ""};
    const Output rerun = RunCase(streams.Path(), again, streams);
    EXPECT_EQ(rerun.exitCode, 0) << rerun.err;
    EXPECT_EQ(nlohmann::json::parse(rerun.out)["world"]["common"]["1"], 2);
}

}  // namespace
