// Loops run whole. A character set up from flows with loops runs, step by step, exactly as one
// set up from the same flows written out without them (each loop's covered commands copied N
// times where it stood, the first loop first, for as long as one is left), and what it holds of
// its own does not follow from the loops: only the commands it runs and those it changed.
#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "cmd_state_compare.h"
#include "data/behaviour/flow_loops.h"
#include "engine/arrange.h"
#include "flow_fixture.h"

namespace {

// The loops written out on copies of the commands, one after the other: the reference.
std::vector<cEdCommand> WrittenOut(std::vector<cEdCommand> cmds) {
    for (;;) {
        const auto loop = std::find_if(cmds.begin(), cmds.end(), IsLoopCmd);
        if (loop == cmds.end()) return cmds;
        const int64_t j = loop - cmds.begin();
        const int64_t count = static_cast<int64_t>(cmds.size());
        const int64_t repeat = loop->Param(0);
        int64_t covered = loop->Param(1);
        if (j + covered >= count) covered = count - j - 1;
        if (repeat > 1 && covered > 0) {
            const std::vector<cEdCommand> body(loop + 1, loop + 1 + covered);
            std::vector<cEdCommand> out(cmds.begin(), loop + 1 + covered);
            for (int64_t c = 1; c < repeat; ++c) out.insert(out.end(), body.begin(), body.end());
            out.insert(out.end(), loop + 1 + covered, cmds.end());
            cmds = std::move(out);
        }
        cmds.erase(cmds.begin() + j);
    }
}

cEdCommand Jump(int height) {
    cEdCommand jump = Cmd(CCMD_JUMP, 0);
    jump.params = {0, 0, height, 0, 0};
    return jump;
}

// "画面の色を変更" to a red of `red`: arrangement may change the red.
cEdCommand Tint(int red) {
    cEdCommand tint = Cmd(CCMD_SCREEN_COLOUR, 0);
    tint.params[0] = red;
    return tint;
}

// A wait carrying a flow of its own (the flows an item's flow change gives).
cEdCommand Carrier() {
    cEdCommand carrier = Cmd(CCMD_WAIT, 1);
    carrier.flows = {FlowOf({Cmd(CCMD_WAIT, 3), Sound(9)})};
    return carrier;
}

struct LoopCase {
    const char* name;
    std::vector<cEdCommand> cmds;
    int runs = 1;  // the flow is started again when it ends, this many runs in all
    int stepsPerFrame = 1;
    size_t tintsSeen = 0;  // the different reds asked for, when arrangement changes them
};
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

const LoopCase kCases[] = {
    {"N of 1", {Loop(1, 2), Cmd(CCMD_WAIT, 1), Sound(2), Cmd(CCMD_WAIT, 1)}},
    {"N of 2", {Cmd(CCMD_WAIT, 1), Loop(2, 2), Cmd(CCMD_WAIT, 2), Sound(3)}, 2},
    {"N of 9999", {Loop(9999, 2), Cmd(CCMD_WAIT, 0), Sound(4), Sound(5)}},
    {"K past the end", {Cmd(CCMD_WAIT, 1), Loop(3, 50), Cmd(CCMD_WAIT, 2), Sound(3)}},
    {"K of 0 and a loop last", {Loop(5, 0), Sound(1), Loop(4, 3)}},
    {"nested two deep",
     {Loop(3, 4), Cmd(CCMD_WAIT, 1), Loop(2, 1), Sound(2), Cmd(CCMD_WAIT, 0), Sound(7)}},
    {"nested three deep",
     {Loop(2, 6), Sound(1), Loop(3, 3), Cmd(CCMD_WAIT, 0), Loop(2, 1), Sound(5), Cmd(CCMD_WAIT, 1)},
     1,
     2},
    // The first copy's inner loop covers the wait of the second; the second's covers the sound
    // past the outer loop.
    {"a copy's loop covering the next copy",
     {Loop(2, 2), Cmd(CCMD_WAIT, 0), Loop(3, 1), Sound(1), Cmd(CCMD_WAIT, 1)}},
    {"a loop covering a command with nested flows", {Loop(3, 1), Carrier(), Sound(6)}},
    {"arrangement of one copy inside a loop",
     {Loop(3, 2), Arrange(CCMD_SCREEN_COLOUR, 0, CALC_ADD, ARRVAR_CHARA, 0), Tint(5),
      Cmd(CCMD_WAIT, 1)},
     3,
     1,
     3},  // 7, 9, 11: every copy is arranged once a run
    {"arrangement of the first copy only",
     {Arrange(CCMD_SCREEN_COLOUR, 0, CALC_ADD, ARRVAR_CHARA, 0), Loop(3, 1), Tint(5)},
     3,
     1,
     4},  // 5 for the other copies, 7, 9, 11 for the first
    {"a jump inside a loop", {Loop(3, 2), Jump(2), Cmd(CCMD_WAIT, 1), Jump(5)}, 2, 3},
    {"non-blocking commands inside a loop",
     {Loop(4, 3), Cmd(CCMD_WAIT, 3, true), Sound(1, true), Cmd(CCMD_WAIT, 1)},
     2},
};

class LoopsRunWhole : public EngineFlowTest, public ::testing::WithParamInterface<LoopCase> {};

// One pass of a character: the events it made (its id left out) and the sounds it played.
struct PassSeen {
    std::vector<std::array<int32_t, 5>> events;
    std::vector<int32_t> sounds;  // and the reds of the tints asked for, negated
    int32_t running = 0;
    int32_t cur = 0;
    cCmdInst current;
    std::vector<int32_t> params;
    int16_t recordTime = 0;
};

TEST_P(LoopsRunWhole, AsTheLoopsWrittenOut) {
    const LoopCase& c = GetParam();
    host.stepsPerFrame = c.stepsPerFrame;
    host.recordEvents = true;
    cCharaBase written;
    written.ch.nHp = 10;
    written.mv.nOperator = 1;
    written.mv.nObjId = 8;
    chara.vars[0] = 2;
    written.vars[0] = 2;
    SetFlows({FlowOf(c.cmds)});
    SetFlows({FlowOf(WrittenOut(c.cmds))}, written);
    const int32_t count = Flow(0).CmdCount();
    ASSERT_EQ(count, static_cast<int32_t>(written.flow.vFlowInsts[0].pFlow->commands.size()));

    int runs[2] = {0, 0};
    size_t largestLive = 0;
    std::set<int32_t> reds;
    for (int pass = 1; pass < 200000; ++pass) {
        PassSeen seen[2];
        cCharaBase* both[2] = {&chara, &written};
        for (int w = 0; w < 2; ++w) {
            cCharaBase& who = *both[w];
            cFlowInst& flow = who.flow.vFlowInsts[0];
            if (!flow.bRunning && runs[w] < c.runs) {
                ++runs[w];
                StartFlow(who, flow);
            }
            host.events.clear();
            host.sounds.clear();
            host.tints.clear();
            RunFlowPass(who, 0);
            PassSeen& s = seen[w];
            for (const EngineEvent& e : host.events)
                s.events.push_back({e.kind, e.nFlow, e.nCmd, e.nCmdKind, e.nValue});
            s.sounds = host.sounds;
            for (const EngineTintRequest& tint : host.tints) s.sounds.push_back(-tint.nRed);
            s.running = flow.bRunning;
            s.cur = flow.nCur;
            s.current = CmdState(flow, flow.nCur);
            s.params = s.current.pCmd->params;
            s.recordTime = s.current.pCmd->nTime;
        }
        const std::string at = "pass " + std::to_string(pass);
        ASSERT_EQ(seen[0].events, seen[1].events) << at;
        ASSERT_EQ(seen[0].sounds, seen[1].sounds) << at;
        ASSERT_EQ(seen[0].running, seen[1].running) << at;
        ASSERT_EQ(seen[0].cur, seen[1].cur) << at;
        ASSERT_TRUE(SameCmdState(seen[0].current, seen[1].current)) << at;
        ASSERT_EQ(seen[0].current.bDone, seen[1].current.bDone) << at;
        ASSERT_EQ(seen[0].params, seen[1].params) << at;
        ASSERT_EQ(seen[0].recordTime, seen[1].recordTime) << at;
        largestLive = std::max(largestLive, Flow(0).vLive.size());
        for (int32_t v : seen[0].sounds)
            if (v < 0) reds.insert(-v);
        if (!seen[0].running && runs[0] == c.runs) break;
    }
    EXPECT_EQ(runs[0], c.runs);
    EXPECT_EQ(reds.size(), c.tintsSeen);
    EXPECT_FALSE(Flow(0).bRunning) << "the flow ran to its end";
    // The character holds the commands running at once, not the flow.
    EXPECT_LE(largestLive, 8u);
    EXPECT_LE(Flow(0).vKept.size(), 8u);
    // Every command as the reference has it at the end, changed records included.
    const cFlowInst& reference = written.flow.vFlowInsts[0];
    for (int32_t i = 0; i < count; ++i) {
        const cCmdInst mine = CmdAt(0, i);
        const cCmdInst theirs = CmdState(reference, i);
        ASSERT_TRUE(SameCmdState(mine, theirs)) << "command " << i;
        ASSERT_EQ(mine.bDone, theirs.bDone) << "command " << i;
        ASSERT_EQ(mine.pCmd->params, theirs.pCmd->params) << "command " << i;
        ASSERT_EQ(mine.pCmd->nTime, theirs.pCmd->nTime) << "command " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopsRunWhole, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(LoopExpansion, OnePassMakesWhatTheStepsMake) {
    // Every case of the table, and covers that reach past copies and past the list's end at
    // every depth: the one-pass expansion and ExpandLoopCmd step by step agree. A loop whose
    // copies cover loops of the copies after them makes loops as fast as it expands them and
    // never ends: those lists are cut, and begin with what the steps made before their first
    // loop left.
    std::vector<std::vector<cEdCommand>> lists;
    for (const LoopCase& c : kCases)
        if (c.cmds.size() < 8 || c.cmds[0].Param(0) < 1000) lists.push_back(c.cmds);
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 6; ++b)
            lists.push_back({Loop(a, b), Cmd(CCMD_WAIT, 1), Loop(b, a + 1), Cmd(CCMD_WAIT, 2),
                             Loop(3, b), Cmd(CCMD_WAIT, 3), Cmd(CCMD_WAIT, 4)});
    // Loops over commands without loops, copied whole at once: every count of copies up to 9
    // after a loop that leaves the run half taken.
    for (int n = 0; n < 10; ++n)
        for (int k = 1; k < 4; ++k)
            lists.push_back({Loop(2, 2), Cmd(CCMD_WAIT, 1), Loop(n, k), Cmd(CCMD_WAIT, 2),
                             Cmd(CCMD_WAIT, 3), Cmd(CCMD_WAIT, 4)});
    int whole = 0;
    for (const std::vector<cEdCommand>& cmds : lists) {
        std::vector<uint32_t> steps(cmds.size());
        for (uint32_t k = 0; k < steps.size(); ++k) steps[k] = k;
        while (steps.size() < 5000 && ExpandLoopCmd(cmds, steps)) {
        }
        std::vector<uint32_t> once;
        if (steps.size() >= 5000) {
            EXPECT_TRUE(ExpandAllLoopCmds(cmds, once, 5000));
            const auto loop = std::find_if(steps.begin(), steps.end(),
                                           [&](uint32_t at) { return IsLoopCmd(cmds[at]); });
            const auto made = std::min<ptrdiff_t>(loop - steps.begin(), std::ssize(once));
            EXPECT_TRUE(std::equal(once.begin(), once.begin() + made, steps.begin()));
            continue;
        }
        ++whole;
        EXPECT_FALSE(ExpandAllLoopCmds(cmds, once));
        EXPECT_EQ(once, steps);
        // And both are the positions of the commands written out.
        const std::vector<cEdCommand> out = WrittenOut(cmds);
        ASSERT_EQ(out.size(), once.size());
        for (size_t k = 0; k < out.size(); ++k) EXPECT_EQ(out[k].nTime, cmds[once[k]].nTime);
    }
    EXPECT_GT(whole, 20);
}

TEST(LoopExpansion, AHostileListIsCutAtTheBudgetWithAReportLine) {
    ResetAppCloseRequest();
    // Six nested loops of 65,535: 2^96 commands written out.
    std::vector<cEdCommand> cmds;
    for (int depth = 0; depth < 6; ++depth) cmds.push_back(Loop(65535, 6 - depth));
    cmds.push_back(Cmd(CCMD_WAIT, 1));
    std::vector<uint32_t> order;
    // The first 1,000 commands of the expansion, every one the wait.
    EXPECT_TRUE(ExpandAllLoopCmds(cmds, order, 1000));
    EXPECT_EQ(order.size(), 1000u);
    for (uint32_t at : order) EXPECT_EQ(at, 6u) << "only the wait is left";
    // At the bound of a definition: at most 4,194,304 commands, 16 MB of positions.
    EXPECT_TRUE(ExpandAllLoopCmds(cmds, order));
    EXPECT_EQ(static_cast<int64_t>(order.size()), kMaxDefinitionCommands);
    EXPECT_FALSE(IsAppCloseRequested());
}

// "ループ 9999 × 2": a loop of 9999 over two waits of 1 and 2 tenths, and a sound after it. At
// one logic step a frame, the waits take 6 and 12 steps: a round of 18. A blocking command
// starts in the step after the one before it ended, so command k starts at step 1 + the steps of
// the commands before it. At frame 100,000, 99,999 steps have gone before: 5,555 rounds
// (99,990 steps) and 9 more, past the first wait's 6: the second wait of round 5,555, command
// 2 x 5,555 + 1 = 11,111, started at step 99,997 and in its fourth step, 12 - 4 = 8 steps left.
// The loop ends after 9,999 x 18 = 179,982 steps; the sound (entry 3, the test game's user sound
// 19) plays in the next.
TEST_F(EngineFlowTest, TheEndlessPatternOfTwoRunsWhole) {
    host.recordEvents = true;
    SetFlows({FlowOf({Loop(9999, 2), Cmd(CCMD_WAIT, 1), Cmd(CCMD_WAIT, 2), Sound(3)})});
    EXPECT_EQ(Flow(0).CmdCount(), 19999);
    StartFlow(chara, Flow(0));
    for (int frame = 1; frame <= 100000; ++frame) RunFlowPass(chara, 0);
    EXPECT_EQ(Flow(0).nCur, 11111);
    EXPECT_EQ(CmdAt(0, 11111).nRest, 8);
    EXPECT_EQ(Flow(0).vLive.size(), 1u) << "the one command running";
    EXPECT_TRUE(Flow(0).vKept.empty());
    for (int frame = 100001; frame <= 179982; ++frame) RunFlowPass(chara, 0);
    EXPECT_EQ(Flow(0).nCur, 19998) << "the waits are over";
    EXPECT_TRUE(host.sounds.empty());
    RunFlowPass(chara, 0);
    EXPECT_EQ(host.sounds, (std::vector<int32_t>{19}));
    EXPECT_FALSE(Flow(0).bRunning);
}

// "ループ 9999 × 8": eight waits of 1 to 8 tenths, 6 to 48 steps, a round of 216, the commands
// starting 0, 6, 18, 36, 60, 90, 126 and 168 steps into it. At frame 100,000: 99,999 steps =
// 462 rounds (99,792) and 207, past 168: the eighth wait of round 462, command
// 462 x 8 + 7 = 3,703, in its 207 - 168 + 1 = 40th step of 48, 8 left. At frame 2,000,000:
// 1,999,999 = 9,259 rounds (1,999,944) and 55, past 36: the fourth wait, command
// 9,259 x 8 + 3 = 74,075 (past every bound loops were cut at before), in its 20th step of 24,
// 4 left. The flow ends after 9,999 x 216 = 2,159,784 steps.
TEST_F(EngineFlowTest, TheEndlessPatternOfEightRunsWhole) {
    std::vector<cEdCommand> cmds{Loop(9999, 8)};
    for (int t = 1; t <= 8; ++t) cmds.push_back(Cmd(CCMD_WAIT, t));
    SetFlows({FlowOf(cmds)});
    EXPECT_EQ(Flow(0).CmdCount(), 79992);
    StartFlow(chara, Flow(0));
    int frame = 0;
    while (frame < 100000) {
        RunFlowPass(chara, 0);
        ++frame;
    }
    EXPECT_EQ(Flow(0).nCur, 3703);
    EXPECT_EQ(CmdAt(0, 3703).nRest, 8);
    while (frame < 2000000) {
        RunFlowPass(chara, 0);
        ++frame;
    }
    EXPECT_EQ(Flow(0).nCur, 74075);
    EXPECT_EQ(CmdAt(0, 74075).nRest, 4);
    EXPECT_LE(HolderBytes(Flow(0)), 4096) << "what the character holds of a flow of 79,992";
    while (Flow(0).bRunning && frame < 3000000) {
        RunFlowPass(chara, 0);
        ++frame;
    }
    EXPECT_EQ(frame, 2159784);
}

}  // namespace
