#include "program/front_end_wiring.h"

#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "frontend/challenge_scene.h"
#include "frontend/map_menu_scene.h"
#include "frontend/option_scene.h"
#include "frontend/title_scene.h"
#include "frontend/world_map_scene.h"

void InstallFrontEndScenes() {
    SetSceneCreator(SCENE_TITLE, []() -> cScene* { return new cTitleScene; });
    SetSceneCreator(SCENE_WORLDMAP, []() -> cScene* { return new cWorldMapScene; });
    SetSceneCreator(SCENE_MAPMENU, []() -> cScene* { return new cMapMenuScene; });
    SetSceneCreator(SCENE_CHALLENGE, []() -> cScene* { return new cChallengeScene; });
    SetSceneCreator(SCENE_OPTION, []() -> cScene* { return new cOptionScene; });
}
