// Stepping flows: blocking and non-blocking commands, stage-start flows, times derived from
// distances, message chains, arrangement through the queue, the early stop of an executor
// and the context every executor sees.
#include <cmath>

#include "data/system/behaviour_switches.h"
#include "data/system/system_data.h"
#include "engine/arrange.h"
#include "engine/cmd_start.h"
#include "engine/vocabulary.h"
#include "flow_fixture.h"

namespace {

cEdCommand Message(int p15, int p6, int tenths = 0) {
    cEdCommand m = Cmd(CCMD_MESSAGE, tenths);
    m.params[15] = p15;
    m.params[6] = p6;
    return m;
}

TEST_F(EngineFlowTest, BlockingCommandsOfNoTimeEndOneAStep) {
    SetFlows({FlowOf({Cmd(CCMD_WAIT), Cmd(CCMD_WAIT), Cmd(CCMD_WAIT)})});
    StartFlow(chara, Flow(0));
    EXPECT_EQ(StepFlow(chara, Flow(0)), 0);
    EXPECT_EQ(StepFlow(chara, Flow(0)), 0);
    EXPECT_EQ(StepFlow(chara, Flow(0)), 1);
}

TEST_F(EngineFlowTest, ARestartClearsTheRunStateOfAJump) {
    // A jump that took off in one run; the flow starting again must be able to take off anew.
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 5)})});
    StartFlow(chara, Flow(0));
    StepFlow(chara, Flow(0));
    cCmdInst& cmd = *LiveCmd(Flow(0), 0);
    cmd.bJumped = 1;
    cmd.nCount = 7;
    StopFlow(chara, Flow(0));
    StartFlow(chara, Flow(0));
    StepFlow(chara, Flow(0));
    EXPECT_EQ(CmdAt(0, 0).bJumped, 0);
    EXPECT_EQ(CmdAt(0, 0).nCount, 0);
}

TEST_F(EngineFlowTest, NonBlockingAndBlockingStartTogetherAndTheLastEndsTheFlow) {
    for (int f : {1, 3}) {
        host.stepsPerFrame = f;
        chara.flow = {};
        SetFlows({FlowOf({Cmd(CCMD_WAIT, 10, true), Cmd(CCMD_WAIT, 5)}),
                  FlowOf({Cmd(CCMD_WAIT, 2), Cmd(CCMD_WAIT, 3, true)})});
        StartFlow(chara, Flow(0));
        RunFlowPass(chara, 0);
        EXPECT_EQ(Flow(0).nCur, 1);
        EXPECT_EQ(CmdAt(0, 0).nRest, 60 * f - 1) << "both started in the first step";
        EXPECT_EQ(CmdAt(0, 1).nRest, 30 * f - 1);
        int steps = 1;
        while (Flow(0).bRunning && steps < 1000) {
            RunFlowPass(chara, 0);
            ++steps;
        }
        EXPECT_EQ(steps, 30 * f);
        EXPECT_EQ(CmdAt(0, 0).nRest, 0) << "the first was cut by the stop";
        EXPECT_EQ(StepsToFinish(1), 12 * f + 18 * f) << "a non-blocking last command ends it";
    }
}

TEST_F(EngineFlowTest, StageStartFlowRunsOnlyItsImmediateLaterKindsAndStops) {
    host.recordEvents = true;
    cEdCommand move = Cmd(CCMD_STRAIGHT_MOVE, 0, true);
    move.move.emplace();
    SetFlows(
        {FlowOf({Message(0, 0, 5), Cmd(CCMD_STATUS_OP, 3, true), move, Cmd(CCMD_PLAY_SOUND, 0)},
                TRIG_STAGE_START)});
    StartFlow(chara, Flow(0));
    std::vector<int> ran;
    for (const EngineEvent& e : host.events)
        if (e.kind == EngineEvent::kCmdExec) ran.push_back(e.nCmdKind);
    EXPECT_EQ(ran, (std::vector<int>{CCMD_STATUS_OP}));
    EXPECT_FALSE(Flow(0).bRunning);
    EXPECT_EQ(CmdAt(0, 1).bDone, 1);
    EXPECT_EQ(CmdAt(0, 0).bDone, 0);
}

TEST_F(EngineFlowTest, TimeFromDistanceAndSpeed) {
    cEdCommand move = Cmd(CCMD_STRAIGHT_MOVE, 1);
    move.move.emplace();
    move.move->nSpeedRule = MOVEGIVEN_SPEED_DIST;
    move.move->nSpeed = 20;     // 2 dots per frame
    move.move->nEndAngle = 10;  // 10 half blocks
    cEdCommand backwards = move;
    backwards.move->nSpeed = -20;
    cEdCommand timed = move;
    timed.move->nSpeedRule = MOVEGIVEN_TIME_DIST;
    timed.nTime = 0;
    timed.move->bDistanceDots = UNIT_DOT;
    cEdCommand still = move;
    still.move->nSpeed = 0;
    SetFlows({FlowOf({move, backwards, timed, still})});
    EXPECT_EQ(CmdAt(0, 0).nTime, 80);
    EXPECT_EQ(CmdAt(0, 1).nTime, 80) << "a negative time is made positive";
    EXPECT_DOUBLE_EQ(CmdAt(0, 2).dSpeed, 10.0) << "no time: the distance in one step";
    EXPECT_EQ(CmdAt(0, 3).nTime, 0) << "no speed: the command ends at once";

    SystemData.bCompat695 = 1;
    cCmdInst ci;
    ci.dSpeed = -2.0;
    SetSpeedOrTime(ci, backwards, 0, CompatNegativeTime());
    SystemData.bCompat695 = 0;
    EXPECT_EQ(ci.nTime, -80) << "old projects keep the sign";
}

TEST_F(EngineFlowTest, CircleStartHasFiniteResults) {
    host.stepsPerFrame = 2;
    cEdCommand circle = Cmd(CCMD_CIRCLE_MOVE, 0);
    circle.move.emplace();
    circle.move->nHoming = 30;  // radius beyond 20 half blocks
    circle.move->nAngle = 0;
    circle.move->nEndAngle = 90;
    circle.move->nSpeedRule = TIMEORSPEED_TIME;
    cEdCommand bySpeed = circle;
    bySpeed.move->nSpeedRule = TIMEORSPEED_SPEED;
    bySpeed.move->nSpeed = 0;
    SetFlows({FlowOf({circle, bySpeed})});
    const cCmdInst c = CmdAt(0, 0);
    EXPECT_EQ(c.nRadius, 20 * 16 * 2);
    EXPECT_EQ(c.nAngleTo, 180);
    EXPECT_TRUE(std::isfinite(c.dSpeed));
    EXPECT_EQ(CmdAt(0, 1).nTime, 0);
    EXPECT_EQ(StepsToFinish(0), 2);
}

TEST_F(EngineFlowTest, MessageChainIsSetByAPlainMessageAndClearedByTheNextBlockingCommand) {
    SetFlows({FlowOf({Message(0, 0), Message(0, 0, 1), Cmd(CCMD_WAIT, 1, true), Cmd(CCMD_WAIT, 1),
                      Message(1, 0)})});
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    EXPECT_EQ(Flow(0).bMsgChain, 1);
    for (int i = 0; i < 6; ++i) RunFlowPass(chara, 0);
    EXPECT_EQ(Flow(0).bMsgChain, 1) << "a message keeps the chain, a non-blocking wait too";
    RunFlowPass(chara, 0);
    EXPECT_EQ(Flow(0).nCur, 3);
    EXPECT_EQ(Flow(0).bMsgChain, 0) << "a blocking wait restarting clears it";
}

TEST_F(EngineFlowTest, ArrangementReachesTheNextCommandOfTheFlow) {
    host.commonVars[1] = 1000;
    host.commonVars[2] = 3;
    cEdCommand shot = Cmd(CCMD_SHOT, 0);
    shot.shot.emplace();
    shot.shot->nCount = 1;
    SetFlows({FlowOf({Arrange(CCMD_SHOT, 5, CALC_SET, 0, 1), Arrange(CCMD_SHOT, 5, CALC_DIV, 0, 2),
                      shot, Arrange(CCMD_SHOT, 5, CALC_SET, 0, 2), Cmd(CCMD_WAIT), shot,
                      Arrange(CCMD_SHOT, 5, CALC_SET, 0, 2)})});
    EXPECT_EQ(StepsToFinish(0), 7);
    EXPECT_EQ(RecordOf(Flow(0), 2)->shot->nCount, 42) << "127 / 3 in queue order";
    EXPECT_EQ(RecordOf(Flow(0), 5)->shot->nCount, 1)
        << "a change aimed past another command is gone";
    EXPECT_TRUE(Flow(0).lstChanges.empty()) << "a change queued by the last command is dropped";
    StepsToFinish(0);
    EXPECT_EQ(RecordOf(Flow(0), 2)->shot->nCount, 42)
        << "the change stays with the character's command";
    EXPECT_EQ(Flow(0).pFlow->commands[2].shot->nCount, 1) << "not with the definition's";
    ASSERT_EQ(Flow(0).vEdits.size(), 1u) << "the one command changed is the one copied";
}

TEST_F(EngineFlowTest, AnExecutorThatRestartsItsOwnFlowEndsItsStepAtOnce) {
    // "開始" on its own flow, as the first and as the last command: the flow restarts from
    // its first command and the command does not count as done.
    for (int at : {0, 2}) {
        chara.flow = {};
        std::vector<cEdCommand> cmds{Cmd(CCMD_WAIT, 1), Cmd(CCMD_WAIT, 1), Cmd(CCMD_WAIT, 1)};
        cmds[static_cast<size_t>(at)] = Cmd(CCMD_FLOW_OP, 1);
        SetFlows({FlowOf(cmds)});
        int restarts = 0;
        host.onExec = [&](const EngineEvent& e) {
            if (e.nCmdKind != CCMD_FLOW_OP || restarts == 2) return;
            ++restarts;
            cFlowInst& self = *CurrentCtx().flow;
            StopFlow(chara, self);
            StartFlow(chara, self);
            self.bBreak = 1;
        };
        StartFlow(chara, Flow(0));
        for (int step = 0; step < 40 && restarts < 2; ++step) RunFlowPass(chara, 0);
        host.onExec = nullptr;
        EXPECT_EQ(restarts, 2) << at;
        EXPECT_TRUE(Flow(0).bRunning) << at;
        EXPECT_EQ(Flow(0).nCur, 0) << at;
        for (int k = 0; k < Flow(0).CmdCount(); ++k) EXPECT_EQ(CmdAt(0, k).bDone, 0) << at;
    }
}

TEST_F(EngineFlowTest, ContextIsTheExecutorsOwnAndComesBackAfterNestedRuns) {
    cCharaBase other;
    other.ch.nHp = 5;
    other.mv.nOperator = 1;
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 1)}, TRIG_ALWAYS, 4)}, other);
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 1)})});
    bool checked = false;
    bool nested = false;
    host.onExec = [&](const EngineEvent& e) {
        if (CurrentCtx().chara != &chara || nested) return;
        cCmdInst* cmd = CurrentCtx().cmd;
        // Runs another character's flows from inside an executor, as a trigger would.
        nested = true;
        StartFlow(other, other.flow.vFlowInsts[0]);
        RunFlowPass(other, 0);
        EXPECT_EQ(CurrentCtx().chara, &chara);
        EXPECT_EQ(CurrentCtx().flow, &Flow(0));
        EXPECT_EQ(CurrentCtx().cmd, cmd);
        EXPECT_EQ(host.mirror.chara, &chara) << "the scene's slots mirror the context";
        EXPECT_EQ(host.mirror.cmd, cmd);
        checked = e.nObjId == 7;
    };
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    host.onExec = nullptr;
    EXPECT_TRUE(checked);
    EXPECT_EQ(other.flow.vGroupRunning[4], 1) << "a flow sets the group flags of its owner";
    EXPECT_EQ(chara.flow.vGroupRunning[4], 0);
    EXPECT_EQ(CurrentCtx().chara, nullptr);
    EXPECT_EQ(host.mirror.flow, nullptr);
}

TEST_F(EngineFlowTest, KindsOutsideTheTableAreNoCommand) {
    host.recordEvents = true;
    SetFlows({FlowOf({Cmd(CCMD_WAIT), Cmd(77), Cmd(0xC8)})});
    EXPECT_EQ(StepsToFinish(0), 3);
    for (const EngineEvent& e : host.events)
        if (e.kind == EngineEvent::kCmdExec) {
            EXPECT_EQ(e.nCmdKind, 1);
        }
}

TEST_F(EngineFlowTest, PassStopsEarlyWhenHpRunsOutOrTheCharacterVanishes) {
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 1)}), FlowOf({Cmd(CCMD_WAIT, 1)}),
              FlowOf({Cmd(CCMD_WAIT, 1)}, TRIG_DIED)});
    for (int i = 0; i < 3; ++i) StartFlow(chara, Flow(i));
    Flow(1).bDelete = 1;
    chara.flow.bFlowDeletePending = 1;
    chara.ch.nHp = 0;
    EXPECT_EQ(RunFlowPass(chara, 0), 1);
    EXPECT_EQ(Flow(0).nStep, 1);
    EXPECT_EQ(Flow(1).nStep, 0) << "flow 2 waits for the defeat";
    EXPECT_EQ(chara.flow.vFlowInsts.size(), 3u) << "no removal in a pass that stopped early";

    EXPECT_EQ(RunFlowPass(chara, 1), 0) << "while dying only the death flows run";
    ASSERT_EQ(chara.flow.vFlowInsts.size(), 2u);
    EXPECT_EQ(Flow(0).nStep, 1);
    EXPECT_EQ(Flow(1).nStep, 1) << "the death flow, now second";

    chara.ch.nHp = 3;
    chara.ch.bVanish = 1;
    EXPECT_EQ(RunFlowPass(chara, 0), 1);
}

TEST_F(EngineFlowTest, AVanishedPlayerOperatedCharacterStopsItsPassToo) {
    // The early stop on the vanish flag is for every character other than the hero, however
    // it is operated: after the first flow stepped, the second waits.
    chara.mv.nOperator = 0;
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 1)}), FlowOf({Cmd(CCMD_WAIT, 1)})});
    for (int i = 0; i < 2; ++i) StartFlow(chara, Flow(i));
    chara.ch.bVanish = 1;
    EXPECT_EQ(RunFlowPass(chara, 0), 1);
    EXPECT_EQ(Flow(0).nStep, 1);
    EXPECT_EQ(Flow(1).nStep, 0);
}

TEST_F(EngineFlowTest, CueStartsItsAnimationWhenTheFlowReachesItsStep) {
    cEdCommand animated = Cmd(CCMD_WAIT, 4);
    animated.nAnime = 1;
    cEdCommand late = animated;
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 2), Cmd(CCMD_WAIT, 2), animated}),
              FlowOf({Cmd(CCMD_WAIT, 1), late})});
    StartFlow(chara, Flow(0));
    StartFlow(chara, Flow(1));
    RunFlowPass(chara, 0);
    ASSERT_EQ(chara.flow.animeReqs.size(), 1u) << "the late one starts with its flow";
    const cAnimeReq& skipped = chara.flow.animeReqs.front();
    EXPECT_EQ(skipped.nFlowSerial, Flow(1).nSerial);
    EXPECT_EQ(skipped.nRemaining, 6);
    EXPECT_EQ(skipped.player.CurrentFrame(), 2) << "two frames of 6 skipped";
    for (int i = 0; i < 6; ++i) RunFlowPass(chara, 0);
    ASSERT_EQ(chara.flow.animeReqs.size(), 2u);
    const cAnimeReq& onTime = chara.flow.animeReqs.back();
    EXPECT_EQ(onTime.nFlowSerial, Flow(0).nSerial);
    EXPECT_EQ(onTime.nHold, 24);
    EXPECT_EQ(onTime.player.CurrentFrame(), 0);
    cAnimePlayer player = onTime.player;
    int ticks = 0;
    while (player.CurrentFrame() < 4 && ticks < 100) {
        player.Update();
        ++ticks;
    }
    EXPECT_EQ(ticks, 18 + 12 + 23) << "the action frame held for the command's time";
}

}  // namespace

namespace {

// A jump takes off once per run of its command; the next run (the hero's next press of the
// jump key, an enemy's looping hop) may take off again.
TEST_F(EngineFlowTest, EveryRunOfACommandStartsWithoutTheLastRunsTakeOff) {
    SetFlows({FlowOf({Cmd(CCMD_WAIT)})});
    for (int run = 0; run < 2; ++run) {
        StartFlow(chara, Flow(0));
        LiveCmd(Flow(0), 0)->bJumped = 1;  // as the previous run's jump left it
        EXPECT_EQ(StepFlow(chara, Flow(0)), 1);
        EXPECT_EQ(CmdAt(0, 0).bJumped, 0) << "run " << run;
    }
}

}  // namespace
