// qvplay's play modes end to end, in a copy of the built default game: two runs of the same
// input are byte-identical; a run recorded with --record or saved with F1 through the save
// dialog plays back with --replay frame for frame; --as free plays the stage as the title's
// free play does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "replay_tools.h"

namespace {

using nlohmann::json;
using replaytest::BuildRecord;
using replaytest::DumpRecord;
using replaytest::GameCopy;
using replaytest::PlayFrames;
using replaytest::PlayFramesOf;
using replaytest::RunQvdata;
using replaytest::RunQvplay;
using replaytest::ToolRun;

// Compares the frames both runs played in lap 0; the first difference names its frame.
void ExpectSamePlay(const PlayFrames& live, const PlayFrames& replay, size_t atLeast) {
    size_t compared = 0;
    for (const auto& [key, logic] : live) {
        if (key.first != 0) continue;
        const auto other = replay.find(key);
        ASSERT_NE(other, replay.end()) << "play frame " << key.second << " was not replayed";
        ASSERT_EQ(logic, other->second) << "play frame " << key.second;
        ++compared;
    }
    EXPECT_GE(compared, atLeast);
}

// Walking and shooting (the default game's jump animation reads past its pattern's end and
// closes the program, so no Z here).
const char kWalkAndShoot[] =
    "wait scene 4 state 2 max 400\n"
    "40 Right\n"
    "30 Right+X\n"
    "20 Left\n"
    "15 X\n"
    "60 Right\n"
    "20 Left+X\n";

constexpr const char* kMeadow = "data/stg4/Meadow.stg4_000";

// Meadow without the guide whose message of the controls holds the game at the start: the
// scripts' keys act from the first frame of play.
void DropMeadowsGuide(const GameCopy& game) {
    const json palette = DumpRecord(game, "data/CommonPalette.cplt4");
    ASSERT_TRUE(palette.contains("record"));
    int guide = -1;
    const json& defs = palette["record"]["charas"];
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i]["name"] == "Guide") guide = static_cast<int>(i);
    json stage = DumpRecord(game, kMeadow);
    ASSERT_TRUE(stage.contains("record"));
    json kept = json::array();
    for (const json& c : stage["record"]["charas"])
        if (c["inheritIndex"] != guide) kept.push_back(c);
    stage["record"]["charas"] = kept;
    ASSERT_TRUE(BuildRecord(game, stage, kMeadow));
}

TEST(QvplayReplay, TwoRunsOfTheSameInputAreByteIdentical) {
    GameCopy game;
    DropMeadowsGuide(game);
    if (HasFatalFailure()) return;
    game.Dir().WriteFile("keys.txt", kWalkAndShoot);
    const std::vector<std::string> args = {"--frames",   "300",      "--input", "keys.txt",
                                           "--substeps", "--digest", kMeadow};
    const ToolRun first = RunQvplay(game, args, "first.jsonl");
    const ToolRun second = RunQvplay(game, args, "second.jsonl");
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    ASSERT_EQ(first.lines.size(), 302u);  // header, 300 frames, the last line
    EXPECT_EQ(first.lines.back(), (json{{"done", "frames"}, {"frames", 300}}));
    EXPECT_EQ(first.trace, second.trace);
}

TEST(QvplayReplay, RecordedRunPlaysBackFrameForFrameAndRepeatsPastItsEnd) {
    GameCopy game;
    DropMeadowsGuide(game);
    if (HasFatalFailure()) return;
    game.Dir().WriteFile("keys.txt", kWalkAndShoot);
    const ToolRun live = RunQvplay(game,
                                   {"--frames", "320", "--input", "keys.txt", "--digest", "--seed",
                                    "77", "--record", "run.rpl4_842", kMeadow},
                                   "live.jsonl");
    ASSERT_EQ(live.exitCode, 0) << live.stderrText;
    ASSERT_TRUE(game.Dir().Exists("run.rpl4_842"));
    // The replay's own banner, its frames, then the same log again from the stage's start.
    const ToolRun replay = RunQvplay(
        game, {"--frames", "900", "--digest", "--replay", "run.rpl4_842"}, "replay.jsonl");
    ASSERT_EQ(replay.exitCode, 0) << replay.stderrText;
    EXPECT_EQ(replay.lines.front()["seed"], 77);

    const PlayFrames recorded = PlayFramesOf(live.lines);
    const PlayFrames played = PlayFramesOf(replay.lines);
    ExpectSamePlay(recorded, played, 150);
    // Past the log's end the stage is set up again and the same input plays again.
    size_t secondLap = 0;
    for (const auto& [key, logic] : played) {
        if (key.first != 1) continue;
        const auto first = played.find({0, key.second});
        ASSERT_NE(first, played.end());
        EXPECT_EQ(logic, first->second) << "lap 2, play frame " << key.second;
        ++secondLap;
    }
    EXPECT_GT(secondLap, 100u);
}

TEST(QvplayReplay, F1SavesTheAttemptThroughTheDialogUnderTheStagesName) {
    GameCopy game;
    DropMeadowsGuide(game);
    if (HasFatalFailure()) return;
    game.Dir().WriteFile("keys.txt",
                         "wait scene 4 state 2 max 400\n"
                         "50 Right\n"
                         "12 Right+X\n"
                         "30 Right\n"
                         "1 F1\n"
                         "20 -\n");
    const ToolRun live = RunQvplay(
        game, {"--frames", "300", "--input", "keys.txt", "--digest", "--as", "free", kMeadow},
        "live.jsonl", "saved.rpl4_842\n");
    ASSERT_EQ(live.exitCode, 0) << live.stderrText;
    const std::string transcript = game.Dir().ReadFile("live.jsonl.answers.transcript");
    // The dialog offered the stage's name with the date, in the replay folder.
    EXPECT_NE(transcript.find("user_data\\rpl4"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("name="), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("Meadow__"), std::string::npos) << transcript;
    ASSERT_TRUE(game.Dir().Exists("user_data/rpl4/saved.rpl4_842")) << transcript;

    // The save frame plays nothing: sound 1 (accepted) and the play frames stand still.
    int saveFrames = 0;
    for (const json& line : live.lines) {
        if (!line.contains("sounds")) continue;
        for (const json& id : line["sounds"]) saveFrames += id == 1;
    }
    EXPECT_EQ(saveFrames, 1);

    const ToolRun replay = RunQvplay(
        game, {"--frames", "400", "--digest", "--replay", "user_data/rpl4/saved.rpl4_842"},
        "replay.jsonl");
    ASSERT_EQ(replay.exitCode, 0) << replay.stderrText;
    const PlayFrames recorded = PlayFramesOf(live.lines);
    PlayFrames played = PlayFramesOf(replay.lines);
    // The file holds the frames up to the save: those play back the same.
    PlayFrames upToSave;
    for (const auto& [key, logic] : recorded)
        if (key.first == 0 && key.second <= 92) upToSave[key] = logic;
    ExpectSamePlay(upToSave, played, 92);
}

TEST(QvplayReplay, AsFreeTakesTheFreePlayLivesWhereDirectIsUnlimited) {
    GameCopy game;
    DropMeadowsGuide(game);
    if (HasFatalFailure()) return;
    // Free play with three lives: one of them in play.
    ASSERT_EQ(RunQvdata(game, {"dump", "data/System.dat"}, "system.json"), 0);
    json system = json::parse(game.Dir().ReadFile("system.json"));
    system["record"]["unlimitedByType"][2] = 0;
    system["record"]["livesByType"][2] = 3;
    game.Dir().WriteFile("system.json", system.dump());
    ASSERT_EQ(RunQvdata(game, {"build", "system.json", "data/System.dat"}, "built.txt"), 0);

    const ToolRun direct = RunQvplay(game, {"--frames", "200", kMeadow}, "direct.jsonl");
    const ToolRun free =
        RunQvplay(game, {"--frames", "200", "--as", "free", kMeadow}, "free.jsonl");
    ASSERT_EQ(direct.exitCode, 0) << direct.stderrText;
    ASSERT_EQ(free.exitCode, 0) << free.stderrText;
    const auto playLives = [](const std::vector<json>& lines) {
        for (const json& line : lines)
            if (line.contains("scene") && line["scene"] == 4 && line["state"] == 2)
                return line["lives"].get<int>();
        return -1;
    };
    EXPECT_EQ(playLives(direct.lines), 999999);
    EXPECT_EQ(playLives(free.lines), 2);
    // Free play starts in the play scene as the title leaves it, never showing the title.
    for (const json& line : free.lines) {
        if (line.contains("scene")) {
            EXPECT_EQ(line["scene"], 4) << line.dump();
        }
    }
}

TEST(QvplayReplay, RefusesAReplayThatDoesNotLoad) {
    GameCopy game;
    game.Dir().WriteFile("broken.rpl4_842", "not a replay");
    const ToolRun run =
        RunQvplay(game, {"--frames", "50", "--replay", "broken.rpl4_842"}, "broken.jsonl");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.stderrText.find("does not load"), std::string::npos) << run.stderrText;
    EXPECT_NE(game.Dir().ReadFile("Report_Game.txt").find("broken.rpl4_842"), std::string::npos);
}

}  // namespace
