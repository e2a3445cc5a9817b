// The whole program through a stage that is cleared on its first step: the story game that
// enters the stage from the world map, clears it and saves; challenge stages cleared in turn;
// a free-play result entered into the stage's rankings, each through the play scene's end
// screen and its way back to the scene that started the stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/user/user_data.h"
#include "front_project.h"

namespace fronte2e {
namespace {

// The title's menu, then the slot list of "はじめから", then slot 1.
const char* const kNewGameOnSlotOne =
    "wait scene 0 state 1 max 300\n"
    "tap Z\n"
    "5 -\n"
    "tap Z\n"
    "wait scene 1 state 1 max 200\n";

// From the world map's menu back to the title and out through its last entry.
const char* const kMapToTitleAndQuit =
    "tap X\n"
    "wait scene 2 state 1 max 100\n"
    "tap Down 3\ntap Z\ntap Up\ntap Z\n"
    "wait scene 0 state 1 max 100\n"
    "tap Down 6\ntap Z\n"
    "60 -\n";

class FrontClear : public ::testing::Test {
protected:
    FrontClear() {
        project_.Build("e2e.stg4_000.json", "data/stg4/e2e.stg4_000");
        project_.PutEntryOnStartCell("data\\stg4\\e2e.stg4", true);
    }

    cUserData Slot(int n) const {
        cUserData data;
        const std::string name = "user_data/story/Story0" + std::to_string(n) + ".dat";
        EXPECT_TRUE(data.LoadFromFile(project_.Dir() / name)) << name;
        return data;
    }

    FrontProject project_;
};

TEST_F(FrontClear, NewGameEntersTheStageClearsItAndSaves) {
    const std::string script = std::string(kNewGameOnSlotOne) +
                               "tap Z\n"          // the entry under the hero: the confirmation
                               "tap Up\ntap Z\n"  // "ステージに挑む"
                               "wait scene 4 state 4 max 900\n"
                               "60 -\n"
                               "tap Z\n"
                               "wait scene 1 state 1 max 300\n"
                               "tap X\n"
                               "wait scene 2 state 1 max 100\n"
                               "tap Z\n"  // セーブ
                               "5 -\n"
                               "tap Z\ntap Up\ntap Z\n"  // slot 1, セーブする
                               "tap X\ntap X\n"
                               "wait scene 1 state 1 max 100\n" +
                               kMapToTitleAndQuit;
    const FrontRun run = project_.Play(script);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_GE(run.sounds.size(), 5u);
    // Up to the stage no other sound comes between.
    EXPECT_EQ(std::vector<int>(run.sounds.begin(), run.sounds.begin() + 5),
              (std::vector<int>{1, 1, 1, 0, 1}));
    EXPECT_TRUE(run.SoundsInOrder({1, 1, 1, 0, 1, 14, 1, 4, 1, 1, 0, 5, 2, 2}))
        << ::testing::PrintToString(run.sounds);
    const cUserData saved = Slot(1);
    EXPECT_EQ(saved.nSlot, 0);
    EXPECT_EQ(saved.bAutoSave, 1);
    ASSERT_GT(saved.ClearFlags.size(), 1u);
    EXPECT_EQ(saved.ClearFlags[1], 1);
    EXPECT_EQ(saved.StageResults.size(), 1u);
    EXPECT_FALSE(project_.Exists("user_data/story/Story02.dat"));
}

TEST_F(FrontClear, ChallengeStagesClearedInTurnAndTheListReopensOnTheSameRow) {
    for (const char* name : {"c01-1", "c02-1", "c03-1"})
        project_.Build("e2e.stg4_000.json", std::string("data/stg4/") + name + ".stg4_000");
    const std::string clearAndBack =
        "tap Z\n"
        "wait scene 4 state 4 max 900\n"
        "60 -\n"
        "tap Z\n"
        "wait scene 3 state 1 max 300\n";
    // The second stage; back in the list one row down is the third only when the list
    // reopened on the row it was left on.
    const FrontRun run = project_.Play(
        "wait scene 0 state 1 max 300\n"
        "tap Down 2\ntap Z\n"
        "wait scene 3 state 1 max 100\n"
        "tap Down\n" +
        clearAndBack + "tap Down\n" + clearAndBack + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    cUserData saved;
    ASSERT_TRUE(saved.LoadFromFile(project_.Dir() / "user_data/challenge/Challenge.dat"));
    ASSERT_GE(saved.ChallengeResults.size(), 3u);
    EXPECT_EQ(saved.ChallengeResults[0].bCleared, 0);
    EXPECT_EQ(saved.ChallengeResults[1].bCleared, 1);
    EXPECT_EQ(saved.ChallengeResults[2].bCleared, 1);
}

// A free-play stage outside a series plays again after its end screen; the ranking file is
// written at the end screen.
TEST_F(FrontClear, RegisteringAFreePlayResultWritesTheStagesRankingFile) {
    const FrontRun run = project_.Play(
        "wait scene 0 state 1 max 300\n"
        "tap Down 3\ntap Z\n"
        "wait scene 4 state 4 max 900\n"
        "20 -\n"
        "tap F3\n"
        "60 -\n"
        "tap Z\n"
        "60 -\n"
        "quit\n",
        "open data/stg4/e2e.stg4_000\nname ABC\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // The stage's kept name without its folders, and "rkg".
    const std::string ranking = project_.ReadFile("user_data/free/e2e.rkg");
    ASSERT_FALSE(ranking.empty()) << run.transcript;
    EXPECT_NE(ranking.find("ABC"), std::string::npos);
}

}  // namespace
}  // namespace fronte2e
