// What the drawing keeps across frames, made and reset with the scene and the stage: the
// stage graphics, the sight mask, effects, pictures, the screen effect and the tint; and the
// end of the hero's death animation, which the draw pass sees first.
#include "actors/hero.h"
#include "app/app_globals.h"
#include "app/scene_manager.h"
#include "data/stage/stage_loader.h"
#include "data/system/behaviour_switches.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "gfx/dd.h"
#include "play/effect_obj.h"
#include "play/picture_obj.h"
#include "play/play_draw_surfaces.h"
#include "play/play_scene.h"
#include "play/stage_flags.h"

bool cPlayScene::LoadStageGraphics(bool firstEntry) {
    // Without a drawing layer (tests of the logic) there is nothing to load into.
    if (!bDDInitialized) return true;
    SelectObjectSurfaces();
    PlaySurfaces::PrefetchPictures(!firstEntry);
    if (!firstEntry) return LoadStageBackgroundSurfaces();
    if (!LoadPlayFixedSurfaces()) return false;
    PlaySurfaces::PrepareShotSheets();
    m_surfaces->LoadCharaBitmaps();
    m_surfaces->LoadSwords();
    m_surfaces->LoadEffects();
    // What was made ahead and not taken (the stage's set changed since) goes now.
    DDDropSurfacesMadeAhead();
    return true;
}

void cPlayScene::ResetDrawState() {
    m_effects.Clear();
    ClearPictures();
    m_scrEffect.Clear();
    m_tint = {};
    DDSetVirtualBackBuffer(0);
    for (cEdBackground& b : LoadedStage().backgrounds) {
        b.dAutoOffsetX = 0;
        b.dAutoOffsetY = 0;
    }
    // Without a drawing layer (tests of the logic) there is no mask to make.
    if (bDDInitialized)
        BuildSightMask(&FixedSurface[FS_SIGHT_MASK], &FixedSurface[FS_SIGHT_PATTERN]);
}

void cPlayScene::FinishHeroMiss() {
    const bool replay = SceneManager.m_nTitleChoice == TITLE_REPLAY;
    const int32_t gameType = SceneManager.m_nGameType;
    if (replay) {
        UserData.RestoreVariables(1, gameType, bDirectStage != 0);
        SetStage(1, 1);
        m_nState = PLAY_START;
        m_nStep = 0;
        return;
    }
    if (!ConsumeLife()) {
        m_nState = PLAY_GAME_OVER;
        m_nStep = 0;
        return;
    }
    // A stage that carries the hero's status drops the groups its data names on a miss.
    if (CarryHeroStatus(LoadedStage())) UserData.ClearCarriedGroups();
    UserData.RestoreVariables(0, gameType, bDirectStage != 0);
    if (gameType == GAMETYPE_STORY && ContinueInStory()) {
        m_nStep = 0;
        m_nState = PLAY_CONTINUE;
        return;
    }
    SetStage(1, 0);
    m_nState = PLAY_START;
    m_nStep = 0;
}
