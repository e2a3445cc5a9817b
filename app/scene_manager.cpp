#include "app/scene_manager.h"

#include <cstdio>

#include "app/frame_backend.h"
#include "app/input.h"
#include "app/key_config.h"
#include "app/load_error_report.h"
#include "app/requests.h"
#include "app/scene_kinds.h"
#include "app/test_hooks.h"
#include "base/guarded_access.h"
#include "base/message_box.h"
#include "base/work_ahead.h"

cSceneManager SceneManager;

cSceneManager::~cSceneManager() {
    DeleteScenes();
}

cScene*& cSceneManager::Slot(int kind) {
    switch (kind) {
        case SCENE_TITLE:
            return m_pTitle;
        case SCENE_WORLDMAP:
            return m_pWorldMap;
        case SCENE_MAPMENU:
            return m_pMapMenu;
        case SCENE_CHALLENGE:
            return m_pChallenge;
        case SCENE_PLAY:
            return m_pPlay;
        default:
            return m_pOption;
    }
}

cScene* cSceneManager::Scene(int kind) const {
    if (kind < 0 || kind >= SCENE_KIND_COUNT) return nullptr;
    return const_cast<cSceneManager*>(this)->Slot(kind);
}

void cSceneManager::SwitchScene(int kind) {
    if (!m_bKeepScenes) {
        static constexpr int kDeleteOrder[] = {SCENE_TITLE,     SCENE_MAPMENU, SCENE_WORLDMAP,
                                               SCENE_CHALLENGE, SCENE_PLAY,    SCENE_OPTION};
        for (int other : kDeleteOrder) {
            if (other == kind) continue;
            cScene*& slot = Slot(other);
            if (!slot) continue;
            delete slot;
            slot = nullptr;
            if (other == SCENE_PLAY) OnPlaySceneChanged(nullptr);
        }
    }
    if (kind < 0 || kind >= SCENE_KIND_COUNT) return;
    cScene*& slot = Slot(kind);
    if (slot) return;
    SceneCreator create = GetSceneCreator(kind);
    if (!create) return;
    cScene* created = nullptr;
    if (!RunSceneGuarded([&] { created = create(); })) return;
    slot = created;
    if (kind == SCENE_PLAY) OnPlaySceneChanged(created);
}

void cSceneManager::DeleteScenes() {
    cScene** slots[] = {&m_pTitle, &m_pWorldMap, &m_pMapMenu, &m_pChallenge, &m_pOption, &m_pPlay};
    for (cScene** slot : slots) {
        delete *slot;
        *slot = nullptr;
    }
    // No pointer to a deleted play scene may stay behind.
    OnPlaySceneChanged(nullptr);
}

void cSceneManager::WaitFrame() {
    FrameBackend& backend = GetFrameBackend();
    if (backend.IsDirect3D()) return;  // Direct3D paces inside its present
    while (!backend.LimitFrameRate(m_nFps)) backend.Sleep1();
}

void cSceneManager::PresentFrame() {
    const bool fastStage = m_pPlay != nullptr && PlaySceneStageFps() > 60;
    GetFrameBackend().Present(m_nFps, fastStage);
    TestHooksOnFramePresented();
}

bool cSceneManager::RestoreLostSurfaces() {
    FrameBackend& backend = GetFrameBackend();
    if (backend.IsDirect3D()) return true;
    return backend.RestoreLostSurfaces();
}

void cSceneManager::PollInput(std::vector<cInput>& inputs) {
    cInput& input = cVector::At(inputs, 0);
    // A script's keys for this frame go into the keyboard state before anything reads it.
    TestHooksOnInputPoll();
    ShowUserFileNotices();
    if (KeyConfigData.bUse)
        input.PollConfigured(1, 60);
    else
        input.PollDefault(0, 3, 60);
}

void cSceneManager::RequestSceneBgm(int bgm, uint8_t loop, int slot) {
    // The same looping BGM keeps playing across a scene change.
    if (bgm != 0 && loop != 0 && bgm == m_nLastBgm && m_bLastBgmLoop != 0) return;
    m_nLastBgm = bgm;
    m_bLastBgmLoop = loop;
    SendAppRequest(WM_APP_BGM, slot, 0);
}

bool cSceneManager::RunFrame() {
    FrameBackend& backend = GetFrameBackend();
    WaitFrame();
    {
        // Work done ahead meanwhile (a chosen stage's pictures) waits while the frame is made.
        cFrameWorkScope making;
        backend.StampFrameStart();
        if (!backend.IsDirect3D() && !RestoreLostSurfaces()) return false;
        PollInput(InputDevices);
        SwitchScene(m_nKind.load());
        if (cScene* scene = Scene(m_nKind.load()))
            scene->Tick();
        else
            backend.ClearFrame();

        const uint32_t fps = backend.CountFps();
        const uint32_t frameTime = backend.GetFrameTime();
        if (m_pPlay) SetPlaySceneFps(static_cast<int>(fps));
        const int showFps = m_nShowFps;
        if (showFps != 0) {
            m_anFrameTimes[m_nFrameTimeIndex++] = frameTime;
            if (m_nFrameTimeIndex >= 16) {
                m_nFrameTimeIndex = 0;
                uint32_t sum = 0;
                for (uint32_t time : m_anFrameTimes) sum += time;
                m_nFrameTimeAverage = sum >> 4;
            }
            char text[64];
            std::snprintf(text, sizeof text, "FPS%2d(%2d)", static_cast<int>(fps),
                          static_cast<int>(m_nFrameTimeAverage));
            backend.DrawFpsText(showFps, text);
        }
    }
    PresentFrame();
    return true;
}
