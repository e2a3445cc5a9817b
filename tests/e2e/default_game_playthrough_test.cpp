// The default game played through by its recorded play-through (game/tests/playthrough.qvin):
// from the title a new story game over the world map, its three stages cleared (the last one
// with the giant bat's fight) with their results registered in the rankings, a life lost on
// purpose and the continue menu, the first stage's
// replay saved at its end and played back from the title, the map menu's save, the challenge
// list, back to the title and out. The dialogs (ranking names, the replay's file) are answered
// by game/tests/playthrough.answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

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

class DefaultGamePlaythrough : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game_ = new DefaultGame;
        run_ = new GameRun(
            game_->Play(GameTestFile("playthrough.qvin"), GameTestFile("playthrough.answers")));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete game_;
        run_ = nullptr;
        game_ = nullptr;
    }

    static DefaultGame* game_;
    static GameRun* run_;
};

DefaultGame* DefaultGamePlaythrough::game_ = nullptr;
GameRun* DefaultGamePlaythrough::run_ = nullptr;

TEST_F(DefaultGamePlaythrough, PlaysThroughFromTitleToSavedProgress) {
    const GameRun& run = *run_;
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::vector<std::string> problems = ReportProblems(game_->ReadFile("Report_Game.txt"));
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    // Every dialog the run met was one the answers expected.
    EXPECT_EQ(run.transcript.find("unexpected"), std::string::npos) << run.transcript;

    cUserData saved;
    ASSERT_TRUE(game_->LoadStorySlot(1, &saved));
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
        const std::string ranking =
            game_->ReadFile(std::string("user_data/story/") + stage.ranking);
        EXPECT_NE(ranking.find(kRegisteredName), std::string::npos) << stage.ranking;
    }
}

TEST_F(DefaultGamePlaythrough, SoundsOfEveryKindOfEvent) {
    for (const SoundCase& c : kSounds) EXPECT_TRUE(run_->HasSound(c.sound)) << c.what;
}

TEST_F(DefaultGamePlaythrough, EverySceneAndStagePlaysItsMusic) {
    const std::vector<std::pair<int, int>> requests = run_->BgmRequests();
    for (const BgmCase& c : kBgms)
        EXPECT_NE(std::find(requests.begin(), requests.end(), std::make_pair(c.slot, c.number)),
                  requests.end())
            << c.what;
}

TEST_F(DefaultGamePlaythrough, TheMissOnPurposeShowsTheContinueMenu) {
    constexpr int kPlayScene = 4, kContinueState = 5;
    const std::vector<std::pair<int, int>> steps = run_->Steps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), std::make_pair(kPlayScene, kContinueState)),
              steps.end());
}

// The replay saved with F1 at the first stage's end, played from the title, ends the stage on
// the play frame the live run ended it on.
TEST_F(DefaultGamePlaythrough, TheSavedReplayReachesTheStageEndOnTheSamePlayFrame) {
    const std::vector<int> ends = run_->StageEndPlayFrames();
    ASSERT_GE(ends.size(), 2u);
    EXPECT_EQ(ends.back(), ends.front()) << ::testing::PrintToString(ends);
}

}  // namespace
}  // namespace default_game
