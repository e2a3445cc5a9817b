// Characters placed from one definition share its flows and the expansion of their loops: a
// change (an arrangement, a command that keeps a value in its record) gives the character a
// copy of that one command, the definition and the other characters keep the shared one, and
// every run goes on exactly as it would on a copy of its own. What a character holds of its own
// counts into the stage's bound, whatever its loops expand to.
#include <algorithm>
#include <memory>
#include <tuple>

#include "data/behaviour/flow_bounds.h"
#include "engine/arrange.h"
#include "engine/command_error.h"
#include "flow_fixture.h"
#include "platform/text_encoding.h"

namespace {

class FlowSharingTest : public EngineFlowTest {
protected:
    void SetUp() override {
        EngineFlowTest::SetUp();
        other.ch.nHp = 10;
        other.mv.nOperator = 1;
        other.mv.nObjId = 8;
    }
    // Whether every flow of `c` is the flow of that place in `def`.
    static bool Shares(const cCharaBase& c, const cFlowList& def) {
        if (def.size() != c.flow.vFlowInsts.size()) return false;
        for (size_t i = 0; i < def.size(); ++i) {
            const cFlowInst& inst = c.flow.vFlowInsts[i];
            if (inst.pFlow != &def[i] || !inst.source.SharesWith(def)) return false;
        }
        return true;
    }
    cCharaBase other;
};

TEST_F(FlowSharingTest, AnArrangementGivesOnlyItsCharacterACopyOfTheOneCommand) {
    host.commonVars[1] = 1000;
    cEdCommand shot = Cmd(CCMD_SHOT, 0);
    shot.shot.emplace();
    shot.shot->nCount = 1;
    const cFlowList def = {FlowOf({Cmd(CCMD_WAIT, 1), Arrange(CCMD_SHOT, 5, CALC_SET, 0, 1), shot}),
                           FlowOf({Cmd(CCMD_WAIT)})};
    SetupFlows(chara, def, 0, -1);
    SetupFlows(other, def, 0, -1);
    EXPECT_TRUE(Shares(chara, def));
    EXPECT_TRUE(Shares(other, def));

    // The wait only reads its record; the arrangement's change reaches the shot as it starts.
    StartFlow(chara, Flow(0));
    for (int step = 0; step < 100 && Flow(0).bRunning; ++step) RunFlowPass(chara, 0);
    EXPECT_FALSE(Flow(0).bRunning);
    EXPECT_TRUE(Shares(chara, def)) << "the flows stay the definition's";
    ASSERT_EQ(Flow(0).vEdits.size(), 1u) << "a copy of the shot alone";
    EXPECT_EQ(Flow(0).vEdits.begin()->nIndex, 2);
    EXPECT_EQ(RecordOf(Flow(0), 2)->shot->nCount, 127) << "1000 held to 127";
    EXPECT_EQ(RecordOf(Flow(0), 0), &def[0].commands[0]) << "the others read the definition";
    EXPECT_EQ(def[0].commands[2].shot->nCount, 1) << "the definition is as it was";
    EXPECT_TRUE(other.flow.vFlowInsts[0].vEdits.empty());
    EXPECT_EQ(RecordOf(other.flow.vFlowInsts[0], 2), &def[0].commands[2]);

    // A copy of the character shares the changed command until one of them changes it again.
    cCharaBase copy;
    copy.CopyFrom(chara);
    EXPECT_EQ(RecordOf(copy.flow.vFlowInsts[0], 2), RecordOf(Flow(0), 2));
    // Removing a flow leaves the other character's flows whole.
    RemoveFlow(other, 1);
    EXPECT_EQ(other.flow.vFlowInsts.size(), 1u);
    EXPECT_EQ(other.flow.vFlowInsts[0].pFlow, &def[0]);
    EXPECT_EQ(def.size(), 2u);
}

TEST_F(FlowSharingTest, ARunOnSharedFlowsMatchesARunOnACopyOfItsOwn) {
    // Two sounds in parallel, then a wait and a sound: playing a sound only reads its record.
    host.recordEvents = true;
    const std::vector<cEdFlow> flows = {
        FlowOf({Sound(3, true), Sound(4, true), Cmd(CCMD_WAIT, 1), Sound(5)}),
        FlowOf({Cmd(CCMD_WAIT, 2), Sound(6)})};
    using Seen = std::tuple<int, int, int, int, int>;
    const auto run = [&](cCharaBase& c) {
        host.events.clear();
        host.sounds.clear();
        StartFlow(c, c.flow.vFlowInsts[0]);
        StartFlow(c, c.flow.vFlowInsts[1]);
        std::vector<Seen> seen;
        for (int step = 0; step < 40; ++step) {
            RunFlowPass(c, 0);
            for (const EngineEvent& e : host.events)
                seen.emplace_back(step, e.kind, e.nFlow, e.nCmd, e.nCmdKind);
            host.events.clear();
        }
        return std::pair(seen, host.sounds);
    };
    SetFlows(flows);  // a list of its own
    const auto own = run(chara);

    const cFlowList def = flows;
    SetupFlows(other, def, 0, -1);
    const auto shared = run(other);
    EXPECT_TRUE(Shares(other, def));
    for (const cFlowInst& flow : other.flow.vFlowInsts) EXPECT_TRUE(flow.vEdits.empty());
    EXPECT_EQ(shared.first, own.first);
    EXPECT_EQ(shared.second, own.second);
    EXPECT_EQ(own.second, (std::vector<int32_t>{19, 20, 21, 22}));
}

TEST_F(FlowSharingTest, AJumpsTimeIsWrittenIntoItsRecordForItsCharacter) {
    // A jump's start writes its time into its command: the character's record of it, which
    // every copy of the command reads; the definition stays as it was.
    cEdCommand jump = Cmd(CCMD_JUMP, 0);
    jump.params = {0, 0, 3, 0, 0};
    const cFlowList def = {FlowOf({Loop(3, 1), jump}), FlowOf({Cmd(CCMD_WAIT)})};
    SetupFlows(chara, def, 0, -1);
    EXPECT_TRUE(Shares(chara, def));
    EXPECT_EQ(def[0].commands[1].nTime, 0);
    ASSERT_TRUE(Flow(0).jumps);
    ASSERT_EQ(Flow(0).jumps->size(), 1u);
    const cEdCommand& written = (*Flow(0).jumps)[0].record;
    EXPECT_EQ(written.nTime, chara.JumpDuration(3));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(RecordOf(Flow(0), k), &written) << k;
        EXPECT_EQ(CmdAt(0, k).nTime, TenthsToSteps(written.nTime, 1)) << k;
        EXPECT_DOUBLE_EQ(CmdAt(0, k).dSpeed, chara.JumpSpeedForHeight(3)) << k;
    }
}

TEST_F(FlowSharingTest, CharactersOfOneDefinitionShareTheExpansionOfItsLoops) {
    const cFlowList def = {FlowOf({Loop(1000, 1), Cmd(CCMD_WAIT, 1)}), FlowOf({Cmd(CCMD_WAIT)})};
    SetupFlows(chara, def, 0, -1);
    SetupFlows(other, def, 0, -1);
    EXPECT_EQ(Flow(0).order, other.flow.vFlowInsts[0].order);
    EXPECT_EQ(def[0].commands.size(), 2u) << "the definition keeps its loop";
    for (const cCharaBase* c : {&chara, &other}) {
        EXPECT_EQ(c->flow.vFlowInsts[0].CmdCount(), 1000);
        EXPECT_TRUE(Shares(*c, def));
        // Two flows' instances and nothing for the 1,000 commands.
        EXPECT_LE(c->flow.CountedBytes(), 2 * static_cast<int64_t>(sizeof(cFlowInst)) + 512);
    }
}

TEST_F(FlowSharingTest, WhatACharacterHoldsDoesNotFollowFromItsLoops) {
    ASSERT_EQ(cFlowBytesHeld::Total(), 0) << "no other character holds flows";
    // One wait, and 65,535 x 1 before a wait: the same to hold before they run.
    SetupFlows(chara, cFlowList{FlowOf({Cmd(CCMD_WAIT, 1)})}, 0, -1);
    SetupFlows(other, cFlowList{FlowOf({Loop(65535, 1), Cmd(CCMD_WAIT, 1)})}, 0, -1);
    EXPECT_EQ(other.flow.vFlowInsts[0].CmdCount(), 65535);
    EXPECT_EQ(chara.flow.CountedBytes(), other.flow.CountedBytes());
    // Running all of it, one command at a time, holds one command's state at a time.
    StartFlow(other, other.flow.vFlowInsts[0]);
    int64_t most = 0;
    for (int step = 0; step < 65535 * 6 + 10 && other.flow.vFlowInsts[0].bRunning; ++step) {
        RunFlowPass(other, 0);
        most = std::max<int64_t>(most, other.flow.HeldBytes());
    }
    EXPECT_FALSE(other.flow.vFlowInsts[0].bRunning);
    EXPECT_LE(most, chara.flow.CountedBytes() + 2 * static_cast<int64_t>(sizeof(cCmdInst)));
    EXPECT_EQ(cFlowBytesHeld::Total(), chara.flow.CountedBytes() + other.flow.CountedBytes());

    // A flow an item adds counts with the character's own.
    const int64_t before = chara.flow.CountedBytes();
    SetupFlows(chara, std::vector<cEdFlow>{FlowOf({Cmd(CCMD_WAIT), Cmd(CCMD_WAIT)})}, 1, -1);
    EXPECT_GT(chara.flow.CountedBytes(), before);
    // A copy of a character holds as much again, and gives it back when it goes.
    const int64_t total = cFlowBytesHeld::Total();
    {
        cCharaBase copy;
        copy.CopyFrom(chara);
        EXPECT_EQ(cFlowBytesHeld::Total(), total + chara.flow.CountedBytes());
    }
    EXPECT_EQ(cFlowBytesHeld::Total(), total);
}

TEST_F(FlowSharingTest, PastTheStageBoundACharacterGainsNoFlowsAndPlayGoesOn) {
    ASSERT_EQ(cFlowBytesHeld::Total(), 0);
    // A definition of 8,192 flows of one wait each: some 3 MB held a character, so the stage's
    // bound of 256 MB takes several dozen of them and then refuses the next.
    const cFlowList def = std::vector<cEdFlow>(8192, FlowOf({Cmd(CCMD_WAIT, 1)}));
    const int64_t cost = FlowsCost(def.List());
    std::vector<std::unique_ptr<cCharaBase>> crowd;
    const auto place = [&] {
        crowd.push_back(std::make_unique<cCharaBase>());
        return SetupFlows(*crowd.back(), def, 0, -1);
    };
    int placed = 0;
    while (place() == 8192) ++placed;
    EXPECT_EQ(placed, static_cast<int>(crowd.size()) - 1);
    EXPECT_GT(placed, 10);
    // The one refused had no room for what it would hold (the hero's reserve is no room for
    // others), and holds nothing.
    EXPECT_GT(cFlowBytesHeld::Total() + cost, kMaxStageFlowBytes - kHeroFlowReserve);
    EXPECT_LE(cFlowBytesHeld::Total(), kMaxStageFlowBytes);
    EXPECT_TRUE(crowd.back()->flow.vFlowInsts.empty());
    // Flows an item would add are refused as well; the flows held run on.
    EXPECT_EQ(SetupFlows(*crowd.front(), def, 1, -1), 0);
    EXPECT_EQ(crowd.front()->flow.vFlowInsts.size(), 8192u);
    StartFlow(*crowd.front(), crowd.front()->flow.vFlowInsts[0]);
    RunFlowPass(*crowd.front(), 0);
    EXPECT_TRUE(crowd.front()->flow.vFlowInsts[0].bRunning);
    // A flow that would start more commands at once than the room left holds ends there.
    cCharaBase& last = *crowd.back();
    ASSERT_EQ(
        SetupFlows(last, cFlowList{FlowOf({Loop(40000, 1), Cmd(CCMD_WAIT, 100, true)})}, 0, -1), 1);
    StartFlow(last, last.flow.vFlowInsts[0]);
    RunFlowPass(last, 0);
    EXPECT_FALSE(last.flow.vFlowInsts[0].bRunning);
    EXPECT_LT(last.flow.vFlowInsts[0].vLive.size(), 40000u);
    EXPECT_EQ(CmdState(last.flow.vFlowInsts[0], 0).nRest, 0) << "its commands ended with it";
    // Nor do many flows of one character that each start fewer commands at once than are
    // counted together: 64 flows of 1,000 would hold some 10 MB.
    cCharaBase& many = *crowd.emplace_back(std::make_unique<cCharaBase>());
    const cEdFlow thousand = FlowOf({Loop(1000, 1), Cmd(CCMD_WAIT, 100, true)});
    ASSERT_EQ(SetupFlows(many, cFlowList{std::vector<cEdFlow>(64, thousand)}, 0, -1), 64);
    for (cFlowInst& flow : many.flow.vFlowInsts) {
        StartFlow(many, flow);
        if (StepFlow(many, flow) == 1) StopFlow(many, flow);
    }
    EndFlowPass(many);
    EXPECT_TRUE(std::any_of(many.flow.vFlowInsts.begin(), many.flow.vFlowInsts.end(),
                            [](const cFlowInst& flow) { return !flow.bRunning; }));
    // The stage never holds more than its bound, the flows ended there included.
    EXPECT_LE(cFlowBytesHeld::Total(), kMaxStageFlowBytes);
    // A character that goes gives back what it held (less than the cost asked of one arriving,
    // which counts a running command for every flow), and with room enough another arrives.
    const auto room = [] { return kMaxStageFlowBytes - cFlowBytesHeld::Total(); };
    const int64_t before = room();
    const int64_t held = crowd.front()->flow.HeldBytes();
    crowd.erase(crowd.begin());
    EXPECT_EQ(room(), before + held);
    while (!StageFlowRoomFor(cost)) crowd.erase(crowd.begin());
    EXPECT_EQ(place(), 8192);
    crowd.clear();
    EXPECT_EQ(cFlowBytesHeld::Total(), 0);
}

}  // namespace

// Every list of run state asks the bound before it grows: after every pass of each of these
// runs the count is what the character holds.
TEST_F(FlowSharingTest, EveryListOfRunStateThatGrowsIsCounted) {
    host.commonVars[1] = 1000;
    cEdCommand shot = Cmd(CCMD_SHOT, 0);
    shot.shot.emplace();
    shot.shot->nCount = 1;
    std::vector<cEdCommand> atOnce;
    for (int i = 0; i < 40; ++i) atOnce.push_back(Sound(1, true));
    atOnce.push_back(Cmd(CCMD_WAIT, 1));
    struct Case {
        const char* name;
        std::vector<cEdCommand> commands;
    };
    const Case cases[] = {
        {"an arrangement: a change queued and a record of its own",
         {Cmd(CCMD_WAIT, 1), Arrange(CCMD_SHOT, 5, CALC_SET, 0, 1), shot}},
        {"forty commands started at once", atOnce},
        {"a loop of waits run one at a time", {Loop(300, 1), Cmd(CCMD_WAIT, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cCharaBase one;
        one.ch.nHp = 10;
        one.mv.nObjId = 9;
        SetupFlows(one, cFlowList{FlowOf(c.commands)}, 0, -1);
        cFlowInst& flow = one.flow.vFlowInsts[0];
        StartFlow(one, flow);
        int passes = 0;
        for (; passes < 5000 && flow.bRunning; ++passes) {
            RunFlowPass(one, 0);
            ASSERT_EQ(one.flow.CountedBytes(), one.flow.HeldBytes()) << "after pass " << passes;
        }
        EXPECT_FALSE(flow.bRunning);
        EXPECT_GT(passes, 1);
    }
}
