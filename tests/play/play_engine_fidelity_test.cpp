// Engine behaviours played through the real frame on small stages: an item taken at the stage
// start that changes the hero's flows, a flow that pauses itself and is resumed, a flow that
// starts itself again as its last command, an operator next to another in a code text, a
// flow operation naming an empty target slot, and a condition on the sight of a computer
// character. Every expected value is worked out from the rules in the comments, at one logic
// step a frame (hit level 1): each frame fires "常時" on the hero, then runs its flow pass, then
// the flow changes its items asked for while its flows were walked.
#include <string>
#include <vector>

#include "data/behaviour/cond.h"
#include "play_stage_flows.h"

namespace {

constexpr int kStageStartTrigger = 21;  // "ステージ開始前"

using PlayEngineFidelity = PlayStageFlows;

TEST_F(PlayEngineFidelity, AnItemTakenAtTheStageStartChangesTheHerosFlowsAtItsFirstFrame) {
    // The hero's stage-start flow takes stage item 0 (a non-blocking "アイテムの取得": it runs
    // within the set-up). The item changes the hero's flows; the hero is walking its flows
    // then, so the change waits for the end of its first flow pass. Flow 1 (ID 3, "常時")
    // adds 1 to S1 in every frame it is there; the new flow ("常時") adds 1 to S2.
    // After 10 frames:
    //   add:        flow 1 ran in frames 1..10 (S1 = 10), the new one in 2..10 (S2 = 9);
    //   replace 3:  flow 1 ran in frame 1 only (S1 = 1), the new one in 2..10 (S2 = 9);
    //   delete all: flow 1 ran in frame 1 (S1 = 1), nothing else ever (S2 = 0).
    struct Case {
        const char* name;
        int mode;
        int id;
        int32_t s1, s2;
    };
    const Case cases[] = {
        {"add", 0, 0, 10, 9}, {"replace", 1, 3, 1, 9}, {"delete all", 2, 0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEdCommand change = Command(CMDSET_ITEM, ICMD_CHANGE_FLOW, {c.mode, c.id});
        change.flows = {Flow({StageVar(2, 1, 1)})};
        LoadedStage().paletteItems[0].commands = {change};
        Hero().flows = {Flow({Chara(CCMD_TAKE_ITEM, {1, 0}, true)}, kStageStartTrigger),
                        Flow({StageVar(1, 1, 1)}, 0, 3)};
        cPlayScene& scene = Start();
        EXPECT_TRUE(scene.SetStage(1, 1));
        scene.m_nState = PLAY_PLAY;
        Play(scene, 10);
        EXPECT_EQ(S(scene, 1), c.s1);
        EXPECT_EQ(S(scene, 2), c.s2);
    }
}

TEST_F(PlayEngineFidelity, AFlowThatPausesItselfGoesOnAfterThePauseWhenResumed) {
    // Flow A (ID 1): a non-blocking S4 + 1 of 100 tenths, a pause of "このフロー", S2 + 1.
    // Flow B: a wait of 10 tenths (60 steps), then resume the flows of ID 1.
    // Frame 1: A starts S4's command and, in the same step, the pause: A pauses, the pause is
    // done and the cursor moves past it. B's wait ticks in frames 1..60 and ends in 60; in 61
    // B resumes A (A was visited first in that pass, still paused). In frame 62 A steps: its
    // cursor is on S2 + 1, the last command: S2 = 1.
    Hero().flows = {Flow({StageVar(4, 1, 1, true, 100), FlowOp(2, 0), StageVar(2, 1, 1)}, 0, 1),
                    Flow({Chara(CCMD_WAIT, {}, false, 10), FlowOp(3, 2, 1)})};
    cPlayScene& scene = Start();
    Play(scene, 61);
    EXPECT_EQ(S(scene, 2), 0);
    Play(scene, 1);
    EXPECT_EQ(S(scene, 2), 1);
}

TEST_F(PlayEngineFidelity, AFlowWhoseLastCommandStartsItAgainRunsAgain) {
    // A flow that fires once (S9 = 1 closes its condition), S3 + 1, then "開始" on
    // "このフロー" as its last command. Starting it again is the command's whole point: the run
    // starts over from the first command instead of ending the flow. One command a frame:
    // frames 1 (S9), 2 (S3 = 1), 3 (start again), 4 (S9), 5 (S3 = 2), 6, 7, 8 (S3 = 3), 9.
    Hero().flows = {OnceFlow({StageVar(3, 1, 1), FlowOp(0, 0)})};
    cPlayScene& scene = Start();
    Play(scene, 9);
    EXPECT_EQ(S(scene, 3), 3);
}

TEST_F(PlayEngineFidelity, SmallerDeviationsTable) {
    struct Case {
        const char* name;
        std::vector<cEdCommand> heroOnce;  // run once by the hero
        bool computerFlow;                 // the case's flow is a computer character's
        int frames;
        int var;
        int32_t expected;
    };
    // Codes: "C1 = 5 + - 3": "+" takes the "-" beside it as its operand (value 0), leaving
    // the 3 unused: S1 = 5 + 0 = 5. An operator at the end has nothing on that side: the
    // text fails and assigns nothing.
    cEdCommand adjacent = Chara(CCMD_RUN_CODE, {});
    adjacent.strText = "S1 = 5 + - 3";
    cEdCommand trailing = Chara(CCMD_RUN_CODE, {});
    trailing.strText = "S1 = 5 +";
    const Case cases[] = {
        // Frame 1: S9; frame 2: the code.
        {"adjacent operators", {adjacent}, false, 2, 1, 5},
        {"operator at the end", {trailing}, false, 2, 1, 0},
        // "終了" on "このフロー" naming target 2, which is empty (every character targets
        // only the hero, in slot 1): nothing happens and S5 + 1 runs in frame 3.
        {"empty target slot, scope 0", {FlowOp(1, 0, 0, 2), StageVar(5, 1, 1)}, false, 3, 5, 1},
        {"empty target slot, scope 1", {FlowOp(1, 1, 0, 2), StageVar(5, 1, 1)}, false, 3, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hero().flows = {OnceFlow(c.heroOnce)};
        cPlayScene& scene = Start();
        EXPECT_TRUE(scene.SetStage(1, 1));
        scene.m_nState = PLAY_PLAY;
        Play(scene, c.frames);
        EXPECT_EQ(S(scene, c.var), c.expected);
    }
}

TEST_F(PlayEngineFidelity, TheSightOfAComputerCharacterOnTheLeftOfAConditionIsItsStoredValue) {
    // A computer character whose "常時" flow holds "視界範囲(hbl) である 0" of itself: its
    // stored sight is 0, so the flow runs and S1 + 1 each frame (only an operand of that status
    // makes a condition false). Three frames: S1 = 3.
    cEdChara enemy = Hero();
    enemy.nOperator = 1;
    enemy.nSide = 1;
    enemy.nCellX = 8;
    cEdCond sight;
    sight.nKind = COND_STATUS;
    sight.nLeftSource = 0;
    sight.nLeftOwner = 0;
    sight.nLeftStatus = 8;
    sight.nRightKind = 0;
    sight.nValue = 0;
    sight.nCompare = CMP_EQUAL;
    cEdFlow f = Flow({StageVar(1, 1, 1)});
    f.conds = {sight};
    enemy.flows = {f};
    LoadedStage().charas.push_back(enemy);
    cPlayScene& scene = Start();
    Play(scene, 3);
    EXPECT_EQ(S(scene, 1), 3);
}

}  // namespace
