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
using replaytest::ToolAnswer;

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

std::string Describe(const ToolCase& c) {
    std::string line = c.tool;
    for (const std::string& arg : c.args) line += " " + arg;
    return line;
}

void ExpectAnswers(const std::vector<ToolCase>& cases) {
    GameCopy game;
    game.Dir().WriteFile(kBroken, "not a stage");
    TempDir empty(false);
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        const ToolAnswer run = replaytest::RunToolHeadless(
            c.folder == Folder::Game ? game.Dir().Path() : empty.Path(), c.tool, c.args);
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
        {"qvplay",
         {"--seed", "-1", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: --seed takes a whole number from 0 to 4294967295, not \"-1\""},
    });
}

// An option given twice, or two that cannot go together, would leave one of them dropped
// without a word: each is refused as a wrong command line naming both, whatever their order.
TEST(ToolExitCodes, QvplayRefusesOptionsThatWouldDropOneAnother) {
    // Every option with two values it takes; a switch is given twice as it is.
    struct Twice {
        const char* option;
        const char* first;
        const char* second;
        std::vector<std::string> rest;  // what the run needs besides
    };
    const std::vector<std::string> stage = {kMeadow};
    const Twice twice[] = {
        {"--frames", "5", "6", stage},
        {"--seed", "1", "2", stage},
        {"--input", "a.txt", "b.txt", stage},
        {"--trace", "a.jsonl", "b.jsonl", stage},
        {"--record", "a.rpl4_842", "b.rpl4_842", stage},
        {"--as", "direct", "free", stage},
        {"--dump", "3", "4,d.json", stage},
        {"--mode", "DD8", "D3D16", stage},
        {"--png", "a", "b", stage},
        {"--png-every", "2", "3", {"--png", "shots", kMeadow}},
        {"--png-frames", "3", "5", {"--png", "shots", kMeadow}},
        {"--replay", "a.rpl4_842", "b.rpl4_842", {}},
        {"--substeps", nullptr, nullptr, stage},
        {"--digest", nullptr, nullptr, stage},
        {"--no-pix", nullptr, nullptr, stage},
    };
    std::vector<ToolCase> cases;
    for (const Twice& t : twice) {
        std::vector<std::string> args = {t.option};
        if (t.first) args.push_back(t.first);
        args.push_back(t.option);
        if (t.second) args.push_back(t.second);
        args.insert(args.end(), t.rest.begin(), t.rest.end());
        const std::string both =
            t.first ? std::string(" (") + t.first + " and " + t.second + ")" : "";
        cases.push_back(
            {"qvplay", args, Folder::Game, 2, Stream::Err,
             std::string("qvplay: ") + t.option + " given twice" + both + ": give it once"});
    }
    cases.push_back({"qvplay",
                     {kMeadow, kCave},
                     Folder::Game,
                     2,
                     Stream::Err,
                     std::string("qvplay: STAGE given twice (") + kMeadow + " and " + kCave +
                         "): give it once"});
    // The pairs that exclude each other, in both orders.
    struct Pair {
        std::vector<std::string> first;
        std::vector<std::string> second;
        std::vector<std::string> rest;
        std::string says;
    };
    const Pair pairs[] = {
        {{"--png-every", "5"},
         {"--png-frames", "3"},
         {"--png", "shots", kMeadow},
         "qvplay: --png-every 5 and --png-frames 3 exclude each other: the pictures are every "
         "N-th frame or the frames listed"},
        {{"--replay", "r.rpl4_842"},
         {kMeadow},
         {},
         std::string("qvplay: --replay r.rpl4_842 and the stage ") + kMeadow +
             " exclude each other: a replay plays its own stage"},
        {{"--replay", "r.rpl4_842"},
         {"--record", "m.rpl4_842"},
         {},
         "qvplay: --replay r.rpl4_842 and --record m.rpl4_842 exclude each other: a replay "
         "records nothing"},
        {{"--replay", "r.rpl4_842"},
         {"--as", "free"},
         {},
         "qvplay: --replay r.rpl4_842 and --as free exclude each other: a replay starts as the "
         "title's replay choice"},
    };
    for (const Pair& pair : pairs) {
        for (const bool swapped : {false, true}) {
            std::vector<std::string> args = swapped ? pair.second : pair.first;
            const std::vector<std::string>& then = swapped ? pair.first : pair.second;
            args.insert(args.end(), then.begin(), then.end());
            args.insert(args.end(), pair.rest.begin(), pair.rest.end());
            cases.push_back({"qvplay", args, Folder::Game, 2, Stream::Err, pair.says});
        }
    }
    ExpectAnswers(cases);
}

// What a run could never do is refused before it starts, naming the option: frames the run
// cannot reach are a wrong command line (2); a file it could not read or write is 1.
TEST(ToolExitCodes, QvplayRefusesWorkItCouldNotDo) {
    ExpectAnswers({
        {"qvplay",
         {"--png-every", "2", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: --png-every needs --png DIR"},
        {"qvplay",
         {"--png-frames", "3", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: --png-frames needs --png DIR"},
        {"qvplay",
         {"--frames", "100", "--dump", "101", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: --dump 101 is past the run's last frame (--frames 100)"},
        // 600 frames unless told.
        {"qvplay",
         {"--dump", "601,late.json", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: --dump 601 is past the run's last frame (--frames 600)"},
        {"qvplay",
         {"--frames", "10", "--png", "shots", "--png-frames", "5,11", kMeadow},
         Folder::Game,
         2,
         Stream::Err,
         "qvplay: --png-frames 11 is past the run's last frame (--frames 10)"},
        {"qvplay",
         {"--frames", "5", "--png", kCave, kMeadow},
         Folder::Game,
         1,
         Stream::Err,
         "qvplay: --png data/stg4/Cave.stg4_000: cannot take the frames: not a folder"},
        {"qvplay",
         {"--frames", "5", "--png", "data/stg4/Cave.stg4_000/shots", kMeadow},
         Folder::Game,
         1,
         Stream::Err,
         "qvplay: --png data/stg4/Cave.stg4_000/shots: cannot take the frames: "},
        {"qvplay",
         {"--frames", "5", "--dump", "3,nowhere/d.json", kMeadow},
         Folder::Game,
         1,
         Stream::Err,
         "qvplay: --dump nowhere/d.json: cannot be written: no such folder nowhere"},
        {"qvplay",
         {"--frames", "5", "--dump", "3,data", kMeadow},
         Folder::Game,
         1,
         Stream::Err,
         "qvplay: --dump data: cannot be written: a folder, not a file"},
        {"qvplay",
         {"--frames", "5", "--input", "data", kMeadow},
         Folder::Game,
         1,
         Stream::Err,
         "qvplay: --input data: cannot be read: a folder, not a file"},
        {"qvplay",
         {"--frames", "5", "--input", "keys.txt", kMeadow},
         Folder::Game,
         1,
         Stream::Err,
         "qvplay: --input keys.txt: cannot be read: no such file"},
        {"qvplay",
         {"--frames", "5", "--trace", "no/t.jsonl", kMeadow},
         Folder::Game,
         1,
         Stream::Err,
         "qvplay: --trace no/t.jsonl: cannot be written: no such folder no"},
        {"qvplay",
         {"--frames", "5", "--record", "no/m.rpl4_842", kMeadow},
         Folder::Game,
         1,
         Stream::Err,
         "qvplay: --record no/m.rpl4_842: cannot be written: no such folder no"},
        {"qvplay",
         {"--frames", "5", "--record", "data", kMeadow},
         Folder::Game,
         1,
         Stream::Err,
         "qvplay: --record data: cannot be written: a folder, not a file"},
    });
}

// Every presented frame counts towards --frames, those a message that waits presents too.
// Meadow's start banner takes some 80 frames, then its guide opens a message that waits for
// the decide key: from then on every frame is the message's.
TEST(ToolExitCodes, QvplayPresentsTheFramesItIsToldAndNoMore) {
    struct Case {
        const char* name;
        std::string frames;
        std::string keys;  // an input script, or none
        int exitCode;
        const char* done;
        bool waitSeen;  // some frame was presented inside the message
        const char* says;
    };
    const Case cases[] = {
        // Over before the guide speaks.
        {"banner", "40", "", 0, "frames", false, ""},
        // Held in the message no key answers: the run ends at its 300th frame all the same,
        // with the message's frames counted, and says why it ended there.
        {"held", "300", "", 3, "timeout", true,
         "qvplay: the run's 300 frames ran out while a message waited for the decide key, and no "
         "key was to come"},
        // The script still has keys to give when the frames run out: the run simply ends.
        {"scripted", "300", "400 -\n", 0, "frames", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameCopy game;
        std::vector<std::string> args = {"--frames", c.frames, "--no-pix"};
        if (!c.keys.empty()) {
            game.Dir().WriteFile("keys.txt", c.keys);
            args.insert(args.end(), {"--input", "keys.txt"});
        }
        args.push_back(kMeadow);
        const replaytest::ToolRun run = replaytest::RunQvplay(game, args, "trace.jsonl");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
        // Held without a script: the tool says how to answer.
        EXPECT_EQ(
            run.stderrText.find("qvplay: the run was held where a message waited for the "
                                "decide key; give the keys that answer it") != std::string::npos,
            c.exitCode == 3)
            << run.stderrText;
        const uint64_t frames = std::stoull(c.frames);
        // The header, a line for each frame, the last line.
        ASSERT_EQ(run.lines.size(), frames + 2);
        bool waitSeen = false;
        for (uint64_t i = 1; i <= frames; ++i) {
            EXPECT_EQ(run.lines[i]["frame"], i);
            waitSeen = waitSeen || run.lines[i]["modal"] != 0;
        }
        EXPECT_EQ(waitSeen, c.waitSeen);
        EXPECT_EQ(run.lines.back(), (nlohmann::json{{"done", c.done}, {"frames", frames}}));
    }
}

// A dump asked for and not written is an error that says why, after the run.
TEST(ToolExitCodes, QvplaySaysWhyNoDumpWasWritten) {
    GameCopy game;
    // The script's wait gives up at once: the run ends long before frame 100.
    game.Dir().WriteFile("keys.txt", "wait scene option max 3\n");
    const replaytest::ToolRun run = replaytest::RunQvplay(
        game,
        {"--frames", "200", "--no-pix", "--input", "keys.txt", "--dump", "100,d.json", kMeadow},
        "trace.jsonl");
    EXPECT_EQ(run.exitCode, 1) << run.stderrText;
    EXPECT_NE(run.stderrText.find("qvplay: --dump 100: nothing written to d.json: the run ended at "
                                  "frame 4"),
              std::string::npos)
        << run.stderrText;
    EXPECT_FALSE(std::filesystem::exists(game / "d.json"));
}

TEST(ToolExitCodes, QvplayKeepsTheRecordingOfARunThatEndsInAWait) {
    // Meadow's guide opens a message at the start; without an input script nobody answers it,
    // and the run's 150 frames run out inside it.
    GameCopy game;
    const replaytest::ToolRun run = replaytest::RunQvplay(
        game, {"--frames", "150", "--no-pix", "--record", "meadow.rpl4_842", kMeadow},
        "meadow.jsonl");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.stderrText.find("the run's 150 frames ran out while a message waited for the "
                                  "decide key"),
              std::string::npos)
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
        // The game folder of --project is named, not a file it would hold.
        {"qvdata",
         {"--project", "nowhere", "dump", "data/System.dat"},
         Folder::Game,
         1,
         Stream::Err,
         "qvdata: --project nowhere: no such folder"},
        {"qvdata",
         {"--project", kMeadow, "dump", "data/System.dat"},
         Folder::Game,
         1,
         Stream::Err,
         "qvdata: --project data/stg4/Meadow.stg4_000: not a folder"},
        // A folder with no game in it: the first file the player would load is not there.
        {"qvdata",
         {"--project", "data/stg4", "dump", "Meadow.stg4_000"},
         Folder::Game,
         1,
         Stream::Err,
         ": no such file"},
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

// A number a field cannot hold is refused with the field's name and range, never stored cut
// down to another number (a seed of -1 once became 4294967295, hp 1e12 -727379968).
TEST(ToolExitCodes, QvcodeRefusesANumberItsFieldCannotHold) {
    const auto refused = [](const char* world, std::string says) {
        return ToolCase{"qvcode", {"C1 = 1", world}, Folder::Empty,
                        2,        Stream::Err,       "qvcode: world: " + says};
    };
    const std::string int32 = " takes a whole number from -2147483648 to 2147483647, not ";
    ExpectAnswers({
        refused(R"({"seed": -1})", "seed takes a whole number from 0 to 4294967295, not \"-1\""),
        refused(R"({"seed": 4294967296})", "seed takes a whole number from 0 to 4294967295"),
        refused(R"({"self": {"hp": 1e12}})", "self: hp" + int32 + "\"1000000000000.0\""),
        refused(R"({"self": {"hp": 2147483648}})", "self: hp" + int32 + "\"2147483648\""),
        refused(R"({"lives": 2.5})", "lives" + int32 + "\"2.5\""),
        refused(R"({"time": "9"})", "time" + int32 + "the text \"9\""),
        refused(R"({"targets": [null, {"cid": 256}]})",
                "targets[1]: cid takes a whole number from 0 to 255, not \"256\""),
        refused(R"({"hero": {"imp": -129}})",
                "hero: imp takes a whole number from -128 to 127, not \"-129\""),
        refused(R"({"self": {"stop": 32768}})",
                "self: stop takes a whole number from -32768 to 32767, not \"32768\""),
        refused(R"({"self": {"vars": [0, -2147483649]}})",
                "self: vars[1]" + int32 + "\"-2147483649\""),
        refused(R"({"common": {"5": 18446744073709551615}})",
                "common[5]" + int32 + "\"18446744073709551615\""),
        // The ends of each range are taken, a whole number written as a decimal too.
        {"qvcode",
         {"C1 = 1",
          R"({"seed": 4294967295, "lives": 1e3, "self": {"hp": -2147483648, "cid": 255}})"},
         Folder::Empty,
         0,
         Stream::Out,
         "\"seed\": 4294967295"},
    });
}

TEST(ToolExitCodes, QvcodeNamesAWorldFileItCannotRead) {
    ExpectAnswers({
        {"qvcode",
         {"C1 = 1", "data"},
         Folder::Game,
         2,
         Stream::Err,
         "qvcode: world: data: a folder, not a file"},
        {"qvcode",
         {"C1 = 1", "world.json"},
         Folder::Game,
         2,
         Stream::Err,
         "qvcode: world: world.json: no such file"},
    });
}

TEST(ToolExitCodes, QvgameAnswersHelp) {
    ExpectAnswers({
        {"qvgame", {"--help"}, Folder::Empty, 0, Stream::Out, "usage: qvgame"},
        {"qvgame", {"-h"}, Folder::Empty, 0, Stream::Out, "usage: qvgame"},
        {"qvgame", {}, Folder::Empty, 2, Stream::Err, "usage: qvgame"},
    });
}

TEST(ToolExitCodes, QvgameNamesAFolderThatIsNotThere) {
    ExpectAnswers({
        {"qvgame",
         {"contact", "nowhere", "sheet.bmp"},
         Folder::Empty,
         1,
         Stream::Err,
         "qvgame: contact nowhere: no such folder"},
        {"qvgame",
         {"contact", kMeadow, "sheet.bmp"},
         Folder::Game,
         1,
         Stream::Err,
         "qvgame: contact data/stg4/Meadow.stg4_000: not a folder"},
        {"qvgame",
         {"nowhere", "out"},
         Folder::Empty,
         1,
         Stream::Err,
         "qvgame: nowhere: no such folder"},
    });
}

// The two programs that show the drawing layer and the dialogs at work answer as the tools do.
TEST(ToolExitCodes, TheDemosAnswerHelp) {
    ExpectAnswers({
        {"dialogdemo", {"--help"}, Folder::Empty, 0, Stream::Out, "usage: dialogdemo"},
        {"dialogdemo", {"-h"}, Folder::Empty, 0, Stream::Out, "usage: dialogdemo"},
        {"dialogdemo", {}, Folder::Empty, 2, Stream::Err, "usage: dialogdemo"},
        {"dialogdemo", {"menu", "en", "shot"}, Folder::Empty, 2, Stream::Err, "usage: dialogdemo"},
        {"dialogdemo", {"name", "fr", "shot"}, Folder::Empty, 2, Stream::Err, "usage: dialogdemo"},
        {"gfxdemo", {"--help"}, Folder::Empty, 0, Stream::Out, "usage: gfxdemo"},
        {"gfxdemo", {"DD8", "card.bmp", "-h"}, Folder::Empty, 0, Stream::Out, "usage: gfxdemo"},
        {"gfxdemo", {}, Folder::Empty, 2, Stream::Err, "usage: gfxdemo"},
        {"gfxdemo",
         {"DD24", "card.bmp"},
         Folder::Empty,
         2,
         Stream::Err,
         "gfxdemo: unknown mode DD24"},
        {"gfxdemo",
         {"DD8", "card.bmp", "--txt"},
         Folder::Empty,
         2,
         Stream::Err,
         "gfxdemo: unknown option --txt"},
        {"gfxdemo",
         {"DD8", "card.bmp", "37"},
         Folder::Empty,
         2,
         Stream::Err,
         "gfxdemo: FADE_STEPS takes a whole number from 0 to 36, not \"37\""},
        {"gfxdemo", {"DD8", "card.bmp", "2x"}, Folder::Empty, 2, Stream::Err, "not \"2x\""},
        {"gfxdemo",
         {"DD8", "card.bmp", "--text", "--effects"},
         Folder::Empty,
         2,
         Stream::Err,
         "usage: gfxdemo"},
    });
}

TEST(ToolExitCodes, QvcodeTakesBackTheWorldItWrote) {
    // Every field of the written world is one the reader knows, the characters' gauges too.
    TempDir empty(false);
    const ToolAnswer ran = replaytest::RunToolHeadless(empty.Path(), "qvcode", {"C1 = 1"});
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const nlohmann::json world = nlohmann::json::parse(ran.out)["world"];
    const ToolAnswer rerun =
        replaytest::RunToolHeadless(empty.Path(), "qvcode", {"C1 = C1 + 1", world.dump()});
    EXPECT_EQ(rerun.exitCode, 0) << rerun.err;
    EXPECT_EQ(nlohmann::json::parse(rerun.out)["world"]["common"]["1"], 2);
}

}  // namespace
