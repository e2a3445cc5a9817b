// A stage built for the stage flow with qvdata and played by qvplay with a key script, as a
// person would play it: the message at the start holds the game until decide, the hero walks
// into the pit and starts again, the pause menu opens and closes, and the goal's command clears
// the stage with its tally and the end screen. The attempt recorded with --record plays back
// with --replay frame for frame, without the pause and with the message closed later.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "replay_tools.h"
#include "stage_flow_scenario.h"

namespace {

using nlohmann::json;
using replaytest::GameCopy;
using replaytest::Lap;
using replaytest::LastLap;
using replaytest::PlayFrames;
using replaytest::PlayFramesOf;
using replaytest::RunQvplay;
using replaytest::ToolRun;
using namespace stageflow;

TEST(StageFlow, PauseMessageMissRetryAndClearInOneRun) {
    GameCopy game;
    BuildFlowGame(game);
    if (HasFatalFailure()) return;
    game.Dir().WriteFile("keys.txt", std::string(kFlowKeys) + kFinishEndScreen);
    const ToolRun run =
        RunQvplay(game, {"--frames", "3000", "--input", "keys.txt", kFlowStage}, "flow.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const FlowSummary flow = Summarise(run.lines);

    EXPECT_TRUE(Follows(flow.states, {PLAY_START, PLAY_PLAY, PLAY_START, PLAY_PLAY, PLAY_PAUSE,
                                      PLAY_PLAY, PLAY_END, PLAY_FADE_OUT, PLAY_START}))
        << testing::PrintToString(flow.states);

    // Both attempts opened the message at their first play frame and held the game until
    // decide, past its key lock; decide closed it with the message's sound.
    ASSERT_EQ(flow.waits.size(), 2u) << testing::PrintToString(flow.states);
    for (const ModalStretch& wait : flow.waits) {
        EXPECT_GE(wait.frames, 11) << "the key lock holds for 10 frames";
        EXPECT_LE(wait.frames, 20);
        EXPECT_TRUE(wait.closedByDecide) << "sound 12 in the frame that closed it";
        EXPECT_EQ(wait.playFramesAtOpen, wait.playFramesAfter) << "the game stood still";
    }

    // The pause: opened with sound 4, closed by cancel with sound 2; no play frame meanwhile.
    EXPECT_EQ(flow.pauseFrames, kPauseFramesHeld);
    EXPECT_TRUE(flow.pauseOpenedWithSound4);
    EXPECT_TRUE(flow.pauseClosedWithSound2);
    EXPECT_TRUE(flow.playFramesStillDuringPause);

    // The miss: the hero fell into the pit; the retry started the play frames again.
    EXPECT_EQ(flow.misses, 1);
    EXPECT_GE(flow.laps, 2);

    // The clear: the goal's score, then the tally carried it into the total.
    EXPECT_EQ(flow.stageEnds, 1);
    EXPECT_EQ(flow.scoreAtEnd, kGoalScore);
    EXPECT_EQ(flow.totalBeforeEnd, 0);
    EXPECT_EQ(flow.totalAtEnd, kGoalScore);
    EXPECT_GE(flow.endScreenFrames, 50) << "the end screen takes decide from counter 200 on";
}

TEST(StageFlow, RecordedAttemptPlaysBackWithoutThePauseAndWithALaterDecide) {
    GameCopy game;
    BuildFlowGame(game);
    if (HasFatalFailure()) return;
    // The run stops on the end screen: the recording is the second attempt, pause included.
    game.Dir().WriteFile("keys.txt", std::string(kFlowKeys) + "quit\n");
    const ToolRun live = RunQvplay(game,
                                   {"--frames", "3000", "--input", "keys.txt", "--digest",
                                    "--record", "flow.rpl4_842", kFlowStage},
                                   "live.jsonl");
    ASSERT_EQ(live.exitCode, 0) << live.stderrText;
    ASSERT_TRUE(game.Dir().Exists("flow.rpl4_842"));
    const PlayFrames recorded = PlayFramesOf(live.lines);
    const std::map<int64_t, json> attempt = Lap(recorded, LastLap(recorded));
    ASSERT_GT(attempt.size(), 30u);
    const FlowSummary recordedFlow = Summarise(live.lines);
    ASSERT_EQ(recordedFlow.waits.size(), 2u);

    // The message of the replay waits 25 frames for decide; no pause is pressed.
    game.Dir().WriteFile("decide.txt",
                         "wait scene 4 state 2 max 300\n25 -\n1 Z\n"
                         "wait scene 4 state 4 max 600\n5 -\nquit\n");
    const ToolRun replay = RunQvplay(
        game, {"--frames", "900", "--input", "decide.txt", "--digest", "--replay", "flow.rpl4_842"},
        "replay.jsonl");
    ASSERT_EQ(replay.exitCode, 0) << replay.stderrText;
    const FlowSummary played = Summarise(replay.lines);
    EXPECT_EQ(played.pauseFrames, 0);
    ASSERT_FALSE(played.waits.empty());
    EXPECT_GT(played.waits.front().frames, recordedFlow.waits.back().frames);
    // The played attempt ends in the clear, as the recorded one did.
    EXPECT_EQ(played.stageEnds, 1);
    EXPECT_EQ(played.totalAtEnd, kGoalScore);

    const std::map<int64_t, json> first = Lap(PlayFramesOf(replay.lines), 0);
    for (const auto& [n, logic] : attempt) {
        const auto other = first.find(n);
        ASSERT_NE(other, first.end()) << "play frame " << n << " was not replayed";
        ASSERT_EQ(logic, other->second) << "play frame " << n;
    }
}

}  // namespace
