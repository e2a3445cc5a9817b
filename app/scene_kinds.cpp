#include "app/scene_kinds.h"

#include <array>
#include <atomic>
#include <vector>

#include "app/scene.h"

cPlayScene* pPlayScene = nullptr;

namespace {

// Kinds 0 title, 1 world map, 2 world-map menu, 3 challenge select, 4 play, 5 option. A kind
// is filled in here when its scene class is part of the program.
std::array<SceneCreator, 6> g_creators = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

std::atomic<int> g_playSceneFps{0};
std::atomic<int> g_playSceneQuit{0};

PlaySceneHooks g_defaultPlayHooks;
// Installed at start-up, read by the game thread.
std::atomic<PlaySceneHooks*> g_playHooks{&g_defaultPlayHooks};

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

void PlaySceneHooks::OnPlaySceneChanged(cScene*) {
    // Any object in the play slot that is not the play scene's own class (a test scene) leaves
    // pPlayScene null, so nothing reaches it as a play scene.
    pPlayScene = nullptr;
}

int PlaySceneHooks::PlaySceneStageFps() {
    return 60;
}

PlaySceneHooks* SetPlaySceneHooks(PlaySceneHooks* hooks) {
    PlaySceneHooks* previous = g_playHooks.exchange(hooks ? hooks : &g_defaultPlayHooks);
    return previous == &g_defaultPlayHooks ? nullptr : previous;
}

void OnPlaySceneChanged(cScene* scene) {
    g_playSceneQuit.store(0);
    g_playHooks.load()->OnPlaySceneChanged(scene);
}

void SetPlaySceneFps(int fps) {
    g_playSceneFps.store(fps);
}

int PlaySceneStageFps() {
    return g_playHooks.load()->PlaySceneStageFps();
}

void SetPlaySceneQuit() {
    g_playSceneQuit.store(1);
}

namespace {
std::atomic<int> g_modalDepth{0};
std::atomic<int> g_modalQuit{0};
// Each running loop's decide-key subject, innermost last; only the game thread runs loops.
// Never destroyed: a loop still running when the process ends leaves it without harm.
std::vector<const char*>& g_modalKeyWaits = *new std::vector<const char*>();
}  // namespace

void EnterModalLoop(const char* decideKeyFor) {
    g_modalKeyWaits.push_back(decideKeyFor);
    if (g_modalDepth.fetch_add(1) == 0) g_modalQuit.store(0);
}

void LeaveModalLoop() {
    if (!g_modalKeyWaits.empty()) g_modalKeyWaits.pop_back();
    if (g_modalDepth.fetch_sub(1) == 1) g_modalQuit.store(0);
}

const char* ModalLoopDecideKeyFor() {
    return g_modalKeyWaits.empty() ? nullptr : g_modalKeyWaits.back();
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
