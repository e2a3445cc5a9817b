#include "program/wiring.h"

#include "actors/flow_runner.h"
#include "actors/obj_graphic.h"
#include "app/dialog_name.h"
#include "app/frame_timing.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "app/window_message_box.h"
#include "audio/sound_load_hook.h"
#include "base/message_box.h"
#include "base/system_ini.h"
#include "data/stage/definition.h"
#include "data/user/option_data.h"
#include "engine/engine_flow_runner.h"
#include "frontend/challenge_scene.h"
#include "frontend/map_menu_scene.h"
#include "frontend/option_scene.h"
#include "frontend/title_scene.h"
#include "frontend/world_map_scene.h"
#include "play/play_scene.h"
#include "program/play_wiring.h"

namespace {

template <class Scene>
cScene* Create() {
    return new Scene;
}

// The scene classes by kind. A kind without one (null) is never created: the frame clears the
// screen in its place.
struct SceneClass {
    int kind;
    SceneCreator create;
};
constexpr SceneClass kSceneClasses[] = {
    {SCENE_TITLE, Create<cTitleScene>},     {SCENE_WORLDMAP, Create<cWorldMapScene>},
    {SCENE_MAPMENU, Create<cMapMenuScene>}, {SCENE_CHALLENGE, Create<cChallengeScene>},
    {SCENE_PLAY, CreatePlayScene},          {SCENE_OPTION, Create<cOptionScene>},
};
static_assert(sizeof kSceneClasses / sizeof kSceneClasses[0] == SCENE_KIND_COUNT);

}  // namespace

void InstallSceneClasses() {
    for (const SceneClass& scene : kSceneClasses) {
        if (scene.create) SetSceneCreator(scene.kind, scene.create);
    }
}

void InstallWiring() {
    // Characters reach the engine through the actors' flow runner.
    SetFlowRunner(&EngineFlows());
    // Block records draw their icons through the actors' sheet cells.
    SetBlockIconDrawer(&DrawBlockIcon);
    InstallSceneClasses();
    InstallPlayScene();
    // Reading the sound files at start-up does not count as a slow frame.
    SetSoundLoadHook([] { ElapsedTime(1); });
    // The name dialog of the option scene opens on the name kept in the options.
    SetRankingNameTargets({.optionFixedName = &OptionData.strFixedName, .playEntryName = nullptr});
    // A box while the game's window cannot draw it is the same box in a window of its own.
    SetDesktopMesBoxHook([](const std::string& text, const std::string& caption, int type) {
        return ShowMessageBoxOnDesktop(text, caption, type, SystemSettings.nEnglish != 0);
    });
}
