// The player's waits under a real X display (an Xvfb server of the test's own, no window
// manager) with the game's window not focused: the game then makes no frame, and a close must
// not wait for the focus to come back. Each wait, against each close: the system's close
// signals (SIGTERM, SIGINT, SIGHUP) and the window's close box, as a window manager sends it.
// Then a second start that restarts the game while the first waits in the background, the
// display taken away under a waiting player (its window destroyed by another client, its
// connection killed), and the close box pressed while a dialog is open in the window
// (x_fixture.h: the display and the waits).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "built_game.h"
#include "front_project.h"
#include "support/built_programs.h"
#include "support/temp_dir.h"
#include "x_fixture.h"

namespace xtest {
namespace {

using quorvex::test::TempDir;

// Where the player waits when the close comes.
enum class Wait {
    Title,    // the title's frames (the game loop)
    Message,  // the Meadow's guide, a message waiting for the decide key (a modal wait)
};
const char* NameOf(Wait wait) {
    return wait == Wait::Title ? "Title" : "Message";
}

enum class Close { Term, Interrupt, Hangup, CloseBox };
const char* NameOf(Close close) {
    switch (close) {
        case Close::Term:
            return "SIGTERM";
        case Close::Interrupt:
            return "SIGINT";
        case Close::Hangup:
            return "SIGHUP";
        case Close::CloseBox:
            return "CloseBox";
    }
    return "?";
}
int SignalOf(Close close) {
    return close == Close::Term ? SIGTERM : close == Close::Interrupt ? SIGINT : SIGHUP;
}

// The trace line of a frame of that wait.
std::string TraceMarkOf(Wait wait) {
    return wait == Wait::Title ? "\"scene\":0,\"state\":1," : "\"modal\":1";
}

std::vector<std::string> ArgumentsOf(Wait wait) {
    if (wait == Wait::Title) return {};
    return {"data/stg4/Meadow.stg4_000"};
}

// The files of the folder's user data that a save left half done, or a placement of another
// size than the file's.
std::vector<std::string> DamagedSaves(const std::filesystem::path& folder) {
    std::vector<std::string> damaged;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(folder / "user_data", error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp")) damaged.push_back(name);
        if (name == "Window.dat" && entry.file_size() != 32) damaged.push_back(name);
    }
    return damaged;
}

class WaitsUnderX : public UnderX {
protected:
    PlayerStart StartIn(const std::filesystem::path& folder) const {
        PlayerStart start;
        start.display = display.Name();
        start.folder = folder.string();
        return start;
    }

    // Gives the game's window the focus, then takes it away to a window of the client's own,
    // and checks that the game then makes no frame: the wait rests as it should.
    void TakeTheFocusAway(PlayerUnderX& player, unsigned long window) const {
        PlaceTheFocus(window, true);
        const size_t frames = player.TraceLines().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(player.TraceLines().size(), frames) << "frames went on without the focus";
    }
};

struct WaitAndClose {
    Wait wait;
    Close close;
};
void PrintTo(const WaitAndClose& c, std::ostream* out) {
    *out << NameOf(c.wait) << "_" << NameOf(c.close);
}

class EachWaitAndClose : public WaitsUnderX, public ::testing::WithParamInterface<WaitAndClose> {};

// With the focus away the wait makes no frame, and a close ends the program within a second,
// as a quit does (exit 0), with nothing left behind. Before, the play scene's waits ended on
// the close, but the game thread then rested until the focus came back, so the program never
// ended (10 s and more; 0.17 s after the focus returned).
TEST_P(EachWaitAndClose, EndsWithinASecondWithTheFocusAway) {
    const WaitAndClose c = GetParam();
    TempDir game(false);
    builtgame::CopyGameFiles(game.Path());
    PlayerStart start = StartIn(game.Path());
    start.arguments = ArgumentsOf(c.wait);
    // The close box outside the title asks whether to quit: the answer is Yes.
    if (c.close == Close::CloseBox) start.dialogScript = "yes\n";
    PlayerUnderX player(start);
    ASSERT_TRUE(player.WaitForTraceLineWith(TraceMarkOf(c.wait), kStartSeconds))
        << "the wait never came";
    const std::optional<unsigned long> window = GameWindowOf(player);
    ASSERT_TRUE(window);
    TakeTheFocusAway(player, *window);
    if (HasFatalFailure()) return;

    const Clock::time_point closed = Clock::now();
    if (c.close == Close::CloseBox) {
        client->PressCloseBox(*window);
    } else {
        ::kill(player.Pid(), SignalOf(c.close));
    }
    const double seconds = ExpectEndsInTime(player, closed);
    EXPECT_FALSE(player.GroupLeft());
    std::printf("%s: ended %.3f s after the close\n", ::testing::PrintToString(c).c_str(), seconds);
}

INSTANTIATE_TEST_SUITE_P(Table, EachWaitAndClose,
                         ::testing::Values(WaitAndClose{Wait::Title, Close::Term},
                                           WaitAndClose{Wait::Title, Close::Interrupt},
                                           WaitAndClose{Wait::Title, Close::Hangup},
                                           WaitAndClose{Wait::Title, Close::CloseBox},
                                           WaitAndClose{Wait::Message, Close::Term},
                                           WaitAndClose{Wait::Message, Close::Interrupt},
                                           WaitAndClose{Wait::Message, Close::Hangup},
                                           WaitAndClose{Wait::Message, Close::CloseBox}),
                         PrintedName());

// A second start in the same game folder while the first waits in the background: Yes to the
// restart question ends the first copy as the system's close does (exit 0, its window placement
// saved), in well under the 5 s after which it would be killed; and the new copy's window opens
// on the display the question's box used. Before, the first copy waited for the focus and was
// killed (exit 137), and a new copy whose video start did not get X11 played on SDL's offscreen
// driver with no window at all.
TEST_F(WaitsUnderX, RestartingEndsTheWaitingCopyCleanlyAndShowsTheNewOne) {
    TempDir game(false);
    builtgame::CopyGameFiles(game.Path());
    TempDir lockFolder(false);
    PlayerStart start = StartIn(game.Path());
    start.arguments = ArgumentsOf(Wait::Message);
    start.instanceLock = lockFolder / "instance.lock";
    PlayerUnderX first(start);
    ASSERT_TRUE(first.WaitForTraceLineWith(TraceMarkOf(Wait::Message), kStartSeconds));
    const std::optional<unsigned long> firstWindow = GameWindowOf(first);
    ASSERT_TRUE(firstWindow);
    TakeTheFocusAway(first, *firstWindow);
    if (HasFatalFailure()) return;
    std::filesystem::remove(game.Path() / "user_data/Window.dat");

    // The question's box takes the script's keys: Space presses its first button, Yes.
    PlayerStart again = start;
    again.arguments = {};
    again.inputScript = "tap Space\n100000 -\n";
    const Clock::time_point started = Clock::now();
    PlayerUnderX second(again);
    const double firstEnded = first.WaitForEnd(started, 30);
    ASSERT_GE(firstEnded, 0);
    EXPECT_EQ(first.ExitCode(), 0) << "killed by " << first.KilledBy();
    EXPECT_EQ(game.ReadFile("user_data/Window.dat").size(), 32u) << "no placement saved";
    std::printf("the first copy ended %.3f s after the second started\n", firstEnded);

    const std::optional<unsigned long> secondWindow = GameWindowOf(second);
    ASSERT_TRUE(secondWindow) << "the new copy shows no window";
    EXPECT_FALSE(client->TitleOf(*secondWindow).empty());
    ASSERT_TRUE(second.WaitForTraceLineWith(TraceMarkOf(Wait::Title), kStartSeconds));
    EndWithASignal(second);
    const std::string report = game.ReadFile("Report_Game.txt");
    EXPECT_NE(report.find("Video driver : x11"), std::string::npos) << report;
}

// A display is named but does not answer (no server there): the start ends with a line that
// says which driver and which display (exit 1), and no window is made anywhere else. Before,
// SDL fell back to its offscreen driver and the game played where nobody saw it.
TEST(StartWhereTheDisplayDoesNotAnswer, EndsWithALineThatSaysWhy) {
    TempDir game(false);
    builtgame::CopyGameFiles(game.Path());
    const std::string command =
        "cd '" + game.Path().string() +
        "' && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:9876 SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=detect_leaks=0 QUORVEX_SOUNDFONT=/nonexistent.sf2 QUORVEX_INSTANCE_LOCK='" +
        (game / "instance.lock") + "' '" + quorvex::test::PlayerBinary() +
        "' 2>&1; echo \"status $?\"";
    const std::string output = CommandOutput(command);
    EXPECT_NE(output.find("status 1\n"), std::string::npos) << output;
    EXPECT_NE(output.find("the video driver x11 does not start on the display \":9876\""),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("XDG_RUNTIME_DIR"), std::string::npos) << "another driver was tried";
    EXPECT_NE(game.ReadFile("Report_Game.txt").find("SDL : the video driver x11 does not start"),
              std::string::npos);
}

// How the display goes away.
enum class Loss { WindowDestroyed, ConnectionKilled };
// What waits in the window meanwhile.
enum class LossWait {
    Message,     // the Meadow's guide, with the focus away: no frame is being made
    BoxInWindow  // the box that names a damaged stage, drawn in the game's window
};
struct LossCase {
    LossWait wait;
    Loss loss;
};
void PrintTo(const LossCase& c, std::ostream* out) {
    *out << (c.wait == LossWait::Message ? "Message" : "BoxInWindow") << "_"
         << (c.loss == Loss::WindowDestroyed ? "WindowDestroyed" : "ConnectionKilled");
}

class EachLoss : public WaitsUnderX, public ::testing::WithParamInterface<LossCase> {};

// The display taken away ends the program as a close does: exit 0, no crash, no save left
// half done, the report log saying what happened. Before, Xlib's default handlers called
// exit() from inside the call that met the error, and the game's fonts were then torn down
// twice (SIGSEGV in 8 runs of 9).
TEST_P(EachLoss, EndsThePlayerAsACloseDoes) {
    const LossCase c = GetParam();
    TempDir game(false);
    builtgame::CopyGameFiles(game.Path());
    PlayerStart start = StartIn(game.Path());
    std::optional<unsigned long> window;
    std::unique_ptr<PlayerUnderX> player;
    if (c.wait == LossWait::Message) {
        start.arguments = ArgumentsOf(Wait::Message);
        player = std::make_unique<PlayerUnderX>(start);
        ASSERT_TRUE(player->WaitForTraceLineWith(TraceMarkOf(Wait::Message), kStartSeconds));
        window = GameWindowOf(*player);
        ASSERT_TRUE(window);
        TakeTheFocusAway(*player, *window);
        if (HasFatalFailure()) return;
    } else {
        // A stage whose end mark is damaged: the start names it in a box and waits for OK.
        std::string bytes = game.ReadFile("data/stg4/Meadow.stg4_000");
        ASSERT_FALSE(bytes.empty());
        bytes.back() = static_cast<char>(bytes.back() ^ 0x55);
        game.WriteFile("data/stg4/Broken.stg4_000", bytes);
        start.arguments = {"data/stg4/Broken.stg4_000"};
        player = std::make_unique<PlayerUnderX>(start);
        ASSERT_TRUE(player->WaitUntil([&] { return BoxUp(); }, kStartSeconds));
        window = GameWindowOf(*player);
        ASSERT_TRUE(window);
    }

    const Clock::time_point lost = Clock::now();
    if (c.loss == Loss::WindowDestroyed) {
        client->DestroyWindow(*window);
    } else {
        client->KillClientOf(*window);
    }
    const double seconds = ExpectEndsInTime(*player, lost);
    EXPECT_EQ(player->KilledBy(), 0);
    EXPECT_FALSE(player->GroupLeft());
    EXPECT_EQ(DamagedSaves(game.Path()), std::vector<std::string>{});
    const std::string report = game.ReadFile("Report_Game.txt");
    EXPECT_NE(
        report.find(c.loss == Loss::WindowDestroyed ? "destroyed by another client"
                                                    : "the connection to the X server was lost"),
        std::string::npos)
        << report;
    std::printf("%s: ended %.3f s after the loss\n", ::testing::PrintToString(c).c_str(), seconds);
}

INSTANTIATE_TEST_SUITE_P(Table, EachLoss,
                         ::testing::Values(LossCase{LossWait::Message, Loss::WindowDestroyed},
                                           LossCase{LossWait::Message, Loss::ConnectionKilled},
                                           LossCase{LossWait::BoxInWindow, Loss::WindowDestroyed},
                                           LossCase{LossWait::BoxInWindow, Loss::ConnectionKilled}),
                         PrintedName());

// A dialog open in the game's window.
enum class Dialog { FileChooser, NameDialog };
void PrintTo(Dialog dialog, std::ostream* out) {
    *out << (dialog == Dialog::FileChooser ? "FileChooser" : "NameDialog");
}

class EachDialog : public WaitsUnderX, public ::testing::WithParamInterface<Dialog> {};

// The window's close box ends a dialog open in the window as it ends a box: the dialog goes
// (its Cancel) and the game goes on. Before, the close box did nothing while either was open.
TEST_P(EachDialog, TheCloseBoxEndsIt) {
    std::unique_ptr<fronte2e::FrontProject> project;
    TempDir game(false);
    PlayerStart start = StartIn(game.Path());
    if (GetParam() == Dialog::FileChooser) {
        // The title's "Free play" opens the file chooser.
        builtgame::CopyGameFiles(game.Path());
        start.inputScript = "wait scene 0 state 1 max 3000\ntap Down 3\ntap Z\n100000 -\n";
    } else {
        // A stage cleared at its first step; F3 on its end screen asks the ranking's name.
        project = std::make_unique<fronte2e::FrontProject>();
        project->Build("e2e.stg4_000.json", "data/stg4/e2e.stg4_000");
        start.folder = project->Dir().Path().string();
        start.arguments = {"data/stg4/e2e.stg4_000"};
        // F3 held one frame: the end screen asks for a name while F3 is down, so a tap (two
        // frames) would ask again once the first dialog went.
        start.inputScript = "wait scene 4 state 4 max 3000\n20 -\n1 F3\n100000 -\n";
    }
    PlayerUnderX player(start);
    ASSERT_TRUE(player.WaitUntil([&] { return BoxUp(); }, kStartSeconds)) << "no dialog came";
    const std::optional<unsigned long> window = GameWindowOf(player);
    ASSERT_TRUE(window);

    const Clock::time_point pressed = Clock::now();
    client->PressCloseBox(*window);
    EXPECT_TRUE(player.WaitUntil([&] { return !BoxUp(); }, kAnswerSeconds))
        << "the dialog is still open";
    std::printf("%s: gone %.3f s after the close box\n",
                ::testing::PrintToString(GetParam()).c_str(),
                std::chrono::duration<double>(Clock::now() - pressed).count());
    // Only the dialog ended: the game goes on, and ends as ever.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(player.Ended());
    EndWithASignal(player);
}

INSTANTIATE_TEST_SUITE_P(Table, EachDialog,
                         ::testing::Values(Dialog::FileChooser, Dialog::NameDialog), PrintedName());

}  // namespace
}  // namespace xtest
