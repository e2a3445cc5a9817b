// The input of a play frame, taken once and reused by every logic step: the live pad of input
// object 0 after the hero's locks and the hold-off, recorded into replay buffer A, or the next
// frame of the replay being played back. The logic reads its keys from this pad only, through the
// stage's Pad().
#include "actors/hero.h"
#include "app/app_globals.h"
#include "app/input.h"
#include "app/scene_manager.h"
#include "data/stage/replay.h"
#include "data/system/behaviour_switches.h"
#include "data/user/user_data.h"
#include "play/play_scene.h"

const cInput& cPlayScene::Pad() {
    return PadZero();
}

bool cPlayScene::TakeLiveInput() {
    cInput& pad = PadZero();
    if (const cHero* hero = HeroObject()) {
        if (hero->hs.bDirLockReq) pad.ResetDirection();
        if (hero->hs.bButtonLockReq) pad.ClearButtons();
    }
    // The button that closed a menu or a wait stays out of the game until every button was
    // let go once.
    if (pad.m_nButton == 0)
        m_control.bButtonHoldOff = 0;
    else if (m_control.bButtonHoldOff)
        pad.ClearButtons();
    pad.PushKeyHistory();
    pad.RecordKeyEvents();
    if (RecordReplay()) ReplayBuffer(0).AddInput(pad.m_nDir, pad.m_nButton);
    return true;
}

bool cPlayScene::TakePlaybackInput() {
    cInput& pad = PadZero();
    pad.ResetDirection();
    pad.ClearButtons();
    int16_t dir = 0, buttons = 0;
    if (ReplayBuffer(0).GetInput(dir, buttons) != 0) {
        // The log is used up: the same attempt plays again from the stage's start.
        UserData.RestoreVariables(1, SceneManager.m_nGameType, bDirectStage != 0);
        SetStage(1, 1);
        m_nState = PLAY_START;
        m_nStep = 0;
        return false;
    }
    pad.m_nDir = dir;
    pad.m_nButton = buttons;
    pad.m_nDirNumber = GetKeyDirection(dir);
    pad.PushKeyHistory();
    pad.RecordKeyEvents();
    return true;
}
