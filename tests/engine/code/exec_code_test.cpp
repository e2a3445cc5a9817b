// "コードの実行" on real characters through the command table: the stage's variables, the
// character's own fields, its targets and the hero, and one box per failing command per stage.
#include <gtest/gtest.h>

#include "../test_engine_host.h"
#include "actors/chara_base.h"
#include "base/close_request.h"
#include "engine/cmd_table.h"
#include "engine/command_error.h"
#include "platform/text_encoding.h"

namespace {

class ExecCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCommandErrorBoxes();
        ResetAppCloseRequest();
        chara.ch.nHp = 10;
        chara.ch.nMaxHp = 100;
        chara.mv.nOperator = 1;
    }
    void TearDown() override { ResetCommandErrorBoxes(); }

    // Runs text as the command of a flow once.
    void Exec(const char* text, cEdCommand& cmd) {
        cmd.nKind = CCMD_RUN_CODE;
        cmd.strText = platform::Utf8ToCp932(text);
        cCmdInst inst;
        inst.pCmd = &cmd;
        EXPECT_EQ(FindCharaCmd(CCMD_RUN_CODE)->exec(chara, inst), 0);
    }
    void Exec(const char* text) {
        cEdCommand cmd;
        Exec(text, cmd);
    }

    TestEngineHost host;
    cCharaBase chara;
};

TEST_F(ExecCodeTest, RunsOnTheStageVariablesAndTheCharactersFields) {
    chara.vars[2] = 4;
    host.commonVars[1] = 1;
    Exec("C1 = C1 + my.v2 * 3");
    EXPECT_EQ(host.commonVars[1], 13);
    Exec("S1000 = 5");
    EXPECT_EQ(host.stageVars[1000], 5);

    Exec("my.z = 9");
    Exec("my.mark = 200");
    Exec("my.imp = 0 - 30");
    Exec("my.stop = 150");
    Exec("my.getsc = 77");
    EXPECT_EQ(chara.def.nZ, 7);
    EXPECT_EQ(chara.def.nEmblem, 119);
    EXPECT_EQ(chara.def.nBodyImpact, -20);
    EXPECT_EQ(chara.def.nStopEase, 150);
    EXPECT_EQ(chara.def.nScore, 77);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(ExecCodeTest, HpChangesStartTheGauge) {
    Exec("my.hp = my.hp + 40");
    EXPECT_EQ(chara.ch.nHp, 50);
    EXPECT_EQ(chara.ch.hpGauge.nTimer, 120);
}

TEST_F(ExecCodeTest, TargetsAndTheHeroAreTheStagesCharacters) {
    cCharaBase target;
    cCharaBase hero;
    hero.mv.nOperator = 0;
    host.hero = &hero;
    chara.SetTarget(1, &target);  // slot 2
    Exec("tg2.v1 = 6");
    EXPECT_EQ(target.vars[1], 6);
    Exec("pl.sight = 3");
    EXPECT_EQ(hero.def.nSightRange, 3);
    EXPECT_EQ(hero.ch.nViewRange, 48);
    Exec("tg1.v1 = 1");  // slot 1 is empty: silently nothing
    EXPECT_TRUE(host.errors.empty());
    chara.SetTarget(1, nullptr);
}

// A failing text in a flow that runs every step boxes once, then only logs, until the next stage.
TEST_F(ExecCodeTest, AFailingCommandBoxesOncePerStage) {
    cEdCommand first;
    cEdCommand second;
    Exec("C1 = 1 / 0", first);
    Exec("C1 = 1 / 0", first);
    Exec("C1 = 1 / 0", first);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(platform::Cp932ToUtf8(host.errors[0]), "0除算が行われました！(C1 = 1 / 0)");
    Exec("C2 = 2 / 0", second);
    EXPECT_EQ(host.errors.size(), 2u);
    ResetCommandErrorBoxes();
    Exec("C1 = 1 / 0", first);
    EXPECT_EQ(host.errors.size(), 3u);
}

TEST_F(ExecCodeTest, TheItemCommandRunsOnTheTakerAndTheListGoesOn) {
    cEdCommand cmd;
    cmd.nCmdSet = CMDSET_ITEM;
    cmd.nKind = ICMD_RUN_CODE;
    cmd.strText = "my.v8 = 8";
    EXPECT_EQ(FindItemCmd(ICMD_RUN_CODE)->exec(chara, cmd), 0);
    EXPECT_EQ(chara.vars[8], 8);
    cmd.strText = "C1 = 1 / 0";
    EXPECT_EQ(FindItemCmd(ICMD_RUN_CODE)->exec(chara, cmd), 0);
    EXPECT_EQ(host.errors.size(), 1u);
}

}  // namespace
