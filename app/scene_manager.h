#pragma once
// The scene manager: one object per scene kind, created on demand and deleted when another
// kind becomes current; the frame around the current scene; values the scenes share.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "app/scene.h"
#include "data/system/system_tables.h"

class cInput;

enum SceneKind : int32_t {
    SCENE_TITLE = 0,
    SCENE_WORLDMAP = 1,
    SCENE_MAPMENU = 2,
    SCENE_CHALLENGE = 3,
    SCENE_PLAY = 4,
    SCENE_OPTION = 5,
    SCENE_KIND_COUNT = 6,
};

class cSceneManager {
public:
    cSceneManager() = default;
    cSceneManager(const cSceneManager&) = delete;
    cSceneManager& operator=(const cSceneManager&) = delete;
    ~cSceneManager();

    // One frame; false only when lost surfaces cannot be restored.
    bool RunFrame();
    // Deletes the objects of every other kind (unless the keep flag is set) and creates the
    // object of `kind` when it does not exist.
    void SwitchScene(int kind);
    void DeleteScenes();

    void WaitFrame();
    void PresentFrame();
    bool RestoreLostSurfaces();
    void PollInput(std::vector<cInput>& inputs);
    void RequestSceneBgm(int bgm, uint8_t loop, int slot);

    // The object of a kind, null when it does not exist (or the kind is out of range).
    cScene* Scene(int kind) const;
    bool PlaySceneExists() const { return m_pPlay != nullptr; }

    // Scene objects, in the manager's order (kinds 4 and 5 swapped).
    cScene* m_pTitle = nullptr;
    cScene* m_pWorldMap = nullptr;
    cScene* m_pMapMenu = nullptr;
    cScene* m_pChallenge = nullptr;
    cScene* m_pOption = nullptr;
    cScene* m_pPlay = nullptr;

    // Read by the window thread's close path while the game thread changes it.
    std::atomic<int32_t> m_nKind{SCENE_TITLE};
    int32_t m_nNextKind = SCENE_TITLE;
    int32_t m_nPrevKind = SCENE_TITLE;
    int32_t m_nTitleChoice = TITLE_NEWGAME;
    int32_t m_nGameType = GAMETYPE_STORY;
    int32_t m_nChallengePage = 0;
    int32_t m_nChallengeRow = 0;
    int32_t m_bRanking = 0;
    // While set, a scene change keeps the objects of the other kinds.
    int32_t m_bKeepScenes = 0;
    int32_t m_nFps = 60;
    int32_t m_nFadeStep = 10;
    int32_t m_nLastBgm = 0;
    uint8_t m_bLastBgmLoop = 0;
    // The "ShowFps" setting, taken by start-up.
    int32_t m_nShowFps = 0;

    // Frame-rate display: ring of 16 frame times and their average.
    std::array<uint32_t, 16> m_anFrameTimes{};
    int32_t m_nFrameTimeIndex = 0;
    uint32_t m_nFrameTimeAverage = 0;

private:
    cScene*& Slot(int kind);
};

extern cSceneManager SceneManager;
