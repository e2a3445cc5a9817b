// Every wait of the program for a person or for another program, against every way a close
// comes: the system's signals (raised for real, through the handler the player installs), the
// window system's quit and the box window's close box. Each wait ends within a second of its
// close, and did wait until then. Headless (SDL's dummy driver): the boxes that go to a window
// of their own on the desktop open there too, answered by pushed events only.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/dialog_backend.h"
#include "app/dialog_file.h"
#include "app/dialog_launcher.h"
#include "app/dialog_name.h"
#include "app/window_message_box.h"
#include "base/close_request.h"
#include "base/message_box.h"
#include "base/signal_close.h"
#include "platform/box_window.h"
#include "platform/close_signals.h"
#include "platform/video/video.h"
#include "platform/window_single_instance.h"
#include "program/start_checks.h"
#include "support/app_folder.h"
#include "support/scoped_override.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using quorvex::test::AppFolder;

enum class CloseWay { Term, Interrupt, Hangup, WindowSystemQuit, CloseBox };

const char* Name(CloseWay way) {
    switch (way) {
        case CloseWay::Term:
            return "SIGTERM";
        case CloseWay::Interrupt:
            return "SIGINT";
        case CloseWay::Hangup:
            return "SIGHUP";
        case CloseWay::WindowSystemQuit:
            return "the window system's quit";
        case CloseWay::CloseBox:
            return "the close box";
    }
    return "?";
}

void Close(CloseWay way) {
    SDL_Event event{};
    switch (way) {
        case CloseWay::Term:
            ::kill(::getpid(), SIGTERM);
            return;
        case CloseWay::Interrupt:
            ::kill(::getpid(), SIGINT);
            return;
        case CloseWay::Hangup:
            ::kill(::getpid(), SIGHUP);
            return;
        case CloseWay::WindowSystemQuit:
            event.type = SDL_QUIT;
            break;
        case CloseWay::CloseBox:
            // The box window's own (a box in the game's window takes the game window's).
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            break;
    }
    SDL_PushEvent(&event);
}

constexpr CloseWay kSignals[] = {CloseWay::Term, CloseWay::Interrupt, CloseWay::Hangup};
constexpr CloseWay kBoxCloses[] = {CloseWay::Term, CloseWay::Interrupt, CloseWay::Hangup,
                                   CloseWay::WindowSystemQuit, CloseWay::CloseBox};
constexpr CloseWay kDialogCloses[] = {CloseWay::Term, CloseWay::Interrupt, CloseWay::Hangup,
                                      CloseWay::WindowSystemQuit};

// Another copy of this very program holding the one-copy lock that does not end when asked
// (a forked child: the same executable, so the lock's owner may be signalled).
class StubbornCopy {
public:
    explicit StubbornCopy(const std::string& lockPath) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::signal(SIGTERM, SIG_IGN);
            const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.data(), pid.size()) < 0) ::_exit(1);
            if (::write(ready[1], "1", 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        char c = 0;
        held_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~StubbornCopy() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    bool Held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

class WaitsEndOnClose : public ::testing::Test {
protected:
    void SetUp() override {
        // As the player: the handler first, so the window system leaves the signals alone.
        platform::InstallCloseSignals(&RequestAppCloseOnSignal);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        seams_.Add(platform::SetBoxWindowsWithoutDisplay, true);
        seams_.Add(SetDialogBackend, &InWindowDialogBackend());
        seams_.Add(SetInWindowMesBoxHook, nullptr);
        seams_.Add(SetFullScreenMesBoxHook, nullptr);
        seams_.Add(SetDesktopMesBoxHook,
                   [](const std::string& text, const std::string& caption, int type) {
                       return ShowMessageBoxOnDesktop(text, caption, type, true);
                   });
        platform::video::PresentPixels(std::vector<uint32_t>(640 * 480, 0x202020), 640, 480);
        ResetAppCloseRequest();
    }
    void TearDown() override {
        seams_.Restore();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        platform::RestoreCloseSignals();
        ResetAppCloseRequest();
    }

    struct Wait {
        const char* name;
        std::function<void()> run;
        std::vector<CloseWay> closes;
    };

    // Runs `wait` while `way` closes it 200 ms in; checks that it waited until then and ended
    // within a second after.
    static void Check(const Wait& wait, CloseWay way) {
        SCOPED_TRACE(std::string(wait.name) + ", " + Name(way));
        ResetAppCloseRequest();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Clock::time_point closed{};
        std::thread closer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            closed = Clock::now();
            Close(way);
        });
        wait.run();
        const Clock::time_point ended = Clock::now();
        closer.join();
        EXPECT_GE(ended, closed) << "ended before the close";
        EXPECT_LT(std::chrono::duration<double>(ended - closed).count(), 1.0);
        const bool signalled =
            way == CloseWay::Term || way == CloseWay::Interrupt || way == CloseWay::Hangup;
        EXPECT_EQ(AppClosedBySignal(), signalled);
    }

    AppFolder folder;
    quorvex::test::ScopedOverrides seams_;
};

}  // namespace

TEST_F(WaitsEndOnClose, EveryWaitEndsWithinASecondOfEachWayOfClosing) {
    quorvex::test::TempDir scratch(false);
    const std::string lock = scratch / "instance.lock";
    std::string name = "AB";
    const Wait waits[] = {
        {"an OK box in the window",
         [] { RunWindowQuestion("caption", "text", {"OK"}, 0); },
         {std::begin(kBoxCloses), std::end(kBoxCloses)}},
        {"a Yes/No question in the window",
         [] {
             RunWindowQuestion("caption", "text", {"Yes", "No"}, -1);
         },
         {std::begin(kBoxCloses), std::end(kBoxCloses)}},
        {"an OK box on the desktop",
         [] { RunDesktopQuestion("caption", "text", {"OK"}, 0); },
         {std::begin(kBoxCloses), std::end(kBoxCloses)}},
        {"a Yes/No question on the desktop",
         [] {
             RunDesktopQuestion("caption", "text", {"Yes", "No"}, -1);
         },
         {std::begin(kBoxCloses), std::end(kBoxCloses)}},
        {"a box of the program before its window",
         [] { MesBox("text", "caption", MB_YESNO); },
         {std::begin(kBoxCloses), std::end(kBoxCloses)}},
        {"the name dialog in the window",
         [&] { cNameDialog(&name, false).DoModal(0); },
         {std::begin(kBoxCloses), std::end(kBoxCloses)}},
        {"the file chooser in the window",
         [] { RunFileSelectDialog(0, ""); },
         {std::begin(kBoxCloses), std::end(kBoxCloses)}},
        {"the drawing mode dialog on the desktop",
         [] {
             DialogBackend* previous = SetDialogBackend(&MessageBoxDialogBackend());
             cLauncherDialog(&LauncherSettings, "Game", false).DoModal(0);
             SetDialogBackend(previous);
         },
         {std::begin(kDialogCloses), std::end(kDialogCloses)}},
        {"the start held before a stage",
         [] {
             ::setenv("QUORVEX_START_HOLD", "data", 1);
             StartCutBefore("data");
             ::unsetenv("QUORVEX_START_HOLD");
         },
         {std::begin(kSignals), std::end(kSignals)}},
        {"the wait for another copy to end",
         [&] {
             StubbornCopy other(lock);
             ASSERT_TRUE(other.Held());
             ::setenv("QUORVEX_INSTANCE_LOCK", lock.c_str(), 1);
             platform::SingleInstanceLock instance;
             ASSERT_EQ(instance.Acquire(), platform::SingleInstanceLock::Result::HeldByOther);
             EXPECT_FALSE(instance.EndOtherAndAcquire(5000, &AppClosedBySignal));
             ::unsetenv("QUORVEX_INSTANCE_LOCK");
         },
         {std::begin(kSignals), std::end(kSignals)}},
    };
    for (const Wait& wait : waits) {
        for (const CloseWay way : wait.closes) Check(wait, way);
    }
    LauncherSettings = cLauncherSettings{};
}

// How a box ended by a close answers: the signals and the window system's quit leave it
// unanswered, and the program's box then takes the answer of a box nobody saw; the close box
// takes the escape button, or leaves a Yes/No question unanswered.
TEST_F(WaitsEndOnClose, ABoxEndedByACloseAnswersAsNobodySawIt) {
    struct Case {
        CloseWay way;
        int type;
        int answer;
    };
    const Case cases[] = {
        {CloseWay::Term, MB_OK, IDOK},
        {CloseWay::Term, MB_YESNO, IDNO},
        {CloseWay::Hangup, MB_OKCANCEL, IDCANCEL},
        {CloseWay::WindowSystemQuit, MB_OKCANCEL, IDCANCEL},
        {CloseWay::CloseBox, MB_OK, IDOK},
        {CloseWay::CloseBox, MB_OKCANCEL, IDCANCEL},
        {CloseWay::CloseBox, MB_YESNO, IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.way)) + ", box type " + std::to_string(c.type));
        ResetAppCloseRequest();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        std::thread closer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Close(c.way);
        });
        EXPECT_EQ(MesBox("text", "caption", c.type), c.answer);
        closer.join();
    }
    // A question the player asked for goes ahead when nobody can answer it.
    ResetAppCloseRequest();
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Close(CloseWay::Term);
    });
    EXPECT_EQ(MesBoxOr("Would you like to quit?", "End confirmation", MB_YESNO, IDYES), IDYES);
    closer.join();
}

// A way that showed a box nobody can answer any more (an input script that ended, a quit)
// ends it: it is not shown again another way, nor written to stderr.
TEST_F(WaitsEndOnClose, ABoxLeftUnansweredIsNotShownAgainElsewhere) {
    static int desktopBoxes = 0;
    desktopBoxes = 0;
    seams_.Add(SetInWindowMesBoxHook, [](const std::string&, const std::string&, int) -> int {
        return kMesBoxUnanswered;
    });
    seams_.Add(SetDesktopMesBoxHook, [](const std::string&, const std::string&, int) -> int {
        ++desktopBoxes;
        return IDYES;
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(MesBox("text", "caption", MB_YESNO), IDNO);
    EXPECT_EQ(MesBoxOr("Would you like to quit?", "End confirmation", MB_YESNO, IDYES), IDYES);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(desktopBoxes, 0);
}

// After the system asked the program to end, no box waits: it goes to stderr with the answer
// of a box nobody saw, and no way of showing it is tried.
TEST_F(WaitsEndOnClose, AfterACloseSignalABoxGoesToStderrAtOnce) {
    static int shown = 0;
    shown = 0;
    seams_.Add(SetDesktopMesBoxHook, [](const std::string&, const std::string&, int) -> int {
        ++shown;
        return IDYES;
    });
    ::kill(::getpid(), SIGTERM);
    ASSERT_TRUE(AppClosedBySignal());
    testing::internal::CaptureStderr();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(MesBoxOr("Would you like to quit?", "End confirmation", MB_YESNO, IDYES), IDYES);
    EXPECT_EQ(MesBox("text", "caption", MB_YESNO), IDNO);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[End confirmation] Would you like to quit?\n[caption] text\n");
    EXPECT_EQ(shown, 0);
}

// A dialog ended by a close nobody answered: the name dialog and the file chooser in the
// window, the drawing-mode dialog in a box window of its own. None of their commands runs: the
// name stays as it was, no file is chosen, Boot.dat is not written. Before, the name dialog
// closed by a signal answered as its close box does, and its empty name was entered.
TEST_F(WaitsEndOnClose, ADialogEndedByACloseStoresNothing) {
    folder.MakeDir("user_data/rpl4");
    folder.WriteFile("user_data/rpl4/old.rpl4_842", "x");
    struct Dialog {
        const char* name;
        std::function<std::string()> run;  // what it gave
        std::string expected;
    };
    const Dialog dialogs[] = {
        {"the name dialog in the window",
         [] {
             std::string name = "AB";
             const DialogOutcome outcome = cNameDialog(&name, false).DoModal(0);
             return std::string(outcome.answered ? "answered " : "unanswered ") + name;
         },
         "unanswered AB"},
        {"the replay's save chooser in the window",
         [] { return RunFileSelectDialog(2, "old.rpl4_842").value_or("(none)"); }, "(none)"},
        {"the drawing mode dialog on the desktop",
         [this] {
             quorvex::test::ScopedOverride backend(SetDialogBackend, &MessageBoxDialogBackend());
             LauncherSettings = cLauncherSettings{};
             cLauncherDialog dialog(&LauncherSettings, "Game", false);
             const DialogOutcome outcome = dialog.DoModal(0);
             LauncherSettings = cLauncherSettings{};
             return std::string(outcome.answered ? "answered" : "unanswered") +
                    (folder.Exists("user_data/Boot.dat") ? ", written" : ", not written");
         },
         "unanswered, not written"},
    };
    for (const Dialog& dialog : dialogs) {
        for (const CloseWay way : kDialogCloses) {
            SCOPED_TRACE(std::string(dialog.name) + ", " + Name(way));
            ResetAppCloseRequest();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            std::thread closer([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                Close(way);
            });
            EXPECT_EQ(dialog.run(), dialog.expected);
            closer.join();
        }
    }
    EXPECT_EQ(folder.ReadFile("user_data/rpl4/old.rpl4_842"), "x");
}
