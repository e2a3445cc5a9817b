#include "program/wiring.h"

#include "app/requests.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "program/window_proc.h"

namespace {

// The scene classes the program has, by kind. A kind missing here has no scene yet: the frame
// clears the screen in its place. The play scene, once here, also installs its PlaySceneHooks
// and the block hooks (SetBlockCondEvaluator, SetBlockIconDrawer) from this file.
struct SceneClass {
    int kind;
    SceneCreator create;
};
constexpr SceneClass kSceneClasses[] = {
    {SCENE_TITLE, nullptr},     {SCENE_WORLDMAP, nullptr}, {SCENE_MAPMENU, nullptr},
    {SCENE_CHALLENGE, nullptr}, {SCENE_PLAY, nullptr},     {SCENE_OPTION, nullptr},
};
static_assert(sizeof kSceneClasses / sizeof kSceneClasses[0] == SCENE_KIND_COUNT);

}  // namespace

void InstallWiring() {
    for (const SceneClass& scene : kSceneClasses) {
        if (scene.create && !GetSceneCreator(scene.kind)) SetSceneCreator(scene.kind, scene.create);
    }
    SetAppRequestHandler(MainWindowOnRequest);
}

void RemoveWiring() {
    SetAppRequestHandler(nullptr);
}
