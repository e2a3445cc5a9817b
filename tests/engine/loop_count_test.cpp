// A list's loops are counted without expanding them, in few steps for the shapes files hold,
// and the count is the length of the expansion made step by step: every loop shape, and lists
// made at random.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "data/behaviour/flow_loops.h"
#include "data/behaviour/loop_count.h"
#include "flow_fixture.h"

namespace {

cEdCommand Wait() {
    return Cmd(CCMD_WAIT, 1);
}

std::vector<cEdCommand> Waits(int count) {
    return std::vector<cEdCommand>(static_cast<size_t>(count), Wait());
}

std::vector<cEdCommand> Cat(std::initializer_list<std::vector<cEdCommand>> parts) {
    std::vector<cEdCommand> out;
    for (const std::vector<cEdCommand>& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The expansion made one loop at a time, as written; empty when it has not ended within
// `maxSteps` loops or `maxLength` commands.
struct StepByStep {
    std::vector<uint32_t> order;
    bool ended = false;
};
StepByStep ExpandedStepByStep(const std::vector<cEdCommand>& cmds, int maxSteps = 20000,
                              size_t maxLength = 20000) {
    StepByStep out;
    for (uint32_t at = 0; at < cmds.size(); ++at) out.order.push_back(at);
    for (int step = 0; step < maxSteps && out.order.size() <= maxLength; ++step) {
        if (!ExpandLoopCmd(cmds, out.order)) {
            out.ended = true;
            return out;
        }
    }
    return out;
}

struct Shape {
    const char* name;
    std::vector<cEdCommand> cmds;
    int64_t expected;  // the commands run, worked out by hand
    int64_t maxSteps;  // the steps the count may take
};
void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name;
}

const Shape kShapes[] = {
    {"no loop", Waits(3), 3, 1},
    {"empty", {}, 0, 0},
    // P Q P Q P Q R.
    {"N of 3 over two", Cat({{Loop(3, 2)}, Waits(3)}), 7, 5},
    {"N of 1", Cat({{Loop(1, 2)}, Waits(3)}), 3, 2},
    {"N of 0", Cat({{Loop(0, 2)}, Waits(3)}), 3, 2},
    {"negative N", Cat({{Loop(-5, 2)}, Waits(3)}), 3, 2},
    {"K of 0", Cat({{Loop(4, 0)}, Waits(2)}), 2, 2},
    {"negative K", Cat({{Loop(4, -3)}, Waits(2)}), 2, 2},
    // Ten covered, two follow: W (W W) x 3.
    {"K past the end", Cat({Waits(1), {Loop(3, 10)}, Waits(2)}), 7, 5},
    {"K of 2^31 - 1", Cat({{Loop(2, 2147483647)}, Waits(1)}), 2, 4},
    {"a loop last", Cat({Waits(2), {Loop(5, 3)}}), 2, 2},
    // (L4 L0) x 3 L2, each L4 making four L0, each gone.
    {"a flow of only loops", {Loop(3, 2), Loop(4, 1), Loop(0, 1), Loop(2, 0)}, 0, 20},
    // The endless-pattern idiom of a common palette's enemies: 9999 x 30, and after it one.
    {"9999 x 30", Cat({{Loop(9999, 30)}, Waits(31)}), 9999 * 30 + 1, 40},
    {"9999 x 104", Cat({{Loop(9999, 104)}, Waits(104)}), 9999 * 104, 110},
    // W (W (W) x 2 W) x 3 W: 1 + 3 x (1 + 2 + 1) + 1.
    {"nested two deep", Cat({Waits(1), {Loop(3, 4)}, Waits(1), {Loop(2, 1)}, Waits(3)}), 14, 20},
    // (W (W (W) x 2) x 3 W) x 2: each outer pass 1 + 3 x 3 + 1 = 11.
    {"nested three deep",
     Cat({{Loop(2, 6)}, Waits(1), {Loop(3, 3)}, Waits(1), {Loop(2, 1)}, Waits(2)}), 22, 30},
    // Six nested loops of 10: 10^6 commands, counted as the product.
    {"six nested loops of 10",
     {Loop(10, 6), Loop(10, 5), Loop(10, 4), Loop(10, 3), Loop(10, 2), Loop(10, 1), Wait()},
     1000000,
     40},
    // The first copy's inner loop covers the second copy's wait, the last one what follows:
    // W W W W X X X.
    {"a copy's loop covering the next copy", Cat({{Loop(2, 2)}, Waits(1), {Loop(3, 1)}, Waits(1)}),
     7, 30},
    // The same 5000 times: the inner loop of each copy triples the next copy's wait, and the
    // last copy's the wait after the loop: 1 + 3 x 4999 + 3.
    {"copies covering each other, 5000 of them",
     Cat({{Loop(5000, 2)}, Waits(1), {Loop(3, 1)}, Waits(1)}), 1 + 3 * 4999 + 3, 60000},
    // W1 L W2 twice, then W3. The first copy's loop covers its W2 and the second copy's W1:
    // W1 (W2 W1) x 3; the second copy's covers its W2 and W3: (W2 W3) x 3.
    {"a loop covering into the next copy and past the loop",
     Cat({{Loop(2, 3)}, Waits(1), {Loop(3, 2)}, Waits(2)}), 7 + 6, 40},
    // A loop inside a loop copying dead loops: (L0 W) x 65,535, each L0 of N 0 gone.
    {"dead loops copied", Cat({{Loop(65535, 2), Loop(0, 5)}, Waits(1)}), 65535, 10},
    // 65,535 copies of a loop of 65,535 over a dead loop: 4,294,836,225 commands walked by
    // one by one, none run.
    {"dead loops copied by the billion", {Loop(65535, 2), Loop(65535, 1), Loop(0, 0)}, 0, 10},
};

class LoopCounts : public ::testing::TestWithParam<Shape> {};

TEST_P(LoopCounts, AreTheLengthOfTheExpansion) {
    const Shape& shape = GetParam();
    int64_t steps = kMaxLoopSteps;
    const LoopCount count = CountLoopCmds(shape.cmds, kMaxDefinitionCommands, steps);
    EXPECT_EQ(count.commands, shape.expected);
    EXPECT_FALSE(count.pastBound);
    EXPECT_FALSE(count.outOfSteps);
    EXPECT_LE(kMaxLoopSteps - steps, shape.maxSteps) << "the steps the count took";
    std::vector<uint32_t> order;
    EXPECT_FALSE(ExpandAllLoopCmds(shape.cmds, order));
    EXPECT_EQ(static_cast<int64_t>(order.size()), shape.expected);
    const StepByStep reference = ExpandedStepByStep(shape.cmds);
    if (reference.ended) {
        EXPECT_EQ(order, reference.order);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LoopCounts, ::testing::ValuesIn(kShapes), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(LoopCounts, OfRandomListsAreTheLengthOfTheExpansionMadeStepByStep) {
    // Lists of up to 9 commands, loops among them with N and K around their edges (negative,
    // 0, 1, past the end). Every list whose expansion ends within what the step-by-step
    // reference follows is counted and expanded exactly; of every list, a count that ends says
    // what the expansion makes. Some never end (loops making loops as fast as they go): their
    // count runs out of steps.
    std::mt19937 random(20240611);
    int ended = 0;
    int endless = 0;
    for (int n = 0; n < 5000; ++n) {
        std::vector<cEdCommand> cmds;
        const int length = std::uniform_int_distribution<int>(1, 9)(random);
        for (int i = 0; i < length; ++i) {
            if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
                cmds.push_back(Cmd(CCMD_WAIT, i));
            } else {
                cmds.push_back(Loop(std::uniform_int_distribution<int>(-1, 4)(random),
                                    std::uniform_int_distribution<int>(-1, 7)(random)));
            }
        }
        int64_t steps = 100000;
        const LoopCount count = CountLoopCmds(cmds, kMaxDefinitionCommands, steps);
        const StepByStep reference = ExpandedStepByStep(cmds, 200, 1000);
        if (count.outOfSteps) {
            ASSERT_FALSE(reference.ended) << n;
            ++endless;
            continue;
        }
        ASSERT_FALSE(count.pastBound) << n;
        std::vector<uint32_t> order;
        ASSERT_FALSE(ExpandAllLoopCmds(cmds, order)) << n;
        ASSERT_EQ(count.commands, static_cast<int64_t>(order.size())) << n;
        if (!reference.ended) continue;
        ++ended;
        ASSERT_EQ(order, reference.order) << n;
        // Within a smaller bound, the count stops at it and the expansion is the first
        // commands of the whole one.
        const int64_t bound = count.commands / 2;
        if (bound == 0) continue;
        int64_t more = 100000;
        const LoopCount part = CountLoopCmds(cmds, bound, more);
        ASSERT_TRUE(part.pastBound) << n;
        ASSERT_EQ(part.commands, bound) << n;
        ASSERT_TRUE(ExpandAllLoopCmds(cmds, order, bound)) << n;
        ASSERT_EQ(order,
                  std::vector<uint32_t>(reference.order.begin(), reference.order.begin() + bound))
            << n;
    }
    EXPECT_GT(ended, 3500);
    EXPECT_GT(endless, 10) << "lists that never end are among them";
}

TEST(LoopCounts, StopAtTheBoundAndAtTheSteps) {
    ResetAppCloseRequest();
    // Six nested loops of 65,535: 2^96 commands, past the bound after a few steps.
    std::vector<cEdCommand> bomb;
    for (int depth = 6; depth >= 1; --depth) bomb.push_back(Loop(65535, depth));
    bomb.push_back(Wait());
    int64_t steps = kMaxLoopSteps;
    const LoopCount past = CountLoopCmds(bomb, kMaxDefinitionCommands, steps);
    EXPECT_TRUE(past.pastBound);
    EXPECT_EQ(past.commands, kMaxDefinitionCommands);
    EXPECT_GT(steps, kMaxLoopSteps - 100);

    // A loop of 2 over a loop of 2 over a wait makes one loop for each it expands: the list
    // never ends as written. The count runs out of the steps it has; the expansion out of its
    // own, and holds nothing: the wait is never reached.
    const std::vector<cEdCommand> endless{Loop(2, 1), Loop(2, 1), Wait()};
    int64_t few = 1000;
    const LoopCount out = CountLoopCmds(endless, kMaxDefinitionCommands, few);
    EXPECT_TRUE(out.outOfSteps);
    EXPECT_EQ(few, 0);
    std::vector<uint32_t> order;
    EXPECT_TRUE(ExpandAllLoopCmds(endless, order));
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(IsAppCloseRequested());

    // Steps taken by one count are gone for the next.
    int64_t shared = 5;
    EXPECT_FALSE(CountLoopCmds(Cat({{Loop(3, 2)}, Waits(3)}), 100, shared).outOfSteps);
    EXPECT_TRUE(CountLoopCmds(Cat({{Loop(3, 2)}, Waits(3)}), 100, shared).outOfSteps);
}

TEST(LoopCounts, OfAListsFlowsAreWhatItsExpansionHolds) {
    // Each flow as its expansion holds it, the flows together against one bound.
    const std::vector<cEdFlow> flows{FlowOf(Cat({{Loop(3, 2)}, Waits(2)})), FlowOf(Waits(4)),
                                     FlowOf({Loop(0, 1), Loop(9999, 30)}),
                                     FlowOf(Cat({{Loop(100, 1)}, Waits(1)}))};
    int64_t steps = kMaxLoopSteps;
    const LoopCount count = CountFlowLoops(flows, kMaxDefinitionCommands, steps);
    EXPECT_EQ(count.commands, 6 + 4 + 0 + 100);
    EXPECT_EQ(ExpansionOf(cFlowList(flows))->nCommands, 110);

    // At the bound exactly the flows are whole; one past it, the count says so, and the
    // expansion is cut by as much.
    for (const int64_t bound : {int64_t{110}, int64_t{109}}) {
        SCOPED_TRACE(bound);
        int64_t more = kMaxLoopSteps;
        const LoopCount within = CountFlowLoops(flows, bound, more);
        EXPECT_EQ(within.pastBound, bound < 110);
        EXPECT_EQ(within.commands, bound);
        const auto expansion = ExpansionOf(cFlowList(flows), bound);
        EXPECT_EQ(expansion->bCut, bound < 110);
        EXPECT_EQ(expansion->nCommands, bound);
    }

    // A flow that expands shorter than it is written (its loops do nothing) leaves the room of
    // its loops to the flows before it: 100 + 1 within a bound of 101, though the second flow
    // is written as six commands.
    const std::vector<cEdFlow> shrinking{
        FlowOf(Cat({{Loop(100, 1)}, Waits(1)})),
        FlowOf(Cat({{Loop(0, 1), Loop(1, 1), Loop(-1, 1), Loop(5, 0), Loop(2, -1)}, Waits(1)}))};
    int64_t more = kMaxLoopSteps;
    const LoopCount fits = CountFlowLoops(shrinking, 101, more);
    EXPECT_FALSE(fits.pastBound);
    EXPECT_EQ(fits.commands, 101);
    const auto whole = ExpansionOf(cFlowList(shrinking), 101);
    EXPECT_FALSE(whole->bCut);
    EXPECT_EQ(whole->orders[0].size(), 100u);
    EXPECT_EQ(whole->orders[1].size(), 1u);
}

}  // namespace
