// The pause menu over the frozen stage: quit, resume, retry and back to the map, each offered
// as the game type and the project's settings allow. The menu is a state of the play scene;
// the game does not run while it shows.
#include "app/app_globals.h"
#include "app/input.h"
#include "app/menu_commands.h"
#include "app/scene_fade.h"
#include "app/scene_manager.h"
#include "app/system_sound.h"
#include "base/close_request.h"
#include "base/guarded_access.h"
#include "data/system/behaviour_switches.h"
#include "data/system/system_data.h"
#include "data/system/system_sounds.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "gfx/dd.h"
#include "gfx/menu_cmd.h"
#include "gfx/menu_cursor.h"
#include "platform/input_devices.h"
#include "play/play_scene.h"
#include "play/replay_save_key.h"

namespace {

constexpr int kVkSpace = 0x20;

constexpr int kMenuCentreX = 320;
constexpr int kMenuY = 272;

enum PauseEntry : int { PAUSE_QUIT = 0, PAUSE_RESUME = 1, PAUSE_RETRY = 2, PAUSE_TO_MAP = 3 };
constexpr int kPauseEntries = 4;

bool Flag(const std::vector<int32_t>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() &&
           list[static_cast<size_t>(index)] != 0;
}

bool ChallengeCleared(int32_t stageIndex) {
    const auto& results = UserData.ChallengeResults;
    const int32_t i = stageIndex - 1;
    return i >= 0 && static_cast<size_t>(i) < results.size() &&
           results[static_cast<size_t>(i)].bCleared != 0;
}

}  // namespace

int cPlayScene::CheckPauseKey() {
    if (!PauseAllowed() || !(platform::GetAsyncKeyState(kVkSpace) & 0x8000)) return 0;
    PlaySystemSound(SE_MENU);
    m_control.nSavedState = m_nState;
    m_control.nSavedStep = m_nStep;
    return 1;
}

void cPlayScene::BuildPauseMenu() {
    m_pauseMenu.assign(kPauseEntries, cCmd{});
    for (int i = 0; i < kPauseEntries; ++i) {
        cCmd& entry = m_pauseMenu[static_cast<size_t>(i)];
        entry.bEnabled = 1;
        entry.strCaption = cVector::At(SystemData.SystemTexts, SYSTEXT_PAUSE_FIRST + i);
    }
    cCmd& retry = m_pauseMenu[PAUSE_RETRY];
    cCmd& toMap = m_pauseMenu[PAUSE_TO_MAP];
    switch (SceneManager.m_nGameType) {
        case GAMETYPE_STORY: {
            // A stage of the story may be retried or left only once it has been cleared.
            const bool cleared = Flag(UserData.ClearFlags, UserData.nStageIndex);
            retry.bEnabled = RetryInStory() && cleared;
            toMap.bEnabled = BackToMapInStory() && cleared;
            break;
        }
        case GAMETYPE_CHALLENGE:
            retry.bEnabled = RetryInChallenge() && ChallengeCleared(UserData.nStageIndex);
            toMap.bEnabled = 0;
            break;
        default:
            toMap.bEnabled = 0;
            break;
    }
}

void cPlayScene::ReturnFromPause() {
    m_control.bButtonHoldOff = 1;
    m_nState = m_control.nSavedState;
    m_nStep = m_control.nSavedStep;
}

void cPlayScene::DrawPointer(int x, int y) {
    DDBlt(&BackBuffer, x, y, 16, 16, &FixedSurface[FS_ACCESSORY], 64, 0, 1);
}

int cPlayScene::StatePause() {
    if (CheckReplaySaveKey()) return 0;
    BuildPauseMenu();
    MenuCursorLevel& cursor = *MenuCursor.Top();
    if (m_nStep == 0) {
        // The menu opens on "resume", so a stray decide goes back to the game.
        cursor.row = PAUSE_RESUME;
        m_nStep = 1;
    }
    cInput& pad = PadZero();
    pad.UpdateKeyRepeat();
    pad.UpdateKeyEdges(0);
    const int x = GetCmdWindowX(kMenuCentreX, m_pauseMenu);
    MenuCursor.Move(pad.m_nDir, x, kMenuY, 0, kCmdRowHeight, 1, CountEnabledCmds(m_pauseMenu));
    PlayCursorSound(pad.m_nDir, 2);

    if (pad.m_nButton & kButtonDecide) {
        PlaySystemSound(SE_DECIDE);
        const int32_t gameType = SceneManager.m_nGameType;
        switch (GetCmdNum(cursor.row, m_pauseMenu)) {
            case PAUSE_QUIT:
                m_nState = PLAY_FADE_OUT;
                // A game started on one stage has nothing to go back to: it ends.
                if (bDirectStage) {
                    RequestAppClose(CloseReason::User);
                } else {
                    RequestNextScene(SCENE_TITLE);
                    m_nStep = 0;
                }
                break;
            case PAUSE_RESUME:
                ReturnFromPause();
                break;
            case PAUSE_RETRY:
                m_control.bButtonHoldOff = 1;
                UserData.RestoreVariables(1, gameType, bDirectStage != 0);
                SetStage(1, 0);
                m_nState = PLAY_START;
                m_nStep = 0;
                break;
            case PAUSE_TO_MAP:
                m_control.bButtonHoldOff = 1;
                UserData.RestoreVariables(0, gameType, bDirectStage != 0);
                UserData.bMapRetreat = 1;
                RequestNextScene(SCENE_WORLDMAP);
                m_nStep = 0;
                m_nState = PLAY_FADE_OUT;
                break;
            default:
                break;
        }
        return 0;
    }
    if (pad.m_nButton & kButtonCancel) {
        PlaySystemSound(SE_CANCEL);
        ReturnFromPause();
        return 0;
    }
    Draw(0, 1, 0, 1);
    DrawCmdWindow(&BackBuffer, x, kMenuY, m_pauseMenu);
    DrawPointer(cursor.x, cursor.y);
    return 0;
}
