// Trigger firing: the gate order under each behaviour switch over a frame of two logic steps,
// the groups of "常時" flows, the flow id filter, the causer as target, and the order of
// conditions and key sequences.
#include "engine/trigger.h"
#include "actors/flow_runner.h"
#include "engine/engine_flow_runner.h"
#include "logic_fixture.h"

namespace {

constexpr int kTouched = 10;  // a trigger the actors fire on an event

class TriggerTest : public LogicTest {
protected:
    void Give(std::vector<cEdFlow> flows) {
        self.flow = {};
        SetupFlows(self, cFlowList(std::move(flows)), 0, -1);
    }
    cFlowInst& Flow(int i) { return self.flow.vFlowInsts[static_cast<size_t>(i)]; }
    // One frame of `steps` logic steps as the play frame runs them: the fired flags cleared,
    // then in each step trigger "常時" and the flow pass.
    void Frame(int steps = 2) {
        ClearFlowFlags(self);
        for (int s = 0; s < steps; ++s) {
            FireTrigger(self, TRIG_ALWAYS);
            RunFlowPass(self, 0);
        }
    }
    // Flow starts recorded so far, per flow index.
    int Starts(int flow) const {
        int n = 0;
        for (const EngineEvent& e : host.events)
            if (e.kind == EngineEvent::kFlowStart && e.nFlow == flow) ++n;
        return n;
    }
    void Switches(int triggerFree, int testBeforeGates) {
        SystemData.bCompat525 = triggerFree;
        SystemData.bCompat744 = testBeforeGates;
    }
};

// Zero-time commands: a flow of n of them runs n logic steps.
cEdFlow Steps(int n, int trigger = TRIG_ALWAYS, int group = 0, int id = 0) {
    std::vector<cEdCommand> cmds;
    for (int i = 0; i < n; ++i) cmds.push_back(Cmd(CCMD_WAIT));
    return FlowOf(cmds, trigger, group, id);
}

TEST_F(TriggerTest, AStartedFlowWaitsForTheNextFrameUnderEverySwitch) {
    host.recordEvents = true;
    for (int triggerFree : {0, 1}) {
        for (int testFirst : {0, 1}) {
            Switches(triggerFree, testFirst);
            host.events.clear();
            Give({Steps(1)});  // ends in the step it starts
            Frame();
            Frame();
            EXPECT_EQ(Starts(0), 2) << triggerFree << testFirst;
        }
    }
}

TEST_F(TriggerTest, ARefusedFlowIsTriedAgainInTheFrameOnlyWhenTheTriggerIsFree) {
    host.recordEvents = true;
    cEdCond var1;
    var1.nKind = COND_COMMON_VAR;
    var1.nLeftIndex = 1;
    var1.nValue = 1;
    cEdFlow f = Steps(1);
    f.conds = {var1};
    for (int triggerFree : {0, 1}) {
        for (int testFirst : {0, 1}) {
            Switches(triggerFree, testFirst);
            host.events.clear();
            Give({f});
            host.commonVars[1] = 0;
            ClearFlowFlags(self);
            FireTrigger(self, TRIG_ALWAYS);  // step 1: refused
            RunFlowPass(self, 0);
            host.commonVars[1] = 1;
            FireTrigger(self, TRIG_ALWAYS);  // step 2: the condition holds now
            EXPECT_EQ(Starts(0), triggerFree) << triggerFree << testFirst;
        }
    }
}

TEST_F(TriggerTest, TestBeforeGatesCountsARunningFlowAsTested) {
    host.recordEvents = true;
    // A three-step flow started in the first step of frame 1 is still running at the first
    // step of frame 2 and ends in it.
    for (int testFirst : {0, 1}) {
        Switches(0, testFirst);
        host.events.clear();
        Give({Steps(3)});
        Frame();
        Frame();
        EXPECT_EQ(Starts(0), testFirst ? 1 : 2)
            << "restarted later in frame 2 only when the running flow was not marked tested";
    }
}

TEST_F(TriggerTest, FirstFlowOfAGroupHoldsItForTheFrame) {
    host.recordEvents = true;
    Give({Steps(1, TRIG_ALWAYS, 4), Steps(1, TRIG_ALWAYS, 4), Steps(1, TRIG_ALWAYS, 5)});
    Frame();
    EXPECT_EQ(Starts(0), 1);
    EXPECT_EQ(Starts(1), 0) << "not even after the first ended within the frame";
    EXPECT_EQ(Starts(2), 1) << "another group";
    Frame();
    EXPECT_EQ(Starts(0), 2);
    EXPECT_EQ(Starts(1), 0);
}

TEST_F(TriggerTest, GroupsBindOnlyTheContinuousTrigger) {
    host.recordEvents = true;
    Give({Steps(5, kTouched, 4), Steps(5, kTouched, 4)});
    ClearFlowFlags(self);
    FireTrigger(self, kTouched);
    EXPECT_EQ(Starts(0), 1);
    EXPECT_EQ(Starts(1), 1);
}

TEST_F(TriggerTest, FlowIdFilter) {
    host.recordEvents = true;
    Give({Steps(5, kTouched, 0, 3), Steps(5, kTouched, 0, 2), Steps(5, TRIG_ALWAYS, 0, 3)});
    ClearFlowFlags(self);
    FireTriggerBy(self, kTouched, nullptr, 3);
    EXPECT_TRUE(Flow(0).bRunning);
    EXPECT_FALSE(Flow(1).bRunning);
    EXPECT_FALSE(Flow(2).bRunning) << "another trigger";
    FireTriggerBy(self, kTouched, nullptr, 0);
    EXPECT_TRUE(Flow(1).bRunning) << "id 0 allows any flow";
}

TEST_F(TriggerTest, CauserBecomesTheTargetOnlyOfAStartedFlow) {
    cCharaBase oldTarget;
    cCharaBase bystander;
    oldTarget.SetTarget(0, &other);  // the causer already has a reference from elsewhere
    cEdFlow f = Steps(5, kTouched);
    f.bCauserAsTarget = 1;
    f.nCauserSlot = 2;
    cEdCond never;
    never.nKind = COND_COMMON_VAR;
    never.nLeftIndex = 1;
    never.nValue = 1;  // common variable 1 is 0
    f.conds = {never};
    Give({f});
    self.SetTarget(2, &oldTarget);
    bystander.SetTarget(1, &oldTarget);
    const auto oldRefs = oldTarget.links.backRefs;
    const auto causerRefs = other.links.backRefs;

    ClearFlowFlags(self);
    FireTriggerBy(self, kTouched, &other, 0);
    EXPECT_FALSE(Flow(0).bRunning);
    EXPECT_EQ(self.Target(2), &oldTarget);
    EXPECT_EQ(oldTarget.links.backRefs, oldRefs) << "the same entries in the same order";
    EXPECT_EQ(other.links.backRefs, causerRefs);

    host.commonVars[1] = 1;
    ClearFlowFlags(self);
    FireTriggerBy(self, kTouched, &other, 0);
    EXPECT_TRUE(Flow(0).bRunning);
    EXPECT_EQ(self.Target(2), &other);
    oldTarget.UnlinkAll();
    bystander.UnlinkAll();
}

TEST_F(TriggerTest, ConditionsAreJudgedBeforeTheKeySequence) {
    cEdFlow f = Steps(1, kTouched);
    cEdKeyStep z;
    z.keyStates[11] = 1;  // button 1 pressed
    z.bAnyHold = 1;
    f.keySteps = {z};
    cEdCond never;
    never.nKind = COND_COMMON_VAR;
    never.nLeftIndex = 1;
    never.nValue = 1;
    f.conds = {never};
    Give({f});
    Pad(0, 1, 3);
    ClearFlowFlags(self);
    FireTrigger(self, kTouched);
    EXPECT_FALSE(Flow(0).bRunning);
    EXPECT_EQ(Flow(0).bMatchedLast, 0) << "the keys were never looked at";
    host.commonVars[1] = 1;
    ClearFlowFlags(self);
    FireTrigger(self, kTouched);
    EXPECT_TRUE(Flow(0).bRunning);
    EXPECT_EQ(Flow(0).bMatchedLast, 1);
}

TEST_F(TriggerTest, StartRemembersTheHeldDirection) {
    Give({Steps(5, kTouched)});
    Pad(KEY_RIGHT | KEY_DOWN);
    ClearFlowFlags(self);
    FireTrigger(self, kTouched);
    EXPECT_EQ(Flow(0).nInputDir, 8) << "right and down";
}

// Every character reads the pad the stage hands the logic, never the polled device. A
// player-operated character names its pad by player number, and the program keeps one pad: any
// other number is a failed access of the pad list that still reads the pad.
TEST_F(TriggerTest, StartReadsTheStagePadAndAnotherPlayersPadIsAFailedAccess) {
    const cInput device = PadZero();
    PadZero().m_aDirEvents[2][0].bPressed = 1;  // right held on the device only
    struct Case {
        int32_t op;
        uint8_t player;
        bool failed;
    };
    const Case cases[] = {{1, 0, false}, {1, 2, false}, {0, 0, false}, {0, 1, true}};
    for (const Case& c : cases) {
        self.mv.nOperator = c.op;
        self.def.nPlayer = c.player;
        Give({Steps(5, kTouched)});
        Pad(KEY_LEFT);
        ClearFlowFlags(self);
        FireTrigger(self, kTouched);
        EXPECT_EQ(Flow(0).nInputDir, 1) << "left, operator " << c.op << " player " << +c.player;
        EXPECT_EQ(IsAppCloseRequested(), c.failed)
            << "operator " << c.op << " player " << +c.player;
        ResetAppCloseRequest();
    }
    PadZero() = device;
}

TEST_F(TriggerTest, FiringRestoresTheOuterContext) {
    Give({Steps(5, kTouched)});
    cFlowInst outerFlow;
    CtxScope outer({&other, &outerFlow, nullptr});
    FireTrigger(self, kTouched);
    EXPECT_EQ(CurrentCtx().chara, &other);
    EXPECT_EQ(CurrentCtx().flow, &outerFlow);
}

TEST_F(TriggerTest, TheRunnerInstalledForTheActorsFires) {
    Give({Steps(5, kTouched)});
    FlowRunner* previous = SetFlowRunner(&EngineFlows());
    Flows().FireTrigger(self, kTouched);
    SetFlowRunner(previous);
    EXPECT_TRUE(Flow(0).bRunning);
}

}  // namespace
