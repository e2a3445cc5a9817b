// "フローの操作": scopes, operations, the halt of the running flow, deletion now or after the
// pass, the ID rules, the condition gate and stage-start flows that start each other.
#include "engine/exec_flow_op.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/behaviour/cond.h"
#include "data/behaviour/flow_limits.h"
#include "engine/command_error.h"
#include "engine/status_op.h"
#include "engine/vocabulary.h"
#include "flow_fixture.h"
#include "platform/text_encoding.h"

namespace {

cEdCommand FlowOp(int op, int scope, int id = 0, int subject = 0, bool parallel = false) {
    cEdCommand c = Cmd(CCMD_FLOW_OP, 0, parallel);
    c.params = {op, scope, id, subject};
    return c;
}

class FlowOpTest : public EngineFlowTest {
protected:
    cCharaBase other;
    void SetUp() override {
        EngineFlowTest::SetUp();
        other.ch.nHp = 10;
        other.mv.nOperator = 1;
        other.mv.nObjId = 8;
    }
    void TearDown() override {
        chara.SetTarget(0, nullptr);
        EngineFlowTest::TearDown();
    }
    cFlowInst& OtherFlow(int i) { return other.flow.vFlowInsts[static_cast<size_t>(i)]; }
    // The one box shown says each of `says` and none of `never`.
    void ExpectOneBox(const std::vector<std::string>& says,
                      const std::vector<std::string>& never = {}) {
        ASSERT_EQ(host.errors.size(), 1u);
        const std::string box = platform::Cp932ToUtf8(host.errors[0]);
        for (const std::string& part : says) EXPECT_NE(box.find(part), std::string::npos) << box;
        for (const std::string& part : never) EXPECT_EQ(box.find(part), std::string::npos) << box;
    }
};

TEST_F(FlowOpTest, StartOnTheRunningFlowRestartsItAndSkipsTheRestOfItsStep) {
    // Both commands start in the same step unless the restart cuts the step short.
    SetFlows({FlowOf(
        {FlowOp(FLOWOP_START, FOPSCOPE_THIS, 0, 0, true), Sound(3, true), Cmd(CCMD_WAIT, 1)})});
    StartFlow(chara, Flow(0));
    for (int step = 0; step < 4; ++step) RunFlowPass(chara, 0);
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_TRUE(Flow(0).bRunning);
    EXPECT_EQ(Flow(0).nCur, 0);
}

TEST_F(FlowOpTest, StopAndStopForeverEndTheRunningFlowAtOnce) {
    SetFlows({FlowOf({FlowOp(FLOWOP_STOP, FOPSCOPE_THIS, 0, 0, true), Sound(3, true)}),
              FlowOf({FlowOp(FLOWOP_STOP_FOREVER, FOPSCOPE_THIS, 0, 0, true), Sound(4, true)})});
    StartFlow(chara, Flow(0));
    StartFlow(chara, Flow(1));
    RunFlowPass(chara, 0);
    EXPECT_FALSE(Flow(0).bRunning);
    EXPECT_TRUE(Flow(1).bStopForever);
    RunFlowPass(chara, 0);
    EXPECT_TRUE(host.sounds.empty());
}

// Each operation on the flows of ID 2 of a target, the other flow of the target untouched.
TEST_F(FlowOpTest, OperationsByIdOnATarget) {
    struct Case {
        int op;
        bool running, paused, forever;
        size_t flowsLeft;
        size_t requestsLeft;  // of the ID-2 flow's two requests (one finished, one playing)
        bool requestPaused;
    };
    const Case cases[] = {
        {FLOWOP_START, true, false, false, 3, 0, false},
        {FLOWOP_STOP, false, false, false, 3, 0, false},
        {FLOWOP_PAUSE, true, true, false, 3, 1, true},
        {FLOWOP_RESUME, true, false, false, 3, 2, false},
        {FLOWOP_DELETE, false, false, false, 1, 0, false},
        {FLOWOP_STOP_FOREVER, true, false, true, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        cCharaBase target;
        target.mv.nObjId = 20;
        target.mv.nOperator = 1;
        target.ch.nHp = 10;
        SetFlows({FlowOf({Cmd(CCMD_WAIT, 5)}, 0, 0, 2), FlowOf({Cmd(CCMD_WAIT, 5)}, 0, 0, 2),
                  FlowOf({Cmd(CCMD_WAIT, 5)}, 0, 0, 3)},
                 target);
        for (cFlowInst& f : target.flow.vFlowInsts) StartFlow(target, f);
        RunFlowPass(target, 0);
        const int serial = target.flow.vFlowInsts[0].nSerial;
        cAnimeReq& finished = target.flow.animeReqs.emplace_back();
        finished.nFlowSerial = serial;
        finished.nRemaining = 0;
        cAnimeReq& playing = target.flow.animeReqs.emplace_back();
        playing.nFlowSerial = serial;
        playing.nRemaining = 5;
        chara.SetTarget(1, &target);
        SetFlows({FlowOf({FlowOp(c.op, FOPSCOPE_BY_ID, 2, 2)})});
        StartFlow(chara, Flow(0));
        RunFlowPass(chara, 0);

        ASSERT_EQ(target.flow.vFlowInsts.size(), c.flowsLeft);
        const cFlowInst& f = target.flow.vFlowInsts[0];
        if (c.flowsLeft == 3) {
            EXPECT_EQ(f.bRunning != 0, c.running);
            EXPECT_EQ(f.bPaused != 0, c.paused);
            EXPECT_EQ(f.bStopForever != 0, c.forever);
            EXPECT_EQ(target.flow.animeReqs.size(), c.requestsLeft);
            if (!target.flow.animeReqs.empty()) {
                EXPECT_EQ(target.flow.animeReqs.back().bPaused != 0, c.requestPaused);
            }
            if (c.op == FLOWOP_START) {
                EXPECT_EQ(f.nCur, 0);
            }
        } else {
            EXPECT_EQ(target.flow.vFlowInsts[0].pFlow->nFlowId, 3);  // adjacent matches both went
        }
        EXPECT_TRUE(target.flow.vFlowInsts.back().bRunning) << "the ID-3 flow is untouched";
        chara.SetTarget(1, nullptr);
    }
}

TEST_F(FlowOpTest, IdZeroNeverMatchesAndAnEmptySlotDoesNothing) {
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 5)}, 0, 0, 0)}, other);
    StartFlow(other, OtherFlow(0));
    chara.SetTarget(0, &other);
    SetFlows({FlowOf({FlowOp(FLOWOP_STOP, FOPSCOPE_BY_ID, 0, 1),
                      FlowOp(FLOWOP_STOP, FOPSCOPE_BY_ID, 256, 1),
                      FlowOp(FLOWOP_DELETE, FOPSCOPE_BY_ID, 1, 3)})});
    StartFlow(chara, Flow(0));
    for (int i = 0; i < 4; ++i) RunFlowPass(chara, 0);
    ASSERT_EQ(other.flow.vFlowInsts.size(), 1u);
    EXPECT_TRUE(OtherFlow(0).bRunning);
}

TEST_F(FlowOpTest, OthersScopeLeavesTheRunningFlowAndDeletesOwnFlowsAfterThePass) {
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 9)}),
              FlowOf({FlowOp(FLOWOP_DELETE, FOPSCOPE_OTHERS), Cmd(CCMD_WAIT, 9)}),
              FlowOf({Cmd(CCMD_WAIT, 9)})});
    for (cFlowInst& f : chara.flow.vFlowInsts) StartFlow(chara, f);
    host.onExec = [&](const EngineEvent& e) {
        if (e.nCmdKind == CCMD_FLOW_OP) {
            // Inside the pass nothing has moved yet.
            EXPECT_EQ(chara.flow.vFlowInsts.size(), 3u);
        }
    };
    RunFlowPass(chara, 0);
    ASSERT_EQ(chara.flow.vFlowInsts.size(), 1u);
    EXPECT_EQ(Flow(0).nIndex, 0);
    EXPECT_EQ(Flow(0).pFlow->commands[0].nKind, CCMD_FLOW_OP);
}

// A character whose pass is further up the call stack keeps its list until that pass ends,
// even when another character deletes its flows.
TEST_F(FlowOpTest, DeletingFlowsOfACharacterWhosePassIsRunningWaitsForThatPass) {
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 9)}, 0, 0, 4), FlowOf({Cmd(CCMD_WAIT, 9)}, 0, 0, 4)}, other);
    for (cFlowInst& f : other.flow.vFlowInsts) StartFlow(other, f);
    chara.SetTarget(0, &other);
    SetFlows({FlowOf({FlowOp(FLOWOP_DELETE, FOPSCOPE_BY_ID, 4, 1)})});
    StartFlow(chara, Flow(0));
    bool nested = false;
    host.onExec = [&](const EngineEvent& e) {
        if (e.nObjId != other.mv.nObjId || nested) return;
        nested = true;
        RunFlowPass(chara, 0);  // as a trigger fired from inside the other's step would
        EXPECT_EQ(other.flow.vFlowInsts.size(), 2u);
        EXPECT_TRUE(other.flow.bFlowDeletePending);
    };
    RunFlowPass(other, 0);
    EXPECT_TRUE(nested);
    EXPECT_TRUE(other.flow.vFlowInsts.empty());
}

TEST_F(FlowOpTest, TheCommandsConditionsGateIt) {
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 9)}, 0, 0, 5)}, other);
    StartFlow(other, OtherFlow(0));
    chara.SetTarget(0, &other);
    cEdCommand op = FlowOp(FLOWOP_STOP, FOPSCOPE_BY_ID, 5, 1);
    cEdCond& cond = op.condList.emplace().conds.emplace_back();
    cond.nKind = COND_COMMON_VAR;  // common variable 3 is 5
    cond.nLeftIndex = 3;
    cond.nValue = 5;
    cond.nCompare = CMP_EQUAL;
    SetFlows({FlowOf({op})});
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    EXPECT_TRUE(OtherFlow(0).bRunning);
    host.commonVars[3] = 5;
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    EXPECT_FALSE(OtherFlow(0).bRunning);
}

// One character's flows stop, pause and then delete another's over several steps; the trace
// shows the order.
TEST_F(FlowOpTest, AFlowStopsPausesAndDeletesAnother) {
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 20)}, 0, 0, 1), FlowOf({Cmd(CCMD_WAIT, 20)}, 0, 0, 2),
              FlowOf({Cmd(CCMD_WAIT, 20)}, 0, 0, 3)},
             other);
    for (cFlowInst& f : other.flow.vFlowInsts) StartFlow(other, f);
    chara.SetTarget(0, &other);
    SetFlows({FlowOf({FlowOp(FLOWOP_STOP, FOPSCOPE_BY_ID, 1, 1),
                      FlowOp(FLOWOP_PAUSE, FOPSCOPE_BY_ID, 2, 1),
                      FlowOp(FLOWOP_DELETE, FOPSCOPE_BY_ID, 3, 1),
                      FlowOp(FLOWOP_RESUME, FOPSCOPE_BY_ID, 2, 1)})});
    host.recordEvents = true;
    StartFlow(chara, Flow(0));
    std::vector<int> steps;
    for (int step = 0; step < 5; ++step) {
        RunFlowPass(other, 0);
        RunFlowPass(chara, 0);
        if (step == 0) {
            EXPECT_FALSE(OtherFlow(0).bRunning);
        }
        if (step == 1) {
            EXPECT_TRUE(OtherFlow(1).bPaused);
        }
        if (step == 2) {
            EXPECT_EQ(other.flow.vFlowInsts.size(), 2u);
        }
    }
    EXPECT_FALSE(OtherFlow(1).bPaused);
    EXPECT_EQ(OtherFlow(1).nStep, 3) << "stepped in steps 0, 1 and 4, not while paused";
    std::vector<EngineEvent::Kind> kinds;
    for (const EngineEvent& e : host.events)
        if (e.nObjId == other.mv.nObjId && e.kind != EngineEvent::kCmdExec) kinds.push_back(e.kind);
    const std::vector<EngineEvent::Kind> expected = {EngineEvent::kFlowStop, EngineEvent::kFlowStop,
                                                     EngineEvent::kFlowRemove};
    EXPECT_EQ(kinds, expected);
}

// "ステータスの操作": stage variable 1 + 1, at once.
cEdCommand CountInStageVar1() {
    cEdCommand c = Cmd(CCMD_STATUS_OP, 0, true);
    for (const auto& [index, value] : {std::pair{0, 1}, {1, 1}, {2, 1}, {5, STATUS_OP_ADD}, {7, 1}})
        c.params[static_cast<size_t>(index)] = value;
    return c;
}

// Stage-start flows that each count in stage variable 1 and then start every other flow of
// their character. A started stage-start flow runs its commands at once, within the run that
// started it, and one already running its commands further up is not started again, so the
// first of n such flows started runs once, each of the n-1 others once within it, each of the
// n-2 left once within each of those, and so on: 1 + (n-1) + (n-1)(n-2) + ... + (n-1)! runs,
// each counting 1 (3 flows: 1 + 2 + 2 = 5; 5: 1 + 4 + 12 + 24 + 24 = 65; 6: 1 + 5 + 20 + 60
// + 120 + 120 = 326; 8: 1 + 7 + 42 + 210 + 840 + 2,520 + 5,040 + 5,040 = 13,700). Each run
// starts the n-1 others, so 8 flows make 13,700 x 7 = 95,900 nested starts, far within the
// bound: they run whole, with no box. 20 would take years (their runs pass 10^17): the start
// that meets the bound of nested starts is named in a box that says the flows start each
// other, the later starts end their flows without running them, and the count stays within
// one run a start.
TEST_F(FlowOpTest, StageStartFlowsStartingEachOtherRunEveryOrderUpToABound) {
    struct Case {
        int flows;
        int32_t count;  // 0: cut by the bound
    };
    const Case cases[] = {{1, 1}, {3, 5}, {5, 65}, {6, 326}, {8, 13700}, {20, 0}};
    chara.def.strName = SJ("ゴブリン");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flows);
        ResetCommandErrorBoxes();
        host.errors.clear();
        host.stageVars[1] = 0;
        const cEdFlow flow =
            FlowOf({CountInStageVar1(), FlowOp(FLOWOP_START, FOPSCOPE_OTHERS, 0, 0, true)},
                   TRIG_STAGE_START);
        SetFlows(std::vector<cEdFlow>(static_cast<size_t>(c.flows), flow));
        StartFlow(chara, Flow(0));
        for (const cFlowInst& f : chara.flow.vFlowInsts) EXPECT_FALSE(f.bRunning);
        if (c.count != 0) {
            EXPECT_EQ(host.stageVars[1], c.count);
            EXPECT_TRUE(host.errors.empty());
            continue;
        }
        const int32_t cut = host.stageVars[1];
        EXPECT_GT(cut, kMaxNestedStarts / 19);  // a run starts 19 flows at most
        EXPECT_LE(cut, 1 + kMaxNestedStarts);
        ASSERT_NO_FATAL_FAILURE(
            ExpectOneBox({"キャラクター「ゴブリン」の ", "フローの 2 番目のコマンドで",
                          "互いに開始し合い", "上限（1048576 回）"}));

        // Every run from outside has the whole count again; the box shows once per stage.
        StartFlow(chara, Flow(0));
        EXPECT_EQ(host.stageVars[1], 2 * cut);
        EXPECT_EQ(host.errors.size(), 1u);
    }
    ResetCommandErrorBoxes();
}

// The count takes the nested starts on every character: stage-start flows of two characters
// that start the other's flows of ID 1, and through them their own again, meet it too.
TEST_F(FlowOpTest, NestedStartsOnOtherCharactersShareTheBound) {
    ResetCommandErrorBoxes();
    host.errors.clear();
    host.stageVars[1] = 0;
    const cEdFlow flow =
        FlowOf({CountInStageVar1(), FlowOp(FLOWOP_START, FOPSCOPE_BY_ID, 1, 1, true)},
               TRIG_STAGE_START, 0, 1);
    SetFlows(std::vector<cEdFlow>(12, flow));
    SetFlows(std::vector<cEdFlow>(12, flow), other);
    chara.SetTarget(0, &other);
    other.SetTarget(0, &chara);
    StartFlow(chara, Flow(0));
    EXPECT_LE(host.stageVars[1], 1 + kMaxNestedStarts);
    ASSERT_NO_FATAL_FAILURE(ExpectOneBox({"互いに開始し合い"}));
    other.SetTarget(0, nullptr);
    ResetCommandErrorBoxes();
}

// Two characters with the same ten start flows that start each other (as placed from one
// definition): each start from outside meets the bound, but the stage shows one box, the
// first; the second goes to the report log only. A new stage boxes it again.
TEST_F(FlowOpTest, TheBoundMetOnManyCharactersShowsOneBoxAStage) {
    ResetCommandErrorBoxes();
    host.errors.clear();
    const cEdFlow flow = FlowOf(
        {CountInStageVar1(), FlowOp(FLOWOP_START, FOPSCOPE_OTHERS, 0, 0, true)}, TRIG_STAGE_START);
    SetFlows(std::vector<cEdFlow>(10, flow));
    SetFlows(std::vector<cEdFlow>(10, flow), other);
    StartFlow(chara, Flow(0));
    StartFlow(other, OtherFlow(0));
    EXPECT_EQ(host.errors.size(), 1u);
    ResetCommandErrorBoxes();
    StartFlow(other, OtherFlow(0));
    EXPECT_EQ(host.errors.size(), 2u);
    ResetCommandErrorBoxes();
}

// Starts from outside within one flow pass share one count. A flow of 20 copies of "start the
// flows of ID 1" (one step) starts five stage-start flows that start each other: each of its
// 100 starts from outside runs 1 + 64 nested runs (5 x 65 x 4 = 1,300 nested starts a copy),
// 6,500 runs in all, whole. With twenty such flows the first start from outside meets the
// bound (F runs, as a start outside any pass makes); the other 19 flows of that copy, and the
// 20 of each of the 19 copies after it, run only themselves (one count each, their nested
// starts refused): F + 19 + 19 x 20 = F + 399. The next pass has the whole count again.
TEST_F(FlowOpTest, StartsFromOutsideInOnePassShareOneCount) {
    for (const int cycle : {5, 20}) {
        SCOPED_TRACE(cycle);
        ResetCommandErrorBoxes();
        host.errors.clear();
        const cEdFlow member =
            FlowOf({CountInStageVar1(), FlowOp(FLOWOP_START, FOPSCOPE_BY_ID, 1, 0, true)},
                   TRIG_STAGE_START, 0, 1);
        std::vector<cEdFlow> flows(static_cast<size_t>(cycle), member);
        flows.push_back(FlowOf(
            {Loop(20, 1), FlowOp(FLOWOP_START, FOPSCOPE_BY_ID, 1, 0, true), Cmd(CCMD_WAIT, 9)}));
        SetFlows(flows);
        host.stageVars[1] = 0;
        StartFlow(chara, Flow(0));
        const int32_t alone = host.stageVars[1];
        for (int pass = 0; pass < 2; ++pass) {
            host.stageVars[1] = 0;
            StartFlow(chara, Flow(cycle));
            RunFlowPass(chara, 0);
            EXPECT_EQ(host.stageVars[1], cycle == 5 ? 6500 : alone + 399);
        }
        EXPECT_EQ(host.errors.size(), cycle == 5 ? 0u : 1u);
    }
    ResetCommandErrorBoxes();
}

// Runs are made depth first, as the calls of subroutines: a stage-start flow that starts two
// flows of one ID runs the first whole (with the flow it starts in turn) before the second
// starts, and its own next command after both. The sounds come 1, 2, 4, 3, 9 (heard as user
// sounds, 16 on).
TEST_F(FlowOpTest, NestedRunsRunDepthFirstBeforeTheCommandAfterThem) {
    host.sounds.clear();
    SetFlows(
        {FlowOf({Sound(1, true), FlowOp(FLOWOP_START, FOPSCOPE_BY_ID, 5, 0, true), Sound(9, true)},
                TRIG_STAGE_START),
         FlowOf({Sound(2, true), FlowOp(FLOWOP_START, FOPSCOPE_BY_ID, 6, 0, true)},
                TRIG_STAGE_START, 0, 5),
         FlowOf({Sound(3, true)}, TRIG_STAGE_START, 0, 5),
         FlowOf({Sound(4, true)}, TRIG_STAGE_START, 0, 6)});
    StartFlow(chara, Flow(0));
    EXPECT_EQ(host.sounds, (std::vector<int32_t>{17, 18, 20, 19, 25}));
    for (const cFlowInst& f : chara.flow.vFlowInsts) EXPECT_FALSE(f.bRunning);
}

// A chain of 100,000 stage-start flows, each starting the next: 25 flows of IDs 1..25 on each
// of 4,000 characters, the 25th starting ID 1 of the next character (target 1). Every flow
// runs once, with no box; the runs keep their path on a work list of their own, where one
// native stack frame a run (some hundreds of bytes) would have taken far more than a thread
// has.
TEST_F(FlowOpTest, AChainOfAHundredThousandFlowsRunsWhole) {
    constexpr int kIds = 25;
    constexpr int kCharas = 4000;
    ResetCommandErrorBoxes();
    host.errors.clear();
    host.stageVars[1] = 0;
    std::vector<cEdFlow> flows;
    for (int id = 1; id <= kIds; ++id) {
        const bool last = id == kIds;
        flows.push_back(FlowOf({CountInStageVar1(), FlowOp(FLOWOP_START, FOPSCOPE_BY_ID,
                                                           last ? 1 : id + 1, last ? 1 : 0, true)},
                               TRIG_STAGE_START, 0, id));
    }
    std::vector<std::unique_ptr<cCharaBase>> charas;
    for (int i = 0; i < kCharas; ++i) {
        charas.push_back(std::make_unique<cCharaBase>());
        charas.back()->mv.nObjId = 100 + i;
        SetFlows(flows, *charas.back());
    }
    for (int i = 0; i + 1 < kCharas; ++i) charas[i]->SetTarget(0, charas[i + 1].get());
    StartFlow(*charas[0], charas[0]->flow.vFlowInsts[0]);
    EXPECT_EQ(host.stageVars[1], kIds * kCharas);
    EXPECT_TRUE(host.errors.empty());
    for (int i = 0; i + 1 < kCharas; ++i) charas[i]->SetTarget(0, nullptr);
}

// Flows that each start the two flows of the next ID, 21 IDs deep, fan out without a cycle:
// one start from outside would make 2 + 4 + ... + 2^20 = 2,097,150 nested runs. It makes the
// bound's 1,048,576 and itself, the first, in the order of calls: the first flow of ID 1, both
// of ID 2, and the whole tree under the first of ID 2 (of IDs 3 to 21, 2^(L-2) runs of ID L,
// half of them by each of its two flows): 1 + 2 + (2^20 - 2) = 1 + 1,048,576.
// The box says the starts fan out, not that the flows start each other. Each flow counts in a
// stage variable of its own (a variable holds at most 999,999).
TEST_F(FlowOpTest, AFanOutMeetsTheBoundAndSaysSo) {
    ResetCommandErrorBoxes();
    host.errors.clear();
    std::vector<cEdFlow> flows;
    for (int id = 1; id <= 21; ++id) {
        for (int copy = 0; copy < 2; ++copy) {
            cEdCommand count = CountInStageVar1();
            count.params[2] = 2 * (id - 1) + copy + 1;
            std::vector<cEdCommand> cmds = {count};
            if (id < 21) cmds.push_back(FlowOp(FLOWOP_START, FOPSCOPE_BY_ID, id + 1, 0, true));
            flows.push_back(FlowOf(cmds, TRIG_STAGE_START, 0, id));
        }
    }
    SetFlows(flows);
    for (int var = 1; var <= 42; ++var) host.stageVars[var] = 0;
    StartFlow(chara, Flow(0));
    int64_t total = 0;
    for (int id = 1; id <= 21; ++id) {
        SCOPED_TRACE(id);
        const int32_t first = host.stageVars[2 * (id - 1) + 1];
        const int32_t second = host.stageVars[2 * (id - 1) + 2];
        total += first + second;
        if (id == 1) {
            EXPECT_EQ(first, 1);
            EXPECT_EQ(second, 0);
        } else if (id == 2) {
            EXPECT_EQ(first, 1);
            EXPECT_EQ(second, 1);
        } else {
            EXPECT_EQ(first, 1 << (id - 3));
            EXPECT_EQ(second, 1 << (id - 3));
        }
    }
    EXPECT_EQ(total, 1 + kMaxNestedStarts);
    ASSERT_NO_FATAL_FAILURE(ExpectOneBox({"枝分かれ", "上限（1048576 回）"}, {"互いに開始し合"}));
    ResetCommandErrorBoxes();
}

}  // namespace
