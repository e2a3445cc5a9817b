// The play scene's side of conditions and status operations: appearance lists judged by the
// engine, the scroll values as auto-scroll speeds, and the remaining time as an operand.
#include <gtest/gtest.h>

#include "actors/chara.h"
#include "actors/hero.h"
#include "app/app_globals.h"
#include "app/requests.h"
#include "data/behaviour/cond.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/user/user_data.h"
#include "engine/conditions.h"
#include "engine/status_op.h"
#include "play/blank_stage_test.h"
#include "play/play_scene.h"

namespace {

cEdChara Placement(int column, int row, int op) {
    cEdChara c;
    c.nCellX = static_cast<int16_t>(column);
    c.nCellY = static_cast<int16_t>(row);
    c.nOperator = static_cast<uint8_t>(op);
    c.nGraphic = 1;
    return c;
}

class PlayConditions : public BlankStageTest {
protected:
    void SetUp() override {
        BlankStageTest::SetUp();
        AsFreePlayFromTitle();
        cStageData& s = BlankStage(40, 15);
        cEdChara waiting = Placement(6, 5, 1);
        waiting.conds = {StageVarIs(5, 1)};
        cEdChara latched = waiting;
        latched.nCellX = 8;
        latched.bCondLatch = 1;
        s.charas = {Placement(2, 5, 0), waiting, latched};
        UseStage();
    }
};

TEST_F(PlayConditions, AppearanceListsAreJudgedAndLatched) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    ASSERT_EQ(scene.Charas().Size(), 2u);
    cCharaBase* waiting = scene.Charas().At(0);
    cCharaBase* latched = scene.Charas().At(1);
    scene.ActivateCharas();
    EXPECT_FALSE(waiting->mv.bActive);
    EXPECT_FALSE(latched->mv.bActive);
    scene.StageVars()[5] = 1;
    scene.ActivateCharas();
    EXPECT_TRUE(waiting->mv.bActive);
    EXPECT_TRUE(latched->mv.bActive);
    scene.StageVars()[5] = 0;
    scene.ActivateCharas();
    EXPECT_FALSE(waiting->mv.bActive);
    EXPECT_TRUE(latched->mv.bActive) << "once held, a latched list keeps holding";
    std::vector<cEdCond> list{StageVarIs(5, 0)};
    EXPECT_TRUE(scene.EvalCondList(list, 0, waiting));
}

TEST_F(PlayConditions, ScrollValuesAreTheAutoScrollSpeeds) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    cHero& hero = *scene.HeroObject();
    cEdCommand op;
    op.nKind = CCMD_STATUS_OP;
    op.params.assign(18, 0);
    op.params[3] = 5;  // the system
    op.params[4] = SYSVAL_SCROLL_X;
    op.params[5] = STATUS_OP_SET;
    op.params[7] = 30;
    ExecStatusOp(hero, op);
    EXPECT_EQ(GetEngineHost().GetSystemValue(SYSVAL_SCROLL_X), 30);
    EXPECT_DOUBLE_EQ(scene.AxisX().dAutoSpeed, 3.0 / LoadedStage().StepsPerFrameReal);
    op.params[5] = STATUS_OP_ADD;
    op.params[7] = 1000;
    ExecStatusOp(hero, op);
    EXPECT_EQ(GetEngineHost().GetSystemValue(SYSVAL_SCROLL_X), 480);
    op.params[5] = STATUS_OP_SET;
    op.params[7] = 0;
    ExecStatusOp(hero, op);
    EXPECT_EQ(scene.AxisX().dAutoSpeed, 0.0);
}

TEST_F(PlayConditions, RemainingTimeReadsZeroWithoutATimeLimit) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    ASSERT_TRUE(scene.Timers().bNoTimeLimit);
    EXPECT_EQ(SystemValueOperand(SYSVAL_TIME), 0);
    LoadedStage().bTimeLimit = 1;
    LoadedStage().nTimeLimit = 120;
    StagePlayCopy().bTimeLimit = 1;
    StagePlayCopy().nTimeLimit = 120;
    ASSERT_TRUE(scene.SetStage(1, 1));
    EXPECT_EQ(SystemValueOperand(SYSVAL_TIME), 120);
}

}  // namespace
