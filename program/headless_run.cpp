#include "program/headless_run.h"

#include <signal.h>

#include <atomic>
#include <cstdio>

#include "app/app_globals.h"
#include "app/requests.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "app/test_hooks.h"
#include "base/close_request.h"
#include "base/report_log.h"
#include "platform/window.h"
#include "program/app_links.h"
#include "program/startup.h"
#include "program/startup_sequence.h"
#include "program/window_proc.h"
#include "program/window_thread.h"

namespace {

// A headless run has no window thread to take a close from the desktop (SIGTERM, SIGINT) while a
// modal wait of the game runs its own frames. The signal does what the window does on such a
// close: the wait and the play scene are told to end at once (plain atomic stores), and the run
// asks the program to close after the frame.
std::atomic<int> g_signalled{0};

void CloseOnSignal(int) {
    g_signalled.store(1);
    RequestModalLoopQuit();
    SetPlaySceneQuit();
}

class CloseSignals {
public:
    CloseSignals() {
        g_signalled.store(0);
        struct sigaction action {};
        action.sa_handler = CloseOnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, &m_term);
        sigaction(SIGINT, &action, &m_interrupt);
    }
    ~CloseSignals() {
        sigaction(SIGTERM, &m_term, nullptr);
        sigaction(SIGINT, &m_interrupt, nullptr);
    }
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

private:
    struct sigaction m_term {};
    struct sigaction m_interrupt {};
};

}  // namespace

HeadlessResult RunPlayerHeadless(const std::string& commandLine, uint64_t maxFrames,
                                 const std::function<void()>& afterStart,
                                 const std::function<bool()>& afterInit,
                                 const std::function<bool(uint64_t)>& afterFrame) {
    HeadlessResult result;
    if (!StartupOpenLogs()) return result;
    StartupWriteReportHeader();
    std::string error;
    if (!StartTestHooks(TestHookSettingsFromEnvironment(), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        StopTestHooks();
        result.exitCode = 2;
        return result;
    }
    // Installed before the window system: it leaves a signal that has a handler alone.
    const CloseSignals signals;
    SetRunFrameLimit(maxFrames);
    if (afterStart) afterStart();
    if (!platform::InitWindowSystem(&error) || !platform::CreateMainWindow(640, 480, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        StopTestHooks();
        return result;
    }
    SetMainWindowAlive(true);
    ServeAppRequestsOnThisThread(MainWindowOnRequest);

    if (InitApplication(commandLine) && !IsAppCloseRequested() && (!afterInit || afterInit())) {
        bAppReady.store(1);
        result.exitCode = 0;
        result.closed = true;
        // The bound counts presented frames, those of a wait inside a frame too: the hooks
        // count them and end the run at the last.
        for (;;) {
            if (!SceneManager.RunFrame()) break;
            ++result.frames;
            // The close goes the way a close from the desktop goes in the player.
            if (g_signalled.exchange(0) != 0) RequestAppClose(CloseReason::InternalError);
            // The window's part of the frame: requests, the frame shown, a close asked for.
            if (!PumpWindowThreadOnce(0)) break;
            if (afterFrame && !afterFrame(result.frames)) break;
            if (TestHooksFrameLimitReached()) break;
        }
        if (TestHooksFrameLimitReached()) result.closed = false;
    }
    CloseAppRequests();
    ExitApplication();
    SetAppRequestHandler(nullptr);
    SetMainWindowAlive(false);
    platform::DestroyMainWindow();
    platform::QuitWindowSystem();
    StopTestHooks();
    result.presented = TestHooksRunFrames();
    result.exitCode = TestHooksExitCode().value_or(result.exitCode);
    return result;
}
