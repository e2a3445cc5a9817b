// Pictures of the screens over the frozen stage for a person to look at: the pause menu, the
// end screen with its result panel, the game over of a free play without lives left and the
// story's continue menu, all on the stage flow's stage. Runs only with QUORVEX_SCREENSHOT_DIR
// set; the pictures go there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "front_project.h"
#include "replay_tools.h"
#include "stage_flow_scenario.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using replaytest::GameCopy;
using replaytest::RunQvplay;
using replaytest::ToolRun;
using namespace stageflow;

// The picture is the frame after the `shot` line; a frame without keys follows it, so that it
// shows the screen at rest.
std::string Shot(const std::string& name) {
    return "shot " + name + "\n1 -\n";
}

// The message at the start of an attempt, closed.
const char kCloseMessage[] =
    "wait scene 4 state 2 max 300\n"
    "15 -\n"
    "1 Z\n"
    "10 -\n";

bool Exists(const char* dir, const std::string& name) {
    return fs::exists(fs::path(dir) / (name + ".png"));
}

// Free play with `lives` lives (none unlimited).
void SetFreePlayLives(const GameCopy& game, int lives) {
    json system = replaytest::DumpRecord(game, "data/System.dat");
    ASSERT_TRUE(system.contains("record"));
    system["record"]["unlimitedByType"][2] = 0;
    system["record"]["livesByType"][2] = lives;
    ASSERT_TRUE(replaytest::BuildRecord(game, system, "data/System.dat"));
}

TEST(StageFlowShots, PauseEndScreenGameOverAndContinue) {
    const char* dir = std::getenv("QUORVEX_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set QUORVEX_SCREENSHOT_DIR to save the pictures";
    ::setenv("QUORVEX_SHOT_DIR", dir, 1);

    GameCopy game;
    BuildFlowGame(game);
    SetFreePlayLives(game, 1);
    if (HasFatalFailure()) return;
    game.Dir().WriteFile("pause_end.txt", std::string(kCloseMessage) + "1 Space\n3 -\n" +
                                              Shot("flow_pause") +
                                              "1 X\n10 -\n"
                                              "150 Left\n"
                                              "wait scene 4 state 4 max 600\n"
                                              "70 -\n" +
                                              Shot("flow_end") + "quit\n");
    const ToolRun end = RunQvplay(
        game, {"--frames", "2000", "--input", "pause_end.txt", "--as", "free", kFlowStage},
        "pause_end.jsonl");
    EXPECT_EQ(end.exitCode, 0) << end.stderrText;
    EXPECT_TRUE(Exists(dir, "flow_pause"));
    EXPECT_TRUE(Exists(dir, "flow_end"));

    // A fall into the pit with the only life in play.
    const std::string fall = std::string(kCloseMessage) + "120 Right\n";
    game.Dir().WriteFile("game_over.txt", fall + "wait scene 4 state 6 max 600\n20 -\n" +
                                              Shot("flow_game_over") + "quit\n");
    const ToolRun over = RunQvplay(
        game, {"--frames", "3000", "--input", "game_over.txt", "--as", "free", kFlowStage},
        "game_over.jsonl");
    EXPECT_EQ(over.exitCode, 0) << over.stderrText;
    EXPECT_TRUE(Exists(dir, "flow_game_over"));

    // The story's continue menu after a fall with lives left.
    fronte2e::FrontProject story;
    story.Build("../stage_flow/Flow.stg4_000.json", "data/stg4/Flow.stg4_000");
    story.PutEntryOnStartCell("data\\stg4\\Flow.stg4", false);
    story.Edit("data/System.dat", [](json& system) {
        system["pauseKey"] = 1;
        system["storyContinue"] = 1;
        system["unlimitedByType"][0] = 0;
        system["livesByType"][0] = 3;
    });
    const fronte2e::FrontRun run =
        story.Play("wait scene 0 state 1 max 300\ntap Z\n5 -\ntap Z\n" + fall +
                   "wait scene 4 state 5 max 600\n" + Shot("flow_continue") + "quit\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(Exists(dir, "flow_continue"));
}

}  // namespace
