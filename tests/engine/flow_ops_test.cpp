// Flow list operations: removal, stop for good, pause and resume, replacing the instances.
#include "engine/arrange.h"
#include "engine/engine_flow_runner.h"
#include "engine/vocabulary.h"
#include "flow_fixture.h"

namespace {

std::vector<cEdFlow> FiveFlows() {
    std::vector<cEdFlow> flows;
    for (int i = 0; i < 5; ++i)
        flows.push_back(FlowOf({Cmd(CCMD_WAIT, i + 1)}, 0, 0, i < 3 ? 1 : 2));
    return flows;
}

void AddRequest(cCharaBase& c, int serial) {
    c.flow.animeReqs.emplace_back().nFlowSerial = serial;
}

TEST_F(EngineFlowTest, RemovingTheThirdOfFiveFlowsRelinksTheRest) {
    SetFlows(FiveFlows());
    for (int i = 0; i < 5; ++i) AddRequest(chara, Flow(i).nSerial);
    const int removedSerial = Flow(2).nSerial;
    StartFlow(chara, Flow(2));
    RemoveFlow(chara, 2);
    ASSERT_EQ(chara.flow.vFlowInsts.size(), 4u);
    const int times[] = {1, 2, 4, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Flow(i).nIndex, i);
        EXPECT_EQ(CmdAt(i, 0).pCmd, &Flow(i).pFlow->commands[0]);
        EXPECT_EQ(Flow(i).pFlow->commands[0].nTime, times[i]);
    }
    EXPECT_EQ(chara.flow.animeReqs.size(), 4u);
    for (const cAnimeReq& r : chara.flow.animeReqs) EXPECT_NE(r.nFlowSerial, removedSerial);
}

TEST_F(EngineFlowTest, RemovingByIdentity) {
    SetFlows(FiveFlows());
    EXPECT_EQ(RemoveFlowsById(chara, 9), -1);
    EXPECT_EQ(chara.flow.vFlowInsts.size(), 5u);
    AddRequest(chara, Flow(4).nSerial);
    AddRequest(chara, Flow(0).nSerial);
    EXPECT_EQ(RemoveFlowsById(chara, 1), 0);
    ASSERT_EQ(chara.flow.vFlowInsts.size(), 2u);
    EXPECT_EQ(chara.flow.animeReqs.size(), 1u);
    EXPECT_EQ(Flow(1).nIndex, 1);
    EXPECT_EQ(Flow(1).pFlow->nFlowId, 2);
    EXPECT_EQ(RemoveFlowsById(chara, 0), 0);
    EXPECT_TRUE(chara.flow.vFlowInsts.empty());
    EXPECT_TRUE(chara.flow.animeReqs.empty());
}

TEST_F(EngineFlowTest, DeletedFlowsGoAfterThePass) {
    SetFlows(FiveFlows());
    for (int i = 0; i < 5; ++i) StartFlow(chara, Flow(i));
    Flow(1).bDelete = Flow(2).bDelete = 1;
    chara.flow.bFlowDeletePending = 1;
    RunFlowPass(chara, 0);
    EXPECT_EQ(chara.flow.vFlowInsts.size(), 3u);
    EXPECT_EQ(chara.flow.bFlowDeletePending, 0);
    EXPECT_EQ(Flow(1).nStep, 1);
}

TEST_F(EngineFlowTest, StoppedForGoodKeepsRunningButIsNeverSteppedAgain) {
    cEdCommand animated = Cmd(CCMD_WAIT, 4);
    animated.nAnime = 1;
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 1), animated}, TRIG_ALWAYS, 3)});
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    StopFlowForever(chara, Flow(0));
    EXPECT_EQ(chara.flow.vGroupRunning[3], 1);
    RunFlowPass(chara, 0);
    EXPECT_TRUE(Flow(0).bRunning);
    EXPECT_EQ(Flow(0).nStep, 1);
    EXPECT_EQ(CmdAt(0, 0).nRest, 0);
    EXPECT_EQ(chara.flow.vGroupRunning[3], 0) << "its group is free at the end of the pass";
    // Its cue is due at its current step (1): it must not fire every step from now on.
    auto cues = std::make_shared<std::vector<cCmdAnimeCue>>(1);
    (*cues)[0].nAnime = 1;
    (*cues)[0].nStartStep = 1;
    Flow(0).cues = cues;
    chara.flow.animeReqs.clear();
    for (int i = 0; i < 5; ++i) RunFlowPass(chara, 0);
    EXPECT_TRUE(chara.flow.animeReqs.empty());
}

TEST_F(EngineFlowTest, PauseAndResumeContinueWhereTheFlowWas) {
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 1), Cmd(CCMD_WAIT, 2)})});
    StartFlow(chara, Flow(0));
    for (int i = 0; i < 8; ++i) RunFlowPass(chara, 0);
    EXPECT_EQ(Flow(0).nCur, 1);
    EXPECT_EQ(CmdAt(0, 1).nRest, 10);
    PauseFlow(Flow(0));
    for (int i = 0; i < 20; ++i) RunFlowPass(chara, 0);
    EXPECT_EQ(CmdAt(0, 1).nRest, 10);
    EXPECT_EQ(Flow(0).nStep, 8);
    ResumeFlow(Flow(0));
    int steps = 0;
    while (Flow(0).bRunning && steps < 100) {
        RunFlowPass(chara, 0);
        ++steps;
    }
    EXPECT_EQ(steps, 10);
}

TEST_F(EngineFlowTest, CopiedInstancesShareTheirDefinitionsAndKeepTheirOwnState) {
    SetFlows(FiveFlows());
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    cCharaBase copy;
    SetFlowInsts(copy, chara.flow.vFlowInsts);
    for (int i = 0; i < 5; ++i) {
        const cFlowInst& inst = copy.flow.vFlowInsts[static_cast<size_t>(i)];
        EXPECT_EQ(inst.pFlow, Flow(i).pFlow);
        EXPECT_TRUE(inst.source.SharesWith(Flow(i).source));
        EXPECT_EQ(CmdState(inst, 0).pCmd, &Flow(i).pFlow->commands[0]);
    }
    EXPECT_EQ(CmdState(copy.flow.vFlowInsts[0], 0).nRest, CmdAt(0, 0).nRest);
    // Each runs on alone.
    RunFlowPass(chara, 0);
    EXPECT_EQ(CmdState(copy.flow.vFlowInsts[0], 0).nRest, CmdAt(0, 0).nRest + 1);
}

TEST_F(EngineFlowTest, ItemArrangeCarriesToTheNextItemCommand) {
    host.commonVars[1] = 4;
    cEdCommand arrange = Cmd(ICMD_ARRANGE);
    arrange.nCmdSet = CMDSET_ITEM;
    arrange.params = {CCMD_STATUS_OP, 0, CALC_SET, 0, 1};
    std::vector<cEdCommand> first{arrange};
    EXPECT_EQ(RunItemCommands(chara, first), 0);
    EXPECT_EQ(chara.flow.lstItemChanges.size(), 1u);
    cEdCommand status;
    status.nCmdSet = CMDSET_ITEM;
    status.nKind = ICMD_STATUS_OP;
    status.params.assign(18, 0);
    std::vector<cEdCommand> second{status, status};
    EXPECT_EQ(RunItemCommands(chara, second), 0);
    EXPECT_EQ(second[0].params[8], 4);
    EXPECT_EQ(second[1].params[8], 0);
    EXPECT_TRUE(chara.flow.lstItemChanges.empty());
    chara.ch.nHp = 0;
    EXPECT_EQ(RunItemCommands(chara, second), 2);
}

}  // namespace

namespace {

TEST_F(EngineFlowTest, FlowsAddedToTheSteppingCharacterMidStepEndThatStepSafely) {
    // A command of no kind stands for an executor whose whole effect is the insertion.
    SetFlows({FlowOf({Cmd(CCMD_NONE, 1), Cmd(CCMD_WAIT, 1)}), FlowOf({Cmd(CCMD_WAIT, 1)})});
    int added = 0;
    host.onExec = [&](const EngineEvent& e) {
        if (e.nCmdKind != CCMD_NONE || added == 3) return;
        ++added;
        std::vector<cEdFlow> more(4, FlowOf({Cmd(CCMD_WAIT, 1)}));
        SetupFlows(chara, more, 1, 0);  // inserted in front: every instance moves
    };
    StartFlow(chara, Flow(0));
    for (int i = 0; i < 20; ++i) RunFlowPass(chara, 0);
    host.onExec = nullptr;
    EXPECT_EQ(added, 3);
    EXPECT_EQ(chara.flow.vFlowInsts.size(), 14u);
    for (size_t i = 0; i < chara.flow.vFlowInsts.size(); ++i)
        EXPECT_EQ(chara.flow.vFlowInsts[i].nIndex, static_cast<int32_t>(i));
}

TEST_F(EngineFlowTest, StoppingFlowAnimationsPausesWhatIsLeftAndDropsWhatIsDone) {
    auto add = [&](int serial, int remaining, int hold) {
        cAnimeReq& r = chara.flow.animeReqs.emplace_back();
        r.nFlowSerial = serial;
        r.nRemaining = remaining;
        r.nHold = hold;
    };
    add(1, 0, 0);
    add(1, 5, 0);
    add(1, -3, 4);
    add(2, 0, 0);
    StopFlowAnimes(chara, 1);
    ASSERT_EQ(chara.flow.animeReqs.size(), 3u);
    EXPECT_EQ(chara.flow.animeReqs.front().bPaused, 1);
    EXPECT_EQ(chara.flow.animeReqs.back().bPaused, 0) << "another flow's request";
    ResumeFlowAnimes(chara, 1);
    for (const cAnimeReq& r : chara.flow.animeReqs) EXPECT_EQ(r.bPaused, 0);
    DropFlowAnimes(chara, 1);
    EXPECT_EQ(chara.flow.animeReqs.size(), 1u);
}

}  // namespace
