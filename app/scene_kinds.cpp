#include "app/scene_kinds.h"

#include <array>
#include <atomic>

#include "app/scene.h"

cPlayScene* pPlayScene = nullptr;

namespace {

// Kinds 0 title, 1 world map, 2 world-map menu, 3 challenge select, 4 play, 5 option. A kind
// is filled in here when its scene class is part of the program.
std::array<SceneCreator, 6> g_creators = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

std::atomic<int> g_playSceneFps{0};
std::atomic<int> g_playSceneQuit{0};
PlaySceneOf g_sceneOf = nullptr;
PlaySceneFpsOf g_fpsOf = nullptr;

}  // namespace

SceneCreator GetSceneCreator(int kind) {
    if (kind < 0 || kind >= static_cast<int>(g_creators.size())) return nullptr;
    return g_creators[kind];
}

SceneCreator SetSceneCreator(int kind, SceneCreator creator) {
    if (kind < 0 || kind >= static_cast<int>(g_creators.size())) return nullptr;
    SceneCreator previous = g_creators[kind];
    g_creators[kind] = creator;
    return previous;
}

void OnPlaySceneChanged(cScene* scene) {
    // Only the play scene's own class may stand behind pPlayScene; any other object in the
    // play slot (a test scene) leaves it null, so nothing reaches it as a play scene.
    pPlayScene = g_sceneOf && scene ? g_sceneOf(scene) : nullptr;
    g_playSceneQuit.store(0);
}

void SetPlaySceneFps(int fps) {
    g_playSceneFps.store(fps);
}

int PlaySceneStageFps() {
    return g_fpsOf && pPlayScene ? g_fpsOf() : 60;
}

void SetPlaySceneHooks(PlaySceneOf sceneOf, PlaySceneFpsOf fpsOf) {
    g_sceneOf = sceneOf;
    g_fpsOf = fpsOf;
}

void SetPlaySceneQuit() {
    g_playSceneQuit.store(1);
}

namespace {
std::atomic<int> g_modalDepth{0};
std::atomic<int> g_modalQuit{0};
}  // namespace

void EnterModalLoop() {
    if (g_modalDepth.fetch_add(1) == 0) g_modalQuit.store(0);
}

void LeaveModalLoop() {
    if (g_modalDepth.fetch_sub(1) == 1) g_modalQuit.store(0);
}

bool ModalLoopRunning() {
    return g_modalDepth.load() > 0;
}

int ModalLoopDepth() {
    return g_modalDepth.load();
}

void RequestModalLoopQuit() {
    g_modalQuit.store(1);
}

bool ModalLoopQuitRequested() {
    return g_modalQuit.load() != 0;
}

bool PlaySceneQuitRequested() {
    return g_playSceneQuit.load() != 0;
}
