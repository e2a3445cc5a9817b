// The default game played through by its recorded play-through (game/tests/playthrough.qvin):
// from the title a new story game over the world map, its three stages cleared (the last one
// with the giant bat's fight) with their results registered in the rankings, a life lost on
// purpose and the continue menu, the first stage's
// replay saved at its end and played back from the title, the map menu's save, the challenge
// list, back to the title and out. The dialogs (ranking names, the replay's file) are answered
// by game/tests/playthrough.answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "app/scene_manager.h"
#include "default_game_run.h"

namespace default_game {
namespace {

// System sounds the run must have made, each at least once.
struct SoundCase {
    int sound;
    const char* what;
};
constexpr SoundCase kSounds[] = {
    {7, "a hit on the hero"},     {8, "a life lost"},       {9, "an enemy defeated"},
    {11, "a message opened"},     {12, "a message closed"}, {14, "a stage cleared"},
    {16, "a ranking registered"},
};

// BGM requests: a scene asks for its slot of the project's scene music (0 title, 1 world
// map, 2 challenge list), a stage or a flow for a BGM number on the stage slot 4.
struct BgmCase {
    int slot;
    int number;
    const char* what;
};
constexpr int kStageSlot = 4;
constexpr BgmCase kBgms[] = {
    {0, 0, "the title"},
    {1, 0, "the world map"},
    {2, 0, "the challenge list"},
    {kStageSlot, 3, "Starleaf Meadow"},
    {kStageSlot, 4, "Crystal Cave"},
    {kStageSlot, 5, "Sky Tower"},
    {kStageSlot, 7, "the giant bat's fight"},
};

// The stages the play-through clears, in order: the world map's stage number and the ranking
// file of the story game.
struct ClearedStage {
    int number;
    const char* ranking;
};
constexpr ClearedStage kCleared[] = {{1, "Meadow.rkg"}, {2, "Cave.rkg"}, {3, "SkyTower.rkg"}};
const char* const kRegisteredName = "QVP";

// The saved progress: every stage's clear flag, one result per stage and their total, and the
// registered name in each stage's ranking file.
void ExpectSavedProgress(DefaultGame& game) {
    cUserData saved;
    ASSERT_TRUE(game.LoadStorySlot(1, &saved));
    for (const ClearedStage& stage : kCleared) {
        ASSERT_GT(saved.ClearFlags.size(), static_cast<size_t>(stage.number));
        EXPECT_EQ(saved.ClearFlags[stage.number], 1) << stage.ranking;
    }
    ASSERT_EQ(saved.StageResults.size(), std::size(kCleared));
    int32_t total = 0;
    for (const cStageResult& result : saved.StageResults) {
        EXPECT_GT(result.nBest, 0) << result.strStage;
        total += result.nBest;
    }
    EXPECT_EQ(saved.nResultTotal, total);

    for (const ClearedStage& stage : kCleared) {
        const std::string ranking = game.ReadFile(std::string("user_data/story/") + stage.ranking);
        EXPECT_NE(ranking.find(kRegisteredName), std::string::npos) << stage.ranking;
    }
}

void ExpectSoundsOfEveryKindOfEvent(const GameRun& run) {
    for (const SoundCase& c : kSounds) EXPECT_TRUE(run.HasSound(c.sound)) << c.what;
}

void ExpectEverySceneAndStageToPlayItsMusic(const GameRun& run) {
    const std::vector<std::pair<int, int>> requests = run.BgmRequests();
    for (const BgmCase& c : kBgms)
        EXPECT_NE(std::find(requests.begin(), requests.end(), std::make_pair(c.slot, c.number)),
                  requests.end())
            << c.what;
}

void ExpectTheMissOnPurposeToShowTheContinueMenu(const GameRun& run) {
    constexpr int kContinueState = 5;
    const std::vector<std::pair<int, int>> steps = run.Steps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), std::make_pair(SCENE_PLAY, kContinueState)),
              steps.end());
}

// The replay saved with F1 at the first stage's end, played from the title, ends the stage on
// the play frame the live run ended it on.
void ExpectTheSavedReplayToEndOnTheSamePlayFrame(const GameRun& run) {
    const std::vector<int> ends = run.StageEndPlayFrames();
    ASSERT_GE(ends.size(), 2u);
    EXPECT_EQ(ends.back(), ends.front()) << ::testing::PrintToString(ends);
}

// The giant bat's "call two bats" (formation "包囲" round itself, 4 half blocks = 64 dots, two
// 32-dot bats, the first at angle 0): the formation's centre is the bat's 64-dot cell centre
// less half a bat, i.e. its hit box left + 16 - 16 (the size-2 bat's hit box is 32 dots with
// 16-dot insets); the two dots lie 64 dots right and truncate(-64 + 0.5) = -63 left of it, on
// its row. Each summoned bat stands in the 32-dot cell whose top-left is its dot, as a placed
// one stands in its cell: its hit box (16 x 16, the definition gives no other) sits at the
// cell's 8-dot insets. They appear in the frame of the summon before they fly: at
// (trunc(x) + 64 + 8, trunc(y) + 8) and (trunc(x) - 63 + 8, trunc(y) + 8).
void ExpectTheGiantBatsSummonsBesideIt(const GameRun& run) {
    constexpr int kBigBat = 1, kBlueBat = 3;  // the trace's definition numbers
    int summons = 0;
    for (size_t i = 1; i < run.frames.size(); ++i) {
        const TraceFrame& now = run.frames[i];
        const TraceFrame& before = run.frames[i - 1];
        if (before.playFrames < 1 || now.playFrames != before.playFrames + 1) continue;
        const auto boss = std::find_if(now.charas.begin(), now.charas.end(),
                                       [](const TraceChara& c) { return c.def == kBigBat; });
        if (boss == now.charas.end()) continue;
        std::vector<TraceChara> made;
        for (const TraceChara& c : now.charas) {
            const bool old = std::any_of(before.charas.begin(), before.charas.end(),
                                         [&](const TraceChara& b) { return b.id == c.id; });
            if (!old && c.def == kBlueBat) made.push_back(c);
        }
        if (made.empty()) continue;
        SCOPED_TRACE("frame " + std::to_string(now.frame));
        ++summons;
        const double x = std::trunc(boss->x), y = std::trunc(boss->y);
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(made[0].x, x + 64 + 8);
        EXPECT_EQ(made[1].x, x - 63 + 8);
        EXPECT_EQ(made[0].y, y + 8);
        EXPECT_EQ(made[1].y, y + 8);
    }
    EXPECT_GT(summons, 0) << "the bat calls its bats during the fight";
}

// One run of the whole play-through (it is long: a minute and more under the sanitizers), every
// part of it checked on that run.
TEST(DefaultGamePlaythrough, PlaysThroughFromTitleToSavedProgress) {
    DefaultGame game;
    const GameRun run =
        game.Play(GameTestFile("playthrough.qvin"), GameTestFile("playthrough.answers"));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::vector<std::string> problems = ReportProblems(game.ReadFile("Report_Game.txt"));
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    // Every dialog the run met was one the answers expected.
    EXPECT_EQ(run.transcript.find("unexpected"), std::string::npos) << run.transcript;

    {
        SCOPED_TRACE("saved progress and rankings");
        ExpectSavedProgress(game);
    }
    {
        SCOPED_TRACE("sounds");
        ExpectSoundsOfEveryKindOfEvent(run);
    }
    {
        SCOPED_TRACE("music");
        ExpectEverySceneAndStageToPlayItsMusic(run);
    }
    {
        SCOPED_TRACE("the continue menu");
        ExpectTheMissOnPurposeToShowTheContinueMenu(run);
    }
    {
        SCOPED_TRACE("the replay from the title");
        ExpectTheSavedReplayToEndOnTheSamePlayFrame(run);
    }
    {
        SCOPED_TRACE("the giant bat's bats");
        ExpectTheGiantBatsSummonsBesideIt(run);
    }
}

}  // namespace
}  // namespace default_game
