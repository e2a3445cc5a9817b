// The front end played through the real program: quorvex in a copy of the built default game,
// headless, keys from an input script, sounds read back from the frame trace, and the files
// the scenes leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/user/user_data.h"
#include "front_project.h"

using fronte2e::FrontProject;
using fronte2e::FrontRun;

namespace {

class FrontEndFlow : public ::testing::Test {
protected:
    FrontProject game_;
};

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) out += ' ';
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// From the title to the option scene (the sixth entry) and, after `body`, back to the title
// and out through its last entry.
std::string OptionScript(const std::string& body) {
    return "wait scene 0 state 1 max 200\n"
           "tap Down 5\n"
           "tap Z\n"
           "wait scene 5 state 1 max 100\n" +
           body +
           "wait scene 0 state 1 max 100\n"
           "tap Down\n"
           "tap Z\n"
           "60 -\n";
}

TEST_F(FrontEndFlow, LeavingTheOptionsWithTheDefaultsWritesTheDefaultRecord) {
    const FrontRun run = game_.Play(OptionScript("tap X\n"));
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(Hex(game_.ReadFile("user_data/Option.dat")),
              "4a030000 04000000 00000000 01000000 07000000 00000000 01000000 04000000 61616100");
    // Cursor moves, decide, cancel, then the title again: moves, decide.
    EXPECT_EQ(run.sounds, (std::vector<int>{0, 0, 0, 0, 0, 1, 2, 0, 1}));
}

TEST_F(FrontEndFlow, EveryOptionChangedOneCancelledAndTheFileHoldsTheChoices) {
    const std::string body =
        "tap Z\ntap Up\ntap Z\n"              // colour set 1
        "tap Down\ntap Z\ntap Down\ntap Z\n"  // BGM off
        "tap Down\ntap Z\ntap Up 2\ntap Z\n"  // sound level 9
        "tap Down\ntap Z\ntap Down\ntap X\n"  // registration mode: 3, cancelled back to 0
        "tap Down\ntap Z\n"                   // ranking name from the dialog
        "tap X\n";
    const FrontRun run = game_.Play(OptionScript(body), "name ABC\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(Hex(game_.ReadFile("user_data/Option.dat")),
              "4a030000 04000000 01000000 00000000 09000000 00000000 01000000 04000000 41424300")
        << run.transcript;
}

TEST_F(FrontEndFlow, NewGameThenSaveFromTheMapMenuAndBackToTheTitle) {
    const std::string script =
        "wait scene 0 state 1 max 200\n"
        "tap Z\n"  // はじめから
        "5 -\n"
        "tap Z\n"  // slot 1 is free
        "wait scene 1 state 1 max 100\n"
        "shot map\n"
        "tap X\n"  // the world-map menu
        "wait scene 2 state 1 max 100\n"
        "tap Z\n"  // セーブ
        "5 -\n"
        "tap Z\ntap Up\ntap Z\n"  // slot 1, セーブする
        "tap X\ntap X\n"          // the list, the menu
        "wait scene 1 state 1 max 100\n"
        "tap X\n"
        "wait scene 2 state 1 max 100\n"
        "tap Down 3\ntap Z\ntap Up\ntap Z\n"  // タイトルへ, タイトルへ戻る
        "wait scene 0 state 1 max 100\n"
        "tap Down 6\ntap Z\n"  // しゅうりょう
        "60 -\n";
    const FrontRun run = game_.Play(script);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(run.sounds, (std::vector<int>{1, 1, 4, 1, 1, 0, 5, 2, 2, 4, 0, 0,
                                            0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
    cUserData saved;
    ASSERT_TRUE(saved.LoadFromFile(game_.Dir() / "user_data/story/Story01.dat"));
    EXPECT_EQ(saved.nSlot, 0);
    EXPECT_EQ(saved.bAutoSave, 1);
    EXPECT_EQ(saved.nMapX, 9);
    EXPECT_EQ(saved.nMapY, 10);
}

}  // namespace
