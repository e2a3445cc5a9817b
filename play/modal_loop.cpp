#include "play/modal_loop.h"

#include <vector>

#include "app/frame_rest.h"
#include "app/input.h"
#include "app/ranking_draw.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "base/worker_thread.h"
#include "data/system/system_data.h"
#include "data/system/system_sounds.h"
#include "data/user/ranking_set.h"
#include "data/user/user_data.h"
#include "gfx/dd.h"
#include "play/message_list.h"
#include "play/play_scene.h"
#include "play/replay_save_key.h"

namespace {

constexpr int kGenreButton = kButtonFourth;
constexpr int kViewerRankingX = 184;
constexpr int kViewerRankingY = 64;

bool Pressed(const cInput& in, int bit) {
    return (in.m_nButton & bit) != 0 && (in.GetPastInput(1, 1) & bit) == 0;
}

// The frame's own steps before anything is read: pacing, lost surfaces, input.
void BeginPass(std::vector<cInput>& inputs) {
    SceneManager.WaitFrame();
    if (!SceneManager.RestoreLostSurfaces()) RequestAppClose(CloseReason::InternalError);
    SceneManager.PollInput(inputs);
}

}  // namespace

ModalLoopScope::ModalLoopScope(const char* decideKeyFor) {
    EnterModalLoop(decideKeyFor);
}

ModalLoopScope::~ModalLoopScope() {
    LeaveModalLoop();
    // A close ended the loop: the window's close path left the rest of the close to it. Asked
    // again here, once the last loop is left, it goes on at once, whatever the scene does next
    // (the ranking list returns to the end screen, which would leave the stage).
    if (!ModalLoopRunning() && PlaySceneQuitRequested()) RequestAppClose();
}

bool ModalLoopScope::KeepGoing() const {
    return !ModalLoopQuitRequested() && !PlaySceneQuitRequested() && !cThread::QuitRequested();
}

void cPlayScene::DrawModalFrame() {
    Draw(0, 1, 0, 1);
}

int cPlayScene::WaitLoop() {
    if (m_control.bQuit != 0 || PlaySceneQuitRequested()) return 0;
    // The loop reads its own copy of the pads: the game's input and its key histories are
    // exactly as they were when the game goes on.
    std::vector<cInput> inputs = InputDevices;
    if (inputs.empty()) inputs.resize(1);
    cInput& pad = inputs[0];
    pad.ClearHistory();
    pad.ResetKeyEvents();
    pad.ResetDirection();
    pad.ClearButtons();
    cShowTime& t = m_showTime;
    const char* keyFor = nullptr;
    if (t.bWaitKey != 0) keyFor = t.nSoundMode == kShowTimeMessage ? "a message" : "a picture";
    ModalLoopScope scope(keyFor);
    while (scope.KeepGoing()) {
        if (RestWhileInactive()) continue;
        cThread::FrameScope frame;
        BeginPass(inputs);
        pad.PushKeyHistory();
        pad.UpdateKeyEdges(0);
        if (CheckReplaySaveKey()) continue;
        if (t.nKeyLock > 0) {
            --t.nKeyLock;
        } else if (t.bWaitKey != 0) {
            if (Pressed(pad, kButtonDecide)) {
                PlaySystemSound(t.nSoundMode == kShowTimeMessage ? SE_MESSAGE_CLOSED : SE_DECIDE);
                m_control.bButtonHoldOff = 1;
                break;
            }
        } else if (--t.nFrames < 0) {
            break;
        }
        m_control.nWaitFrames = t.nFrames;
        DrawModalFrame();
        SceneManager.PresentFrame();
    }
    // A close during the wait: the game leaves at its next frame.
    if (PlaySceneQuitRequested()) m_control.bQuit = 1;
    return 1;
}

int cPlayScene::RankingLoop() {
    const int32_t type = SceneManager.m_nGameType;
    UserData.StepRankingGenre(type, 0);
    ModalLoopScope scope("the ranking list");
    while (scope.KeepGoing()) {
        if (RestWhileInactive()) continue;
        cThread::FrameScope frame;
        BeginPass(InputDevices);
        cInput& pad = InputDevices[0];
        pad.UpdateKeyEdges(0);
        pad.UpdateKeyRepeat();
        if ((pad.m_nButton & kButtonDecide) != 0) {
            PlaySystemSound(SE_DECIDE);
            break;
        }
        if ((pad.m_nButton & kGenreButton) != 0 && SystemData.CountRankingGenres(type) >= 2) {
            PlaySystemSound(SE_PAGE);
            UserData.StepRankingGenre(type, 1);
        }
        DrawModalFrame();
        const int genre = UserData.nGenre >= 0 && UserData.nGenre < 5 ? UserData.nGenre : 0;
        DrawRankingTable(RankingSet, genre, &BackBuffer, kViewerRankingX, kViewerRankingY,
                         Ranking().positions[genre]);
        SceneManager.PresentFrame();
    }
    if (PlaySceneQuitRequested()) m_control.bQuit = 1;
    return 1;
}
