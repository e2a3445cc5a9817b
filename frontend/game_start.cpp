#include "frontend/game_start.h"

#include "app/scene_manager.h"
#include "base/guarded_access.h"
#include "data/system/system_data.h"
#include "data/user/user_data.h"
#include "data/worldmap/world_map.h"

void SetTypeLives(cUserData& data, int32_t type) {
    if (cVector::At(SystemData.UnlimitedByType, type) != 0) {
        data.nStartLives = UNLIMITED_LIVES;
        data.nLives = UNLIMITED_LIVES;
    } else {
        data.nStartLives = cVector::At(SystemData.LivesByType, type);
        data.nLives = data.nStartLives - 1;
    }
}

void ResetGameProgress(cUserData& data) {
    data.Reset();
    data.nMapX = WorldMap.nStartX;
    data.nMapY = WorldMap.nStartY;
    data.bAutoSave = 0;
    SetTypeLives(data, GAMETYPE_STORY);
}

void ResetChallengeProgress(cUserData& data) {
    data.Reset();
    // One default result per challenge stage of the project.
    data.Normalize(ProjectUserDataLimits());
}

void SetGameType(int32_t type) {
    SceneManager.m_nGameType = type;
    SceneManager.m_bRanking = cVector::At(SystemData.RankRules, type).bRanking;
}
