// What a flow holds of its run, over many runs of its loops, on characters built in memory: for
// a table of shapes, the commands kept outside the live list stay what the next runs read (none,
// for every kind here), the records of its own stay one per changed copy, and the stage's count
// is at every pass exactly what the lists hold, so the bound is asked for every byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/behaviour/flow_bounds.h"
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
};

class FlowRunState : public EngineFlowTest, public ::testing::WithParamInterface<RunShape> {};

TEST_P(FlowRunState, StaysFlatAndIsCountedExactly) {
    const RunShape& shape = GetParam();
    SetFlows({FlowOf(shape.commands)});
    const auto counted = [&] {
        EXPECT_EQ(Flow(0).held.Held(), Flow(0).HeldBytes());
        EXPECT_EQ(chara.flow.held.Held(), chara.flow.ListBytes());
        EXPECT_EQ(cFlowBytesHeld::Total(), chara.flow.HeldBytes());
    };
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        StartFlow(chara, Flow(0));
        int passes = 0;
        while (Flow(0).bRunning && passes < 100000) {
            RunFlowPass(chara, 0);
            ++passes;
            EXPECT_LE(Flow(0).vKept.size(), 0u);
            if (passes % 97 == 0) counted();
        }
        ASSERT_FALSE(Flow(0).bRunning);
        counted();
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
    EXPECT_EQ(Flow(0).held.Held(), Flow(0).HeldBytes());
}

}  // namespace
