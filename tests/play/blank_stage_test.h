#pragma once
// Play-scene tests over a blank stage: every app request is answered as served, user and system
// data start fresh, and the stage has no start banners. A test's SetUp calls this SetUp, adds its
// placements to BlankStage(...) and then UseStage().
#include <gtest/gtest.h>

#include "app/requests.h"
#include "app/scene_manager.h"
#include "data/behaviour/cond.h"
#include "data/stage/stage.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "play/play_scene.h"

class BlankStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServeAppRequestsOnThisThread();
        UserData.Reset();
        SystemData = cSystemData();
    }
    void TearDown() override { SetAppRequestHandler(nullptr); }

    static cStageData& BlankStage(int width, int height) {
        cStageData& s = LoadedStage();
        s = cStageData();
        s.nWidth = width;
        s.nHeight = height;
        s.nStartBanner1 = 0;
        s.nStartBanner2 = 0;
        return s;
    }
    // The stage is played as a free play chosen on the title.
    static void AsFreePlayFromTitle() {
        SceneManager.m_nTitleChoice = TITLE_FREE;
        SceneManager.m_nPrevKind = SCENE_TITLE;
    }
    // The stage as built becomes the one the scene plays.
    static void UseStage() {
        cStageData& s = LoadedStage();
        SetSpeedLevel(s, s.nHitLevel);
        s.FillPlayCopy(StagePlayCopy());
    }
};

// A condition that holds while stage variable `number` equals `value`.
inline cEdCond StageVarIs(int number, int32_t value) {
    cEdCond c;
    c.nKind = COND_STAGE_VAR;
    c.nLeftIndex = static_cast<int16_t>(number);
    c.nCompare = CMP_EQUAL;
    c.nValue = value;
    return c;
}
