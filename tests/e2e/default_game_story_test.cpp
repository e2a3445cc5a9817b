// The default game's first stage through the real program from its title: a new story game,
// the walk over the world map to the first stage, the stage played to its clear by a written
// input, the end screen and the way back to the map, whose auto-save keeps the progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "default_game_run.h"

namespace default_game {
namespace {

constexpr int kMeadow = 1;  // the stage numbers of the world map's entries
constexpr int kCave = 2;

TEST(DefaultGameStory, TheFirstStageClearedFromTheTitleOpensTheNextInTheSavedProgress) {
    DefaultGame game;
    const GameRun run = game.Play(GameTestFile("story_meadow.qvin"));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // The stage ended once, by its clear: the end sound, no miss.
    EXPECT_EQ(run.StageEndPlayFrames().size(), 1u);
    EXPECT_TRUE(run.HasSound(14));
    EXPECT_FALSE(run.HasSound(8)) << "the written play loses no life";

    cUserData saved;
    ASSERT_TRUE(game.LoadStorySlot(1, &saved));
    ASSERT_GT(saved.ClearFlags.size(), static_cast<size_t>(kCave));
    EXPECT_EQ(saved.ClearFlags[kMeadow], 1);
    // The next stage's entry asks for the first one's clear; nothing beyond is open yet.
    EXPECT_EQ(saved.ClearFlags[kCave], 0);
    ASSERT_EQ(saved.StageResults.size(), 1u);
    EXPECT_GT(saved.StageResults[0].nBest, 0);
    EXPECT_TRUE(ReportProblems(game.ReadFile("Report_Game.txt")).empty())
        << ::testing::PrintToString(ReportProblems(game.ReadFile("Report_Game.txt")));
}

}  // namespace
}  // namespace default_game
