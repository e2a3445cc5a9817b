// The story game through the whole program, headless in a small project with keys from an
// input script: an entry that starts by itself after a new game, and a continued slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/user/user_data.h"
#include "front_project.h"

namespace fronte2e {
namespace {

// The stage of the run: the hero stands on the goal flag, so the first step clears it.
class FrontStory : public ::testing::Test {
protected:
    FrontStory() {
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

TEST_F(FrontStory, AnEntryWithoutButtonStartsRightAfterANewGame) {
    project_.PutEntryOnStartCell("data\\stg4\\e2e.stg4", false);
    // The map's fade-in hands over to the stage by itself: no state 1 of the map before play.
    const FrontRun run = project_.Play(
        "wait scene 0 state 1 max 300\ntap Z\n5 -\ntap Z\nwait scene 4 max 200\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(run.Reached(4));
    EXPECT_FALSE(run.Reached(1, 1));
    EXPECT_EQ(run.sounds.size() >= 2 ? std::vector<int>(run.sounds.begin(), run.sounds.begin() + 2)
                                     : run.sounds,
              (std::vector<int>{1, 1}));
}

TEST_F(FrontStory, ContinueOnASavedSlotGoesOnFromItsCellAndSavesIntoIt) {
    // A slot file copied from the fourth slot into the first: it still names slot 4.
    cUserData copied;
    copied.Reset();
    copied.nMapX = 10;
    copied.nMapY = 10;
    copied.nSlot = 3;
    copied.bAutoSave = 1;
    copied.nLives = 5;
    project_.Dir().MakeDir("user_data/story");
    ASSERT_TRUE(copied.SaveToFile(project_.Dir() / "user_data/story/Story01.dat"));
    const FrontRun run = project_.Play(
        "wait scene 0 state 1 max 300\n"
        "tap Down\ntap Z\n5 -\n"
        "tap Down\ntap Z\n"  // the second slot is empty
        "tap Up\ntap Z\n"    // the first
        "wait scene 1 state 1 max 200\n"
        "tap X\n"
        "wait scene 2 state 1 max 100\n"
        "tap Down\ntap Z\n5 -\ntap Z\n"  // オートセーブ: ON, written at once
        "10 -\n"
        "quit\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(run.sounds, (std::vector<int>{0, 1, 0, 3, 0, 1, 4, 0, 1, 1}));
    const cUserData saved = Slot(1);
    EXPECT_EQ(saved.nSlot, 0);
    EXPECT_EQ(saved.bAutoSave, 1);
    EXPECT_EQ(saved.nMapX, 10);
    EXPECT_EQ(saved.nMapY, 10);
    EXPECT_FALSE(project_.Exists("user_data/story/Story04.dat"));
}

}  // namespace
}  // namespace fronte2e
