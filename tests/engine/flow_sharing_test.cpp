// Characters placed from one definition share its flows until a change touches them: the
// first write (an arrangement, a flow removed, a command that may keep a value in its record)
// gives the writer its own copy, the definition and the other characters keep the shared one,
// and every run goes on exactly as it would on a copy of its own.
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
    // Whether every instance of `c` points into its current definitions.
    static bool Linked(const cCharaBase& c) {
        const std::vector<cEdFlow>& defs = c.flow.Defs();
        if (defs.size() != c.flow.vFlowInsts.size()) return false;
        for (size_t i = 0; i < defs.size(); ++i) {
            const cFlowInst& inst = c.flow.vFlowInsts[i];
            if (inst.pFlow != &defs[i] || inst.vCmds.size() != defs[i].commands.size())
                return false;
            for (size_t k = 0; k < inst.vCmds.size(); ++k)
                if (inst.vCmds[k].pCmd != &defs[i].commands[k]) return false;
        }
        return true;
    }
    cCharaBase other;
};

TEST_F(FlowSharingTest, AnArrangementGivesOnlyItsCharacterACopyOfTheFlows) {
    host.commonVars[1] = 1000;
    cEdCommand shot = Cmd(CCMD_SHOT, 0);
    shot.shot.emplace();
    shot.shot->nCount = 1;
    const cFlowList def = {FlowOf({Cmd(CCMD_WAIT, 1), Arrange(CCMD_SHOT, 5, CALC_SET, 0, 1), shot}),
                           FlowOf({Cmd(CCMD_WAIT)})};
    SetupFlows(chara, def, 0, -1);
    SetupFlows(other, def, 0, -1);
    for (const cCharaBase* c : {&chara, &other}) {
        EXPECT_TRUE(c->flow.vFlowDefs.SharesWith(def));
        EXPECT_TRUE(Linked(*c));
    }

    // The wait only reads its record; the arrangement's change reaches the shot as it starts.
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    EXPECT_TRUE(chara.flow.vFlowDefs.SharesWith(def)) << "nothing written yet";
    for (int step = 0; step < 100 && Flow(0).bRunning; ++step) RunFlowPass(chara, 0);
    EXPECT_FALSE(Flow(0).bRunning);
    EXPECT_FALSE(chara.flow.vFlowDefs.SharesWith(def));
    EXPECT_TRUE(Linked(chara)) << "both flows now read the character's own copy";
    EXPECT_EQ(chara.flow.Defs()[0].commands[2].shot->nCount, 127) << "1000 held to 127";
    EXPECT_EQ(def[0].commands[2].shot->nCount, 1) << "the definition is as it was";
    EXPECT_TRUE(other.flow.vFlowDefs.SharesWith(def));
    EXPECT_TRUE(Linked(other));

    // Removing a flow is a change too; the other character's flows stay whole.
    RemoveFlow(other, 1);
    EXPECT_FALSE(other.flow.vFlowDefs.SharesWith(def));
    EXPECT_TRUE(Linked(other));
    EXPECT_EQ(other.flow.Defs().size(), 1u);
    EXPECT_EQ(def.size(), 2u);
}

TEST_F(FlowSharingTest, ARunOnSharedFlowsMatchesARunOnACopyOfItsOwn) {
    // Two sounds in parallel, then a wait and a sound. Playing a sound takes its record to
    // change, so the sharing character copies its flows in the middle of its first pass: the
    // pass still goes on to the second sound in the same step.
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
    SetFlows(flows);  // the character's own copy
    const auto own = run(chara);

    const cFlowList def = flows;
    SetupFlows(other, def, 0, -1);
    ASSERT_TRUE(other.flow.vFlowDefs.SharesWith(def));
    const auto shared = run(other);
    EXPECT_FALSE(other.flow.vFlowDefs.SharesWith(def)) << "the sound took a copy";
    EXPECT_TRUE(Linked(other));
    EXPECT_EQ(shared.first, own.first);
    EXPECT_EQ(shared.second, own.second);
    EXPECT_EQ(own.second, (std::vector<int32_t>{19, 20, 21, 22}));
}

TEST_F(FlowSharingTest, AJumpIsBuiltOnTheCharactersOwnCopy) {
    // A jump's start writes its time into its command: a character with one never shares.
    cEdCommand jump = Cmd(CCMD_JUMP, 0);
    const cFlowList def = {FlowOf({jump}), FlowOf({Cmd(CCMD_WAIT)})};
    SetupFlows(chara, def, 0, -1);
    EXPECT_FALSE(chara.flow.vFlowDefs.SharesWith(def));
    EXPECT_TRUE(Linked(chara));
    EXPECT_EQ(def[0].commands[0].nTime, 0);
}

TEST_F(FlowSharingTest, CharactersOfOneDefinitionShareTheExpansionOfItsLoops) {
    const cFlowList def = {FlowOf({Loop(1000, 1), Cmd(CCMD_WAIT, 1)}), FlowOf({Cmd(CCMD_WAIT)})};
    SetupFlows(chara, def, 0, -1);
    SetupFlows(other, def, 0, -1);
    EXPECT_TRUE(chara.flow.vFlowDefs.SharesWith(other.flow.vFlowDefs));
    EXPECT_EQ(def[0].commands.size(), 2u) << "the definition keeps its loop";
    for (const cCharaBase* c : {&chara, &other}) {
        EXPECT_EQ(c->flow.Defs()[0].commands.size(), 1000u);
        EXPECT_EQ(c->flow.vFlowInsts[0].vCmds.size(), 1000u);
        EXPECT_TRUE(Linked(*c));
        EXPECT_EQ(c->flow.loopsHeld.Held(), 1001);
    }
    // A change gives the changer a copy of the expansion; the other keeps the shared one.
    RemoveFlow(other, 1);
    EXPECT_FALSE(other.flow.vFlowDefs.SharesWith(chara.flow.vFlowDefs));
    EXPECT_TRUE(Linked(other));
    EXPECT_EQ(other.flow.Defs()[0].commands.size(), 1000u);
    EXPECT_EQ(chara.flow.Defs().size(), 2u);
}

TEST_F(FlowSharingTest, TheCommandsOfTheLiveCharactersTogetherStayUnderTheStageBound) {
    ResetCommandErrorBoxes();
    ASSERT_EQ(cLoopCommandsHeld::Total(), 0) << "no other character holds commands";
    // 16,383 x 1 before a wait: 16,383 commands, just within the bound of one character, which
    // characters of the definition share. Each keeps run state for all of them, so the stage
    // holds 1,048,576 at most: 64 x 16,383 = 1,048,512 for the first 64.
    const cFlowList def = {FlowOf({Loop(16383, 1), Cmd(CCMD_WAIT, 1)})};
    std::vector<std::unique_ptr<cCharaBase>> crowd;
    const auto place = [&] {
        crowd.push_back(std::make_unique<cCharaBase>());
        SetupFlows(*crowd.back(), def, 0, -1);
        return crowd.back()->flow.Defs()[0].commands.size();
    };
    for (int i = 0; i < 64; ++i) ASSERT_EQ(place(), 16383u) << i;
    EXPECT_EQ(cLoopCommandsHeld::Total(), 1048512);
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(crowd.front()->flow.vFlowDefs.SharesWith(crowd.back()->flow.vFlowDefs));

    // The 65th finds 64 commands of room, too few for the expansion: it takes the flows
    // without their loop, the wait alone, and one box tells it for the stage.
    EXPECT_EQ(place(), 1u);
    EXPECT_EQ(crowd.back()->flow.vFlowInsts[0].vCmds.size(), 1u);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find(SJ("ステージ全体のコマンド数の上限（1048576）")),
              std::string::npos)
        << host.errors[0];
    // So do the 66th and 67th: none copies an expansion of its own.
    EXPECT_EQ(place(), 1u);
    EXPECT_EQ(place(), 1u);
    for (size_t i = 64; i < 67; ++i) EXPECT_TRUE(Linked(*crowd[i])) << i;
    EXPECT_EQ(cLoopCommandsHeld::Total(), 1048512 + 3);
    EXPECT_EQ(host.errors.size(), 1u) << "one box a stage";

    // A character that goes gives its room back: 1,048,576 - (1,048,515 - 16,383) = 16,444,
    // enough for the shared expansion again. A copy of a character holds as much again.
    crowd.erase(crowd.begin());
    EXPECT_EQ(cLoopCommandsHeld::Total(), 1048515 - 16383);
    EXPECT_EQ(place(), 16383u);
    EXPECT_TRUE(crowd.front()->flow.vFlowDefs.SharesWith(crowd.back()->flow.vFlowDefs));
    {
        cCharaBase copy;
        copy.CopyFrom(*crowd.front());
        EXPECT_EQ(cLoopCommandsHeld::Total(), 1048515 + 16383);
    }
    crowd.clear();
    EXPECT_EQ(cLoopCommandsHeld::Total(), 0);
}

TEST_F(FlowSharingTest, EveryCommandCountsWhateverItsLoopsWereExpandedFrom) {
    ASSERT_EQ(cLoopCommandsHeld::Total(), 0);
    // Flows without a loop count their commands: 3 + 1.
    SetupFlows(chara,
               cFlowList{FlowOf({Cmd(CCMD_WAIT), Cmd(CCMD_WAIT), Cmd(CCMD_WAIT)}),
                         FlowOf({Cmd(CCMD_WAIT)})},
               0, -1);
    EXPECT_EQ(chara.flow.loopsHeld.Held(), 4);

    // A definition whose loop a file's read cut: 65,535 x 1 before a wait is cut at the bound
    // of one character, floor((16,384 - 2) / 1) = 16,382 copies beside the wait, 16,383
    // commands. The definition keeps its loop and the cut expansion beside it, which the
    // character takes whole and counts.
    std::vector<cEdFlow> read = {FlowOf({Loop(65535, 1), Cmd(CCMD_WAIT, 1)})};
    std::vector<cEdFlow> expanded;
    ASSERT_EQ(BoundCharaFlowsAtRead(read, kMaxFileLoopCommands, expanded), kMaxCharaFlowCommands);
    const cFlowList def = read;
    def.SetExpanded(std::move(expanded));
    SetupFlows(other, def, 0, -1);
    EXPECT_EQ(other.flow.Defs()[0].commands.size(), 16383u);
    EXPECT_TRUE(other.flow.vFlowDefs.SharesWith(ExpandedFlows(def))) << "the expansion read";
    EXPECT_EQ(other.flow.loopsHeld.Held(), 16383);
    EXPECT_EQ(cLoopCommandsHeld::Total(), 4 + 16383);

    // A flow an item adds counts with the character's own.
    SetupFlows(chara, std::vector<cEdFlow>{FlowOf({Cmd(CCMD_WAIT), Cmd(CCMD_WAIT)})}, 1, -1);
    EXPECT_EQ(chara.flow.loopsHeld.Held(), 6);
    EXPECT_EQ(cLoopCommandsHeld::Total(), 6 + 16383);
}

}  // namespace
