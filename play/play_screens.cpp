// The end screen (clear banner, result panel, ranking entry), the continue menu after a miss
// and the game-over screen: states of the play scene drawn over the frozen stage.
#include "app/app_globals.h"
#include "app/input.h"
#include "app/scene_fade.h"
#include "app/scene_manager.h"
#include "app/system_sound.h"
#include "app/text_window.h"
#include "base/cp932_text.h"
#include "base/guarded_access.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_sounds.h"
#include "data/system/system_tables.h"
#include "data/user/option_data.h"
#include "data/user/user_data.h"
#include "gfx/dd.h"
#include "gfx/dd_effects.h"
#include "gfx/font.h"
#include "gfx/menu_cursor.h"
#include "platform/input_devices.h"
#include "play/message_list.h"
#include "play/play_scene.h"
#include "play/ranking_panel.h"
#include "play/replay_save_key.h"
#include "play/stage_flags.h"

namespace {

constexpr int kVkF3 = 0x72;

// The end screen's counter runs up by 4 a frame; the banner slides in until 100 and the
// screen may finish from 200 on.
constexpr int kEndCounterStep = 4;
constexpr int kBannerSettled = 100;
constexpr int kEndReady = 200;
constexpr int kResultPanelX = 336;
constexpr int kResultPanelY = 224;

constexpr int kContinueCentreX = 320;
constexpr int kContinueY = 272;
constexpr int kContinueRows = 2;

bool ManualRegistration() {
    return OptionData.nRankMode == RANKREG_MANUAL_INPUT ||
           OptionData.nRankMode == RANKREG_MANUAL_FIXED;
}

bool AnyRank(const PlayRanking& r) {
    for (int32_t p : r.positions)
        if (p != -1) return true;
    return false;
}

}  // namespace

int cPlayScene::StateEnd() {
    const cStageData& stage = LoadedStage();
    const bool autoFinish = AutoFinish(stage);
    if (!autoFinish) {
        if (CheckPauseKey()) {
            m_nState = PLAY_PAUSE;
            m_nStep = 0;
            return 0;
        }
        CheckReplaySaveKey();
        if (ManualRegistration() && (platform::GetAsyncKeyState(kVkF3) & 0x8000)) RegisterRanking();
    }
    if (m_nStep == 0) {
        m_banners.nCounter = 0;
        m_nStep = 1;
    }
    cInput& pad = PadZero();
    pad.UpdateKeyRepeat();
    pad.UpdateKeyEdges(0);

    PlayRanking& r = Ranking();
    const bool ready = m_banners.nCounter >= kEndReady;
    bool finish = autoFinish && ready;
    if (!autoFinish && ready && (pad.m_nButton & kButtonDecide)) {
        if (r.bNewRecord != 0 && !ManualRegistration())
            RegisterRanking();
        else
            PlaySystemSound(SE_DECIDE);
        finish = true;
    }
    if (finish) {
        RequestNextScene(FinishStage());
        m_banners.nCounter = 0;
        m_nStep = 0;
        m_nState = PLAY_FADE_OUT;
        return 0;
    }

    if (!autoFinish && r.bRegistered == 0 && AnyRank(r) && ManualRegistration()) {
        Draw(0, 1, 0, 0);
        const std::string& hint = cVector::At(SystemData.SystemTexts, SYSTEXT_REGISTER_HINT);
        SysFont[1].Draw(&BackBuffer, 320 - 8 * CountChars(hint), 456, hint);
    } else {
        Draw(0, 1, 0, 1);
    }
    if (ShowClearBanner(stage)) {
        m_banners.nCounter += kEndCounterStep;
        DDSURFACEDATA* word = &FixedSurface[FS_WORD];
        if (m_banners.nCounter < kBannerSettled)
            DDBltStripShift(&BackBuffer, 256, 192, 128, 32, 4, kBannerSettled - m_banners.nCounter,
                            word, 0, 64, 1, 0);
        else
            DDBlt(&BackBuffer, 256, 192, 128, 32, word, 0, 64, 1);
    } else {
        m_banners.nCounter = kEndReady;
    }
    if (m_banners.nCounter >= kEndReady && SceneManager.m_bRanking != 0 && !autoFinish) {
        ResultPanel panel;
        panel.shown = ShownRankingGenres(stage, SceneManager.m_nGameType, bDirectStage != 0);
        for (size_t i = 0; i < panel.values.size(); ++i) {
            panel.values[i] = r.values[i];
            panel.positions[i] = r.positions[i];
        }
        DrawResultPanel(&BackBuffer, kResultPanelX, kResultPanelY, panel);
    }
    return 0;
}

int cPlayScene::StateContinue() {
    if (CheckReplaySaveKey()) return 0;
    MenuCursorLevel& cursor = *MenuCursor.Top();
    if (m_nStep == 0) {
        cursor.row = 0;
        m_nStep = 1;
    }
    cInput& pad = PadZero();
    pad.UpdateKeyRepeat();
    pad.UpdateKeyEdges(0);
    const int x =
        SystemData.GetTextWindowX(kContinueCentreX, SYSTEXT_CONTINUE_FIRST, kContinueRows, 1);
    MenuCursor.Move(pad.m_nDir, x, kContinueY, 0, 16, 1, kContinueRows);
    PlayCursorSound(pad.m_nDir, 2);
    // No cancel: the player either plays on or goes back to the map.
    if (pad.m_nButton & kButtonDecide) {
        PlaySystemSound(SE_DECIDE);
        m_control.bButtonHoldOff = 1;
        if (cursor.row == 0) {
            SetStage(1, 0);
            m_nState = PLAY_START;
            m_nStep = 0;
        } else {
            UserData.bMapRetreat = 1;
            RequestNextScene(SCENE_WORLDMAP);
            m_nStep = 0;
            m_nState = PLAY_FADE_OUT;
        }
        return 0;
    }
    Draw(0, 1, 0, 1);
    DrawTextWindow(&BackBuffer, x, kContinueY, SYSTEXT_CONTINUE_FIRST, kContinueRows, 1);
    DrawPointer(cursor.x, cursor.y);
    return 0;
}

int cPlayScene::StateGameOver() {
    if (CheckPauseKey()) {
        m_nState = PLAY_PAUSE;
        m_nStep = 0;
        return 0;
    }
    if (CheckReplaySaveKey()) return 0;
    // A held decide is enough: the game over needs no fresh press.
    if (PadZero().m_nButton & kButtonDecide) {
        PlaySystemSound(SE_DECIDE);
        RequestNextScene(SCENE_TITLE);
        m_nState = PLAY_FADE_OUT;
        return 0;
    }
    Draw(0, 1, 0, 1);
    if (ShowGameOverBanner(LoadedStage()))
        DDBlt(&BackBuffer, 248, 224, 144, 32, &FixedSurface[FS_WORD], 0, 96, 1);
    return 0;
}
