#pragma once
// A small stage built in memory for the play frame and block tests: a 20 x 15 stage whose
// cells tests fill with blocks, a hero, requests to the window thread served inline and the
// sounds they asked for recorded, and the sub-step events of the frame collected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/hero.h"
#include "app/app_globals.h"
#include "app/frame_timing.h"
#include "app/requests.h"
#include "app/scene_manager.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "play/play_frame_trace.h"
#include "play/play_scene.h"

struct FrameEvent {
    std::string kind;
    int32_t value;
    std::string tag;
};

class PlayFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServeAppRequestsOnThisThread([this](const AppRequest& r) {
            if (r.nMessage == WM_APP_PLAY_SOUND) sounds.push_back(static_cast<int>(r.wParam));
            return AppAnswer{};
        });
        m_previousObserver =
            SetSubStepObserver([this](const char* kind, int32_t v, const char* tag) {
                events.push_back({kind, v, tag});
            });
        UserData.Reset();
        SystemData = cSystemData();
        SceneManager.m_nTitleChoice = TITLE_FREE;
        SceneManager.m_nPrevKind = SCENE_TITLE;
        CountEvery(0, 60);
        ResetStage();
    }
    // The empty 20 x 15 stage with the hero alone, no start banners.
    static void ResetStage() {
        cStageData& s = LoadedStage();
        s = cStageData();
        s.nWidth = 20;
        s.nHeight = 15;
        s.nStartBanner1 = 0;
        s.nStartBanner2 = 0;
        s.charas = {Placement(2, 5, 0)};
        s.nHitLevel = 1;
    }
    void TearDown() override {
        SetSubStepObserver(m_previousObserver);
        SetAppRequestHandler(nullptr);
    }

    static cEdChara Placement(int column, int row, int op) {
        cEdChara c;
        c.nCellX = static_cast<int16_t>(column);
        c.nCellY = static_cast<int16_t>(row);
        c.nOperator = static_cast<uint8_t>(op);
        c.nGraphic = 1;
        c.nSide = static_cast<uint8_t>(op == 0 ? 0 : 1);
        return c;
    }
    // A block of hit value `hit` on stage cell (column, row).
    void AddBlock(int column, int row, int hit, int effect = 0, int value = 0) {
        cEdBlock b;
        b.nCellX = static_cast<int16_t>(column);
        b.nCellY = static_cast<int16_t>(row);
        b.nGraphic = 1;
        b.nHit = static_cast<uint8_t>(hit);
        b.nEffect = static_cast<uint8_t>(effect);
        b.nEffectValue = value;
        LoadedStage().blocks.push_back(b);
    }
    // An item of graphic 1 placed on stage cell (column, row).
    static cEdItem& AddItem(int column, int row) {
        cEdItem& item = LoadedStage().items.emplace_back();
        item.nCellX = static_cast<int16_t>(column);
        item.nCellY = static_cast<int16_t>(row);
        item.nGraphic = 1;
        return item;
    }
    // A floor of hit value 1 along a stage row.
    void AddFloor(int row, int from = 0, int to = 19) {
        for (int c = from; c <= to; ++c) AddBlock(c, row, 1);
    }
    // Sets the stage up with the logic steps of its hit level (level f: f steps a frame).
    void Start(cPlayScene& scene) {
        cStageData& s = LoadedStage();
        SetSpeedLevel(s, s.nHitLevel);
        s.FillPlayCopy(StagePlayCopy());
        ASSERT_TRUE(scene.SetStage(0, 1));
        scene.m_nState = PLAY_PLAY;
        sounds.clear();
        events.clear();
    }
    // Runs play frames (state 2) until `frames` ran or the state left play.
    int Play(cPlayScene& scene, int frames) {
        int ran = 0;
        for (; ran < frames && scene.m_nState == PLAY_PLAY; ++ran) scene.StatePlay();
        return ran;
    }
    std::vector<std::string> Misses() const {
        std::vector<std::string> out;
        for (const FrameEvent& e : events)
            if (e.kind == "miss") out.push_back(e.tag);
        return out;
    }
    // Map dots of a stage cell's top-left corner.
    static double CellDot(int cell) { return (cell + 10) * 32.0; }

    std::vector<int> sounds;
    std::vector<FrameEvent> events;

private:
    SubStepObserver m_previousObserver;
};
