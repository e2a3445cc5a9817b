// What a flow holds of its run, over many runs of its loops, on characters built in memory: for
// a table of shapes, the commands kept outside the live list stay what the next runs read (none,
// for every kind here), the records of its own stay one per changed copy, and the stage's count
// is at every pass exactly what the state walker finds in everything live, every tallied list
// walked entry by entry, so the bound is asked for every byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/behaviour/flow_bounds.h"
#include "engine/exec_stage_clear.h"
#include "flow_fixture.h"

namespace {

cEdCommand Move(int tenths, bool parallel = false) {
    cEdCommand c = Cmd(CCMD_STRAIGHT_MOVE, tenths, parallel);
    c.move = cEdMove{};
    c.move->nSpeed = 10;
    c.move->nDirection = 3;
    return c;
}

cEdCommand WithText(cEdCommand c, size_t bytes) {
    c.strText = std::string(bytes, 'x');
    return c;
}

cEdCommand Animated(cEdCommand c) {
    c.nAnime = 1;
    return c;
}

cEdCommand RunAnime(bool parallel) {
    cEdCommand c = Cmd(CCMD_RUN_ANIME, 1, parallel);
    c.params[0] = 1;
    return c;
}

cEdCommand Jump() {
    cEdCommand c = Cmd(CCMD_JUMP, 0);
    c.params = {0, 0, 3, 0, 0};
    return c;
}

// "ステージクリア" to a named stage: the name is kept in the command's own record.
cEdCommand NamedStageClear() {
    cEdCommand c = Cmd(CCMD_STAGE_CLEAR);
    c.params[SCLR_NEXT] = STAGECLEAR_PATH;
    c.strText = "data\\stg4\\Forest.stg4_002 with a name long enough to leave the string";
    return c;
}

// Every live holder's count against the walker: each holder's, and the stage's total against
// everything the character holds, walked, beside what `others` hold.
void ExpectCountedAsHeld(const cCharaBase& c, const cFlowBytesHeld* others = nullptr) {
    EXPECT_EQ(c.flow.held.Held(), HolderBytes(c.flow));
    for (const cFlowInst& inst : c.flow.vFlowInsts) EXPECT_EQ(inst.held.Held(), HolderBytes(inst));
    EXPECT_EQ(cFlowBytesHeld::Total(), c.flow.WalkedBytes() + (others ? others->Held() : 0));
}

struct RunShape {
    const char* name;
    std::vector<cEdCommand> commands;
    size_t edits;  // records of its own once the loop has run whole
};

void PrintTo(const RunShape& s, std::ostream* os) {
    *os << s.name;
}

const RunShape kRunShapes[] = {
    {"moves", {Loop(500, 2), Move(1), Move(1)}, 0},
    {"non_blocking_moves", {Loop(500, 2), Move(0, true), Move(0, true), Cmd(CCMD_WAIT, 1)}, 0},
    {"long_non_blocking_moves", {Loop(300, 1), Move(3, true), Cmd(CCMD_WAIT, 1)}, 0},
    {"waits", {Loop(500, 1), Cmd(CCMD_WAIT, 1)}, 0},
    {"arranged_moves",
     {Loop(200, 2), Arrange(CCMD_STRAIGHT_MOVE, 0, 0, 1, 1), WithText(Move(0), 4096)},
     200},
    {"arrangements_in_a_row", {Loop(400, 1), Arrange(CCMD_STRAIGHT_MOVE, 0, 0, 1, 1), Move(0)}, 1},
    {"animated_moves", {Loop(300, 2), Animated(Move(1)), Animated(Move(2, true))}, 0},
    {"animation_commands", {Loop(300, 2), RunAnime(true), RunAnime(false)}, 0},
    {"jumps", {Loop(20, 1), Jump()}, 0},
    {"named_stage_clears", {Loop(50, 2), NamedStageClear(), Cmd(CCMD_WAIT, 1)}, 50},
};

class FlowRunState : public EngineFlowTest, public ::testing::WithParamInterface<RunShape> {};

TEST_P(FlowRunState, StaysFlatAndIsCountedExactly) {
    const RunShape& shape = GetParam();
    SetFlows({FlowOf(shape.commands)});
    ExpectCountedAsHeld(chara);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        StartFlow(chara, Flow(0));
        int passes = 0;
        while (Flow(0).bRunning && passes < 100000) {
            RunFlowPass(chara, 0);
            ++passes;
            EXPECT_LE(Flow(0).vKept.size(), 0u);
            ExpectCountedAsHeld(chara);
            if (HasFailure()) FAIL() << "after pass " << passes;
        }
        ASSERT_FALSE(Flow(0).bRunning);
        EXPECT_EQ(Flow(0).vEdits.size(), shape.edits);
    }
    EXPECT_TRUE(Flow(0).vKept.empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, FlowRunState, ::testing::ValuesIn(kRunShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// A record of its own holds the numbers it changed: the 8 KB text stays the one of the record
// as written, shared and not counted again, until the record is given a text of its own.
TEST_F(EngineFlowTest, ARecordOfItsOwnSharesItsText) {
    SetFlows({FlowOf({Arrange(CCMD_STRAIGHT_MOVE, 0, 0, 1, 1), WithText(Move(0), 8192)})});
    const int64_t before = Flow(0).held.Held();
    StepsToFinish(0);
    ASSERT_EQ(Flow(0).vEdits.size(), 1u);
    const cEdCommand& own = *RecordOf(Flow(0), 1);
    const cEdCommand& written = Flow(0).SourceCmd(1);
    EXPECT_NE(&own, &written);
    EXPECT_EQ(own.strText.Str().data(), written.strText.Str().data());
    EXPECT_EQ(own.strText.size(), 8192u);
    EXPECT_GT(Flow(0).held.Held() - before, 0);
    EXPECT_LT(Flow(0).held.Held() - before, 4096);
    ExpectCountedAsHeld(chara);
}

// A stage clear keeps the stage's name in the command's own record: the record is asked for
// before it is kept, and past the bound the clear still happens, keeping nothing.
TEST_F(EngineFlowTest, ANamedStageClearAsksForTheRecordItKeeps) {
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 1), NamedStageClear()})});
    // The wait makes the live list; the stage clear takes its place there.
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    {
        cFlowBytesHeld crowd;  // the rest of the stage holds all the bound leaves
        crowd.Hold(kMaxStageFlowBytes - kHeroFlowReserve - cFlowBytesHeld::Total());
        for (int pass = 0; pass < 100 && Flow(0).bRunning; ++pass) RunFlowPass(chara, 0);
        EXPECT_EQ(host.endRequest, 1);
        EXPECT_TRUE(Flow(0).vEdits.empty()) << "no room: kept by nobody";
        EXPECT_LE(cFlowBytesHeld::Total(), kMaxStageFlowBytes - kHeroFlowReserve);
        ExpectCountedAsHeld(chara, &crowd);
    }
    StepsToFinish(0);
    ASSERT_EQ(Flow(0).vEdits.size(), 1u);
    EXPECT_EQ(RecordOf(Flow(0), 1)->strText, "data\\stg4\\Forest.") << "cut at its extension";
    ExpectCountedAsHeld(chara);
}

// Flows a character gains grow its list of instances: the room the list keeps beyond them is
// asked for with them. Two instances in a list of two: a third makes it four, one spare.
TEST_F(EngineFlowTest, FlowsGainedAskForTheRoomTheirListGrowsBy) {
    SetFlows({FlowOf({Cmd(CCMD_WAIT)}), FlowOf({Cmd(CCMD_WAIT)})});
    ASSERT_EQ(chara.flow.vFlowInsts.capacity(), 2u);
    const cFlowList gained = {FlowOf({Cmd(CCMD_WAIT, 1)})};
    const int64_t cost = FlowsCost(gained.List());
    const int64_t spare = static_cast<int64_t>(sizeof(cFlowInst));
    const auto leaveRoom = [&](cFlowBytesHeld& crowd, int64_t room) {
        crowd.Hold(kMaxStageFlowBytes - kHeroFlowReserve -
                   (cFlowBytesHeld::Total() - crowd.Held()) - room);
    };
    cFlowBytesHeld crowd;
    leaveRoom(crowd, cost + spare - 1);
    EXPECT_EQ(SetupFlows(chara, gained, 1, -1), 0) << "the instance fits, its list's room not";
    ExpectCountedAsHeld(chara, &crowd);
    leaveRoom(crowd, cost + spare);
    EXPECT_EQ(SetupFlows(chara, gained, 1, -1), 1);
    EXPECT_EQ(chara.flow.vFlowInsts.capacity(), 4u);
    ExpectCountedAsHeld(chara, &crowd);
}

}  // namespace
