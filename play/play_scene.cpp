#include "play/play_scene.h"

#include <new>
#include <string>

#include "actors/chara.h"
#include "actors/chara_draw_work.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "app/app_globals.h"
#include "app/frame_trace.h"
#include "app/input.h"
#include "app/scene_fade.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "base/box_path.h"
#include "base/close_request.h"
#include "base/format_string.h"
#include "base/game_language.h"
#include "base/report_log.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "engine/trigger.h"
#include "gfx/dd.h"
#include "platform/text_encoding.h"
#include "play/effect_obj.h"
#include "play/message_list.h"
#include "play/picture_obj.h"
#include "play/play_draw_surfaces.h"
#include "play/play_host.h"
#include "play/stage_flags.h"
#include "play/stage_start.h"

cPlayScene::cPlayScene() {
    m_previousWorld = SetActorWorld(this);
    m_host = std::make_unique<PlayEngineHost>(*this);
    m_previousHost = SetEngineHost(m_host.get());
    m_trace = std::make_unique<TraceFields>([this](state::Visitor& v) { WalkTrace(v); });
    m_surfaces = std::make_unique<PlaySurfaces>();
    m_previousSurfaces = SetActorSurfaces(m_surfaces.get());
}

cPlayScene::~cPlayScene() {
    m_trace.reset();
    // The stores go first, while this scene still answers their characters' unlinking.
    ClearStores();
    m_effects.Clear();
    ClearPictures();
    DDSetVirtualBackBuffer(0);
    SetActorSurfaces(m_previousSurfaces);
    m_surfaces.reset();
    ReleasePlayFixedSurfaces();
    // The characters' work surfaces can be large (a giant character scaled up): free them with
    // the stage rather than keep them for the menus.
    ReleaseCharaWorkSurfaces();
    SetEngineHost(m_previousHost);
    SetActorWorld(m_previousWorld);
}

void cPlayScene::ClearStores() {
    m_attacks.Clear();
    m_items.Clear();
    m_charas.Clear();
    m_heroes.Clear();
}

namespace {

// A stage's characters and flows are made by its files: one that asks for more memory than
// there is ends the program with a line naming it, never by an abort.
void ReportStageOutOfMemory() {
    const std::string stage = BoxPath(LoadedStage().strPath);
    const std::string why =
        StringPrintf(InGameLanguage({"ステージ %s の実行中にメモリが不足しました！",
                                     "There is not enough memory to play the stage %s."})
                         .c_str(),
                     stage.c_str());
    WriteReport("%s", why.c_str());
    RequestAppCloseForError(why, CloseErrorVoice::Player);
}

}  // namespace

int cPlayScene::Tick() {
    if (!BeginTick()) return 0;
    try {
        switch (m_nState) {
            case PLAY_FADE_IN:
                return FadeIn();
            case PLAY_START:
                return StateStart();
            case PLAY_PLAY:
                return StatePlay();
            case PLAY_PAUSE:
                return StatePause();
            case PLAY_END:
                return StateEnd();
            case PLAY_CONTINUE:
                return StateContinue();
            case PLAY_GAME_OVER:
                return StateGameOver();
            case PLAY_FADE_OUT:
                return FadeOut();
            default:
                return 0;
        }
    } catch (const std::bad_alloc&) {
        ReportStageOutOfMemory();
        return 0;
    }
}

void cPlayScene::Init() {
    if (SceneManager.m_nPrevKind != SCENE_PLAY) {
        if (!LoadStageGraphics(true)) throw "stage graphics failed";
        ResetStageState();
        ConsumeLife();
        if (!SetStage(0, 1)) throw "stage set-up failed";
    } else {
        if (!LoadStageGraphics(false)) throw "stage backgrounds failed";
        if (!SetStage(1, 1)) throw "stage set-up failed";
    }
    m_nStep = 0;
}

int cPlayScene::FadeIn() {
    Draw(0, 1, 0, 1);
    if (SceneFadeInStep()) {
        m_nState = PLAY_START;
        m_nStep = 0;
    }
    return 0;
}

int cPlayScene::StateStart() {
    Draw(0, 1, 0, 1);
    if (m_bEndedAtSetUp) {
        m_bEndedAtSetUp = false;
        m_banners.nCounter = 0;
        m_nState = PLAY_END;
        m_nStep = 0;
        return 0;
    }
    if (const StartBanner banner = DueStartBanner(); banner != StartBanner::None) {
        DrawStartBanner(banner);
        return 0;
    }
    if (cHero* hero = HeroObject()) hero->anime.SetPattern(StillPattern(hero->mv.bNoGravity), 1);
    m_banners.nCounter = 0;
    m_nState = PLAY_PLAY;
    m_nStep = 0;
    return 0;
}

int cPlayScene::FadeOut() {
    if (!SceneFadeOutStep()) return 0;
    const bool again =
        bDirectStage || (SceneManager.m_nTitleChoice == TITLE_FREE && UserData.bMultiPart == 0);
    if (again) {
        UserData.bMultiPart = 0;
        const std::string path = LoadedStage().strPath;
        // A stage file gone meanwhile ends this stage's replays, not the program.
        if (!StartStageFile(path, false))
            WriteGameLogF("the stage %s could not be loaded again", path.c_str());
    }
    SceneManager.m_nFps = 60;
    FinishSceneFadeOut(SCENE_PLAY);
    m_nState = -1;
    return 0;
}

int cPlayScene::FramesPerSecond() const {
    return LoadedStage().nFps > 0 ? LoadedStage().nFps : 60;
}

cHero* cPlayScene::HeroObject() {
    return static_cast<cHero*>(m_heroes.At(0));
}

cScene* CreatePlayScene() {
    return new cPlayScene;
}

cPlayScene* PlaySceneOfScene(cScene* scene) {
    return dynamic_cast<cPlayScene*>(scene);
}

int PlaySceneFps() {
    return pPlayScene ? SceneManager.m_nFps : 60;
}
