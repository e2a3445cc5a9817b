// The window's close box on every screen of the player, under a real X display (an Xvfb server
// of the test's own, no window manager), with the game's window focused and in the background
// (the focus given to a window of the test's own). The title ends at once; a screen of a game
// asks "Would you like to quit?" (answered Yes by the dialog script); a dialog in the window
// takes it as its own close and the game goes on. Then the frames made in the background after
// a dialog and while the quit question is up: none (x_fixture.h: the display and the waits).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "built_game.h"
#include "front_project.h"
#include "support/temp_dir.h"
#include "x_fixture.h"

namespace xtest {
namespace {

using quorvex::test::TempDir;

// How long the frames are counted in the background: a frame loop that runs on makes hundreds.
constexpr auto kQuietTime = std::chrono::seconds(2);

enum class Screen {
    Title,
    WorldMap,
    Options,
    RankingList,
    FileChooser,
    NameDialog,
    Message,
    Pause,
    EndScreen
};
constexpr const char* kScreenNames[] = {"Title",       "WorldMap",    "Options",
                                        "RankingList", "FileChooser", "NameDialog",
                                        "Message",     "Pause",       "EndScreen"};
static_assert(std::size(kScreenNames) == static_cast<size_t>(Screen::EndScreen) + 1);
const char* NameOf(Screen screen) {
    return kScreenNames[static_cast<size_t>(screen)];
}

// A screen, with the game's window focused or in the background.
struct ScreenAndFocus {
    Screen screen;
    bool background;
};
void PrintTo(const ScreenAndFocus& c, std::ostream* out) {
    *out << NameOf(c.screen) << (c.background ? "_Background" : "_Focused");
}

// What the close box does on a screen.
enum class Answer {
    Ends,           // at once, no question (the title)
    AsksToQuit,     // the quit question; Yes ends the program
    EndsTheDialog,  // the dialog goes as by its own close; the game goes on
};

// How the player is brought to a screen, and how the test knows it is there.
struct Way {
    bool frontStage = false;  // the front project's stage, cleared at its first step
    bool fixedName = false;   // F3 enters the option's ranking name without asking
    std::vector<std::string> arguments;
    std::string inputScript;
    std::string mark;  // a text of the screen's trace lines; empty: a dialog up in the window
    Answer answer = Answer::AsksToQuit;
};

constexpr const char* kMeadow = "data/stg4/Meadow.stg4_000";
constexpr const char* kFrontStage = "data/stg4/e2e.stg4_000";
// F3 held one frame on the end screen asks the ranking's name (a tap would ask twice).
constexpr const char* kNameOnTheEndScreen = "wait scene 4 state 4 max 3000\n20 -\n1 F3\n100000 -\n";

Way WayTo(Screen screen) {
    Way way;
    switch (screen) {
        case Screen::Title:
            way.mark = "\"scene\":0,\"state\":1,";
            way.answer = Answer::Ends;
            break;
        case Screen::WorldMap:  // a new game in the free first slot
            way.inputScript =
                "wait scene 0 state 1 max 3000\ntap Z\n5 -\ntap Z\nwait scene 1 state 1 max "
                "3000\n100000 -\n";
            way.mark = "\"scene\":1,\"state\":1,";
            break;
        case Screen::Options:
            way.inputScript =
                "wait scene 0 state 1 max 3000\ntap Down 5\ntap Z\nwait scene 5 state 1 max "
                "3000\n100000 -\n";
            way.mark = "\"scene\":5,\"state\":1,";
            break;
        case Screen::RankingList:  // F3 enters the fixed name, then the list shows
            way.frontStage = true;
            way.fixedName = true;
            way.inputScript = kNameOnTheEndScreen;
            way.mark = "\"modal\":1";
            break;
        case Screen::FileChooser:  // the title's free play
            way.inputScript = "wait scene 0 state 1 max 3000\ntap Down 3\ntap Z\n100000 -\n";
            way.answer = Answer::EndsTheDialog;
            break;
        case Screen::NameDialog:
            way.frontStage = true;
            way.inputScript = kNameOnTheEndScreen;
            way.answer = Answer::EndsTheDialog;
            break;
        case Screen::Message:  // the Meadow's guide waits for the decide key
            way.arguments = {kMeadow};
            way.mark = "\"modal\":1";
            break;
        case Screen::Pause:
            way.arguments = {kMeadow};
            way.inputScript =
                "wait scene play state 2 max 3000\n10 -\ntap Space\nwait scene play state 3 max "
                "600\n100000 -\n";
            way.mark = "\"scene\":4,\"state\":3,";
            break;
        case Screen::EndScreen:
            way.frontStage = true;
            way.inputScript = "wait scene 4 state 4 max 3000\n100000 -\n";
            way.mark = "\"scene\":4,\"state\":4,";
            break;
    }
    return way;
}

// A game folder and the player started in it on the way to a screen.
class PlayerOnAScreen {
public:
    PlayerOnAScreen(const std::string& display, const Way& way, const std::string& answers) {
        PlayerStart start;
        start.display = display;
        if (way.frontStage) {
            project_ = std::make_unique<fronte2e::FrontProject>();
            project_->Build("e2e.stg4_000.json", kFrontStage);
            // The option record with registration mode 1: by hand, the fixed name "aaa".
            if (way.fixedName)
                project_->Dir().WriteFile(
                    "user_data/Option.dat",
                    std::string("\x4A\x03\0\0\x04\0\0\0\0\0\0\0\x01\0\0\0\x07\0\0\0\x01"
                                "\0\0\0\x01\0\0\0\x04\0\0\0aaa\0",
                                36));
            start.folder = project_->Dir().Path().string();
            start.arguments = {kFrontStage};
        } else {
            builtgame::CopyGameFiles(game_.Path());
            start.folder = game_.Path().string();
            start.arguments = way.arguments;
        }
        start.inputScript = way.inputScript;
        start.dialogScript = answers;
        player_ = std::make_unique<PlayerUnderX>(start);
    }
    PlayerUnderX& Player() { return *player_; }

private:
    TempDir game_{false};
    std::unique_ptr<fronte2e::FrontProject> project_;
    std::unique_ptr<PlayerUnderX> player_;
};

class CloseBoxUnderX : public UnderX {
protected:
    // Waits until the player shows the screen; its game window.
    std::optional<unsigned long> ReachScreen(PlayerUnderX& player, const Way& way) const {
        const bool there = way.mark.empty()
                               ? player.WaitUntil([&] { return BoxUp(); }, kStartSeconds)
                               : player.WaitForTraceLineWith(way.mark, kStartSeconds);
        if (!there) return std::nullopt;
        return GameWindowOf(player);
    }

    // The frames the player makes in kQuietTime.
    static size_t FramesMadeMeanwhile(PlayerUnderX& player) {
        const size_t before = player.TraceLines().size();
        std::this_thread::sleep_for(kQuietTime);
        return player.TraceLines().size() - before;
    }
};

class EachScreen : public CloseBoxUnderX, public ::testing::WithParamInterface<ScreenAndFocus> {};

// Every screen takes the close box the same way, focused or not. Before, the ranking list let
// the close box do nothing (no question, the list stayed up) with the window in the background.
TEST_P(EachScreen, AnswersTheCloseBox) {
    const ScreenAndFocus c = GetParam();
    const Way way = WayTo(c.screen);
    // The ranking's name first, where the list follows it; then Yes to the quit question.
    const std::string answers = way.answer == Answer::AsksToQuit ? "yes\n" : "";
    PlayerOnAScreen run(display.Name(), way, answers);
    PlayerUnderX& player = run.Player();
    const std::optional<unsigned long> window = ReachScreen(player, way);
    ASSERT_TRUE(window) << "the screen never came";
    PlaceTheFocus(*window, c.background);

    const Clock::time_point pressed = Clock::now();
    client->PressCloseBox(*window);
    if (way.answer == Answer::EndsTheDialog) {
        EXPECT_TRUE(player.WaitUntil([&] { return !BoxUp(); }, kAnswerSeconds))
            << "the dialog is still open";
        std::printf("%s: the dialog gone %.3f s after the close box\n",
                    ::testing::PrintToString(c).c_str(),
                    std::chrono::duration<double>(Clock::now() - pressed).count());
        // Only the dialog ended: the game goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(player.Ended());
        EndWithASignal(player);
        return;
    }
    const double seconds = ExpectEndsInTime(player, pressed);
    EXPECT_FALSE(player.GroupLeft());
    const std::string transcript = player.Transcript();
    const bool asked = transcript.find("End confirmation") != std::string::npos ||
                       transcript.find("終了確認") != std::string::npos;
    EXPECT_EQ(asked, way.answer == Answer::AsksToQuit) << transcript;
    std::printf("%s: %s, ended %.3f s after the close box\n", ::testing::PrintToString(c).c_str(),
                asked ? "asked to quit" : "no question", seconds);
}

std::vector<ScreenAndFocus> AllScreensBothWays() {
    std::vector<ScreenAndFocus> cases;
    for (Screen screen : {Screen::Title, Screen::WorldMap, Screen::Options, Screen::RankingList,
                          Screen::FileChooser, Screen::NameDialog, Screen::Message, Screen::Pause,
                          Screen::EndScreen})
        for (bool background : {false, true}) cases.push_back({screen, background});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, EachScreen, ::testing::ValuesIn(AllScreensBothWays()),
                         PrintedName());

// The ranking's name the last answer of the dialog script: the quit question then finds none
// and the quit the player asked for goes ahead, as with a box nobody saw. Before, the question
// took No, so on the ranking list the close box did nothing: no question, the list stayed up.
TEST_F(CloseBoxUnderX, TheRankingListQuitsWhenTheDialogScriptHasNoAnswerLeft) {
    Way way = WayTo(Screen::RankingList);
    way.fixedName = false;
    PlayerOnAScreen run(display.Name(), way, "name ABC\n");
    PlayerUnderX& player = run.Player();
    const std::optional<unsigned long> window = ReachScreen(player, way);
    ASSERT_TRUE(window) << "the ranking list never came";
    PlaceTheFocus(*window, true);
    const Clock::time_point pressed = Clock::now();
    client->PressCloseBox(*window);
    ExpectEndsInTime(player, pressed);
    EXPECT_NE(player.Transcript().find("(unexpected: script exhausted)"), std::string::npos)
        << player.Transcript();
}

// What is up in the window while the frames are counted in the background.
enum class Quiet {
    AfterTheFileChooser,   // the title, after the close box cancelled free play's chooser
    AfterTheNameDialog,    // the end screen, after the close box ended the name dialog
    QuitQuestionScripted,  // the quit question on the end screen, an input script playing
    QuitQuestion,          // the quit question on the Meadow's guide message
    QuitQuestionOnTheRankingList,
};
constexpr const char* kQuietNames[] = {"AfterTheFileChooser", "AfterTheNameDialog",
                                       "QuitQuestionScripted", "QuitQuestion",
                                       "QuitQuestionOnTheRankingList"};
static_assert(std::size(kQuietNames) ==
              static_cast<size_t>(Quiet::QuitQuestionOnTheRankingList) + 1);
void PrintTo(Quiet quiet, std::ostream* out) {
    *out << kQuietNames[static_cast<size_t>(quiet)];
}

class EachQuietTime : public CloseBoxUnderX, public ::testing::WithParamInterface<Quiet> {};

// No frame is made in the background, dialogs and questions included: the focus that went while
// a dialog was up is the game's too, and the quit question is shown once and then rests. Before,
// the end screen made some 280 frames a second in the background after the close box ended the
// name dialog or the file chooser (the dialog had taken the focus change), and the quit
// question some 51.
TEST_P(EachQuietTime, NoFramesInTheBackground) {
    const Quiet quiet = GetParam();
    const bool dialog = quiet == Quiet::AfterTheFileChooser || quiet == Quiet::AfterTheNameDialog;
    const Way way = WayTo(quiet == Quiet::AfterTheFileChooser    ? Screen::FileChooser
                          : quiet == Quiet::AfterTheNameDialog   ? Screen::NameDialog
                          : quiet == Quiet::QuitQuestion         ? Screen::Message
                          : quiet == Quiet::QuitQuestionScripted ? Screen::EndScreen
                                                                 : Screen::RankingList);
    PlayerOnAScreen run(display.Name(), way, "");
    PlayerUnderX& player = run.Player();
    const std::optional<unsigned long> window = ReachScreen(player, way);
    ASSERT_TRUE(window) << "the screen never came";
    // The focus goes while the dialog is up, or before the question.
    PlaceTheFocus(*window, true);
    client->PressCloseBox(*window);
    const bool settled = player.WaitUntil([&] { return BoxUp() != dialog; }, kAnswerSeconds);
    ASSERT_TRUE(settled) << (dialog ? "the dialog is still up" : "no quit question");
    const size_t frames = FramesMadeMeanwhile(player);
    EXPECT_EQ(frames, 0u);
    std::printf("%s: %zu frames in %lld s in the background\n",
                ::testing::PrintToString(quiet).c_str(), frames,
                static_cast<long long>(kQuietTime.count()));
    EXPECT_FALSE(player.Ended());
    EndWithASignal(player);
}

INSTANTIATE_TEST_SUITE_P(Table, EachQuietTime,
                         ::testing::Values(Quiet::AfterTheFileChooser, Quiet::AfterTheNameDialog,
                                           Quiet::QuitQuestionScripted, Quiet::QuitQuestion,
                                           Quiet::QuitQuestionOnTheRankingList),
                         PrintedName());

}  // namespace
}  // namespace xtest
