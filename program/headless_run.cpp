#include "program/headless_run.h"

#include <cstdio>

#include "app/app_globals.h"
#include "app/requests.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "app/test_hooks.h"
#include "base/close_request.h"
#include "base/program_name.h"
#include "base/report_log.h"
#include "base/signal_close.h"
#include "platform/close_signals.h"
#include "platform/window.h"
#include "program/app_links.h"
#include "program/startup.h"
#include "program/startup_sequence.h"
#include "program/window_proc.h"
#include "program/window_thread.h"

namespace {

// A headless run has no window thread to take a close from the desktop (SIGTERM, SIGINT, SIGHUP)
// while a modal wait of the game runs its own frames. The signal does what the window does on
// such a close: the wait and the play scene are told to end at once (plain atomic stores), and
// the close is asked for, taken after the frame.
void CloseOnSignal() {
    RequestAppCloseOnSignal();
    RequestModalLoopQuit();
    SetPlaySceneQuit();
}

class CloseSignals {
public:
    CloseSignals() { platform::InstallCloseSignals(&CloseOnSignal); }
    ~CloseSignals() { platform::RestoreCloseSignals(); }
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;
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
        std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), error.c_str());
        StopTestHooks();
        result.exitCode = 2;
        return result;
    }
    // Installed before the window system: it leaves a signal that has a handler alone.
    const CloseSignals signals;
    SetRunFrameLimit(maxFrames);
    if (afterStart) afterStart();
    if (!platform::InitWindowSystem(&error) || !platform::CreateMainWindow(640, 480, &error)) {
        std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), error.c_str());
        StopTestHooks();
        return result;
    }
    SetMainWindowAlive(true);
    ServeAppRequestsOnThisThread(MainWindowOnRequest);

    const bool started = InitApplication(commandLine) && !IsAppCloseRequested();
    if (!started && QuitDuringStart()) {
        result.exitCode = 0;
        result.closed = true;
    } else if (started && (!afterInit || afterInit())) {
        bAppReady.store(1);
        result.exitCode = 0;
        result.closed = true;
        // The bound counts presented frames, those of a wait inside a frame too: the hooks
        // count them and end the run at the last.
        for (;;) {
            if (!SceneManager.RunFrame()) {
                RequestAppCloseForFailure();
                break;
            }
            ++result.frames;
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
    // A close for an error (a stage out of memory, a scene that could not start) is a failure,
    // as it is for the player.
    if (result.exitCode == 0 && AppClosedForError()) result.exitCode = 1;
    result.exitCode = TestHooksExitCode().value_or(result.exitCode);
    return result;
}
