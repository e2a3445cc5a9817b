// The per-run state of the first entry into the play scene and the life it takes.
#include "app/app_globals.h"
#include "app/scene_manager.h"
#include "data/stage/replay.h"
#include "data/system/system_tables.h"
#include "data/user/ranking_file.h"
#include "data/user/ranking_set.h"
#include "data/user/user_data.h"
#include "play/play_scene.h"

namespace {}  // namespace

void cPlayScene::ResetStageState() {
    const bool replay = SceneManager.m_nTitleChoice == TITLE_REPLAY;
    UserData.nLives = UserData.nStartLives;
    UserData.nStageScore = 0;
    UserData.nTotalScore = 0;
    UserData.nTotalTimeLeft = 0;
    UserData.nTotalClearTime = 0;
    UserData.nTotalHPLeft = 0;
    UserData.nTotalSPLeft = 0;
    UserData.bNextPos = 0;
    m_axisX.dPos = 0;
    m_axisY.dPos = 0;
    m_nStep = 0;
    m_banners = {};
    m_control.bButtonHoldOff = 0;
    m_timers.nTimeLeft = 0;
    if (!replay) {
        ReplayBuffer(0).Reset();
        ReplayBuffer(1).Reset();
    }
    if (bDirectStage) UserData.nStageNumber = 1;
    // The stage's own rankings, read afresh: an entry at the end screen goes into them, never
    // into the set some other stage left behind (a free-play stage has no preview to read it).
    if (SceneManager.m_bRanking != 0)
        LoadRanking(RankingSet, SceneManager.m_nGameType, UserData.strRankName);
}

int cPlayScene::ConsumeLife() {
    if (bDirectStage) return 1;
    if (UserData.nLives >= UNLIMITED_LIVES) return 1;
    if (UserData.nLives <= 0) return 0;
    --UserData.nLives;
    return 1;
}
