// Free play from the title through the whole program: a stage file chosen in the dialog
// starts, one that does not load keeps the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/user/user_data.h"
#include "front_project.h"

namespace fronte2e {
namespace {

class FrontModes : public ::testing::Test {
protected:
    FrontModes() { project_.Build("e2e.stg4_000.json", "data/stg4/e2e.stg4_000"); }

    FrontProject project_;
};

TEST_F(FrontModes, FreePlayOfAChosenStageFile) {
    const FrontRun run = project_.Play(
        "wait scene 0 state 1 max 300\n"
        "tap Down 3\ntap Z\n"
        "wait scene 4 max 200\n"
        "quit\n",
        "open data/stg4/e2e.stg4_000\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(run.Reached(4)) << run.transcript;
}

TEST_F(FrontModes, AStageFileThatDoesNotLoadKeepsTheTitle) {
    project_.Dir().WriteFile("data/stg4/broken.stg4_000", "not a stage");
    const FrontRun run = project_.Play(
        "wait scene 0 state 1 max 300\n"
        "tap Down 3\ntap Z\n"  // フリー: the broken file
        "10 -\n"
        "tap Z\n"  // again: the dialog cancelled
        "10 -\n"
        "tap Down 3\ntap Z\n"  // しゅうりょう
        "60 -\n",
        "open data/stg4/broken.stg4_000\nok\ncancel\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_FALSE(run.Reached(4));
    EXPECT_NE(run.transcript.find("broken.stg4_000 が読み込めません！"), std::string::npos)
        << run.transcript;
    // The menu answered every press after the failed start: moves, decides, the last decide.
    EXPECT_EQ(run.sounds, (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0, 1})) << run.transcript;
}

}  // namespace
}  // namespace fronte2e
