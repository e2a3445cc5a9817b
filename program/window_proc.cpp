#include "program/window_proc.h"

#include <atomic>

#include "app/app_globals.h"
#include "app/dialog_file.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "app/test_hooks.h"
#include "app/window_message_box.h"
#include "base/game_language.h"
#include "base/guarded_access.h"
#include "base/message_box.h"
#include "base/path_table.h"
#include "base/report_log.h"
#include "base/system_ini.h"
#include "base/worker_thread.h"
#include "platform/input_devices.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "program/app_links.h"
#include "program/window_placement.h"

namespace {

std::atomic<bool> g_windowAlive{false};
int g_modalDepth = 0;  // window thread only

void SaveWindowPlacement() {
    if (SystemSettings.nWindowMode == 0 || !bAppReady.load()) return;
    const platform::WindowGeometry geometry = platform::GetMainWindowGeometry();
    if (geometry.minimized) return;
    WindowPlacement.Set(geometry.x, geometry.y, geometry.width, geometry.height,
                        geometry.maximized ? 1 : 0);
    // A window that was not moved: the file holds this placement already, and the quit does not
    // wait for a synced write of the same bytes.
    if (cWindowPlacement saved;
        saved.LoadFromFile(PathTable[PATH_WINDOW]) && saved == WindowPlacement)
        return;
    std::string error;
    if (!WindowPlacement.SaveToFile(PathTable[PATH_WINDOW], &error))
        WriteReport("%s", error.c_str());
}

// No worker runs a frame between a hold and its release; holds nest (a box inside a dialog
// keeps the workers held until the outer one ends). Keys pressed meanwhile do not reach the
// game.
void HoldWorkers() {
    if (g_modalDepth++ == 0) SuspendWorkerThreads();
}
void ReleaseWorkers() {
    if (--g_modalDepth == 0) {
        ResumeWorkerThreads();
        platform::ReleaseAllKeys();
    }
}

// A modal dialog of the window thread: the workers are held while it shows.
template <class Dialog>
auto RunModal(Dialog&& dialog) {
    HoldWorkers();
    auto result = dialog();
    ReleaseWorkers();
    return result;
}

// The dialogs of the requests: in full screen the drawing layer hands the screen over first.
template <class Dialog>
auto RunDialog(Dialog&& dialog) {
    GetAppLinks().SetDialogMode(1);
    auto result = RunModal(dialog);
    GetAppLinks().SetDialogMode(0);
    return result;
}

AppAnswer FileRequest(int mode, const std::string& initial) {
    std::optional<std::string> chosen =
        RunDialog([&] { return GetAppLinks().FileDialog(mode, initial); });
    AppAnswer answer;
    answer.nResult = chosen ? 1 : 0;
    if (chosen) answer.strText = *chosen;
    return answer;
}

// Every box while the window exists is drawn in it, by the window thread; a box asked for
// from another thread waits for it there. The next way of showing it when the window is gone or
// closing, or headless without an input script (nobody could answer); a box shown that nobody
// can answer any more (a close, the input script's end) is not shown again elsewhere.
int WindowMessageBox(const std::string& text, const std::string& caption, int type) {
    if (!g_windowAlive.load() || !platform::video::IsWindowOpen()) return kMesBoxNotShown;
    if (platform::video::IsHeadless() && !TestHooksKeysScripted()) return kMesBoxNotShown;
    const MessageBoxRequest box{text, caption, type};
    const AppAnswer answer = SendAppRequest(WM_APP_MESSAGE_BOX, reinterpret_cast<intptr_t>(&box));
    if (!answer.bServed) return kMesBoxNotShown;
    return answer.nResult >= 0 ? static_cast<int>(answer.nResult) : kMesBoxUnanswered;
}

// A close for a failure the program cannot go on from shows its line (the guarded access's
// "err V[...]", say) before the window goes, so the game never just vanishes.
void ShowCloseError() {
    CloseErrorVoice voice = CloseErrorVoice::Game;
    const std::string text = TakeCloseErrorText(&voice);
    if (text.empty()) return;
    RunDialog([&] {
        ErrorBoxInVoice(text, voice);
        return 0;
    });
}

}  // namespace

bool MainWindowAlive() {
    return g_windowAlive.load();
}
void SetMainWindowAlive(bool alive) {
    g_windowAlive.store(alive);
    SetInWindowMesBoxHook(alive ? &WindowMessageBox : nullptr);
    // A script's key presses reach the window as a person's would (its Esc asks to quit); they
    // are taken in the poll that reads them, so the close comes in the very frame.
    SetScriptKeyPressHandler(alive ? ScriptKeyPressHandler(&MainWindowOnKeyDown) : nullptr);
}

void MainWindowOnActivate(bool active) {
    bAppActive.store(active ? 1 : 0);
}

void MainWindowOnKeyDown(int virtualKey) {
    if (virtualKey == vk::kEscape) RequestAppClose(CloseReason::User);
}

bool ConfirmQuit(bool english) {
    // The player asked to quit: a question nobody can be shown does not refuse it.
    const int answer =
        english ? MesBoxOr("Would you like to quit?\n", "End confirmation", MB_YESNO, IDYES)
                : MesBoxOr(SJ("終了しますか？\n"), SJ("終了確認"), MB_YESNO, IDYES);
    return answer == IDYES;
}

bool MainWindowClose(CloseReason reason) {
    // Only the user's own close is confirmed: a failure the program cannot go on from must
    // not be declined, or it would come back every frame.
    // After a Yes the workers stay held until they are stopped: no frame of the game runs
    // between the answer and the close (a stage fading out would otherwise reach the title).
    bool held = false;
    if (reason == CloseReason::User && !bFromTool.load() && bWindowed == 1 &&
        SceneManager.m_nKind.load() != SCENE_TITLE) {
        HoldWorkers();
        if (!ConfirmQuit(SystemSettings.nEnglish != 0)) {
            ReleaseWorkers();
            return false;
        }
        held = true;
    }
    SaveWindowPlacement();
    if (ModalLoopRunning()) {
        // The loop ends first; the play scene then closes again from the game thread.
        WriteGameLog("WM_CLOSE thPause.m_hThread");
        SetPlaySceneQuit();
        RequestModalLoopQuit();
        if (held) ReleaseWorkers();  // the loop must run to see the quit
        return false;
    }
    WriteGameLog(SJ("WM_CLOSE 成功！"));
    GetAppLinks().BgmStop();
    // Nothing waits on the window thread any more: pending requests are answered unserved.
    CloseAppRequests();
    thLoadStage.Exit();
    thPause.Exit();
    thRanking.Exit();
    WriteGameLog("thPause.Exit()");
    thGame.Exit();
    WriteGameLog("thGame.Exit()");
    if (held) ReleaseWorkers();
    ShowCloseError();
    // The window's end.
    WriteGameLog("WM_DESTROY");
    g_windowAlive.store(false);
    if (bFromTool.load()) GetAppLinks().NotifyTool(0, 1);
    return true;
}

AppAnswer MainWindowOnRequest(const AppRequest& request) {
    AppLinks& links = GetAppLinks();
    switch (request.nMessage) {
        case WM_APP_RANKING_NAME: {
            std::optional<std::string> name = RunDialog([&] { return links.RankingNameDialog(); });
            AppAnswer answer;
            answer.nResult = name ? 1 : 0;
            if (name) answer.strText = *name;
            return answer;
        }
        case WM_APP_OPEN_STAGE:
            return FileRequest(FILE_SELECT_STAGE, "");
        case WM_APP_OPEN_REPLAY:
            return FileRequest(FILE_SELECT_REPLAY, "");
        case WM_APP_SAVE_REPLAY: {
            const std::string name = links.ReplayFileName();
            if (name.empty()) return AppAnswer{};  // no current stage: nothing to save
            return FileRequest(FILE_SELECT_SAVE_REPLAY, name);
        }
        case WM_APP_MESSAGE_BOX: {
            const auto* box = reinterpret_cast<const MessageBoxRequest*>(request.wParam);
            AppAnswer answer;
            answer.nResult = RunModal([&] {
                return ShowMessageBoxInWindow(box->strText, box->strCaption, box->nType,
                                              SystemSettings.nEnglish != 0);
            });
            return answer;  // -1: nobody could answer in the window
        }
        case WM_APP_PLAY_SOUND: {
            const int count = links.SoundCount();
            int id = static_cast<int>(request.wParam);
            if (id < 0 || id >= count) {
                ReportGuardedAccessError('V', id, static_cast<size_t>(count < 0 ? 0 : count), 284);
                id = 0;
            }
            if (count > 0) links.PlaySound(id);
            return AppAnswer{};
        }
        case WM_APP_BGM:
            if (request.wParam >= 0 && request.wParam <= 4)
                links.PlayBgmRequest(static_cast<int>(request.wParam),
                                     static_cast<int>(request.lParam));
            return AppAnswer{};
        case WM_APP_RESTORE:
            links.RestoreDevice();
            return AppAnswer{};
        default:
            return AppAnswer{};
    }
}
