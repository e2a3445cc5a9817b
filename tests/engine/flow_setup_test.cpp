// Building flow instances: loops, times in steps, cues, insertion among existing flows.
#include "data/behaviour/flow_bounds.h"
#include "data/stage/definition_loops.h"
#include "flow_fixture.h"

namespace {

// The times of the commands of a list in the order it runs (a loop left shows as -1).
std::vector<int> Times(const std::vector<cEdCommand>& cmds, const std::vector<uint32_t>& order) {
    std::vector<int> t;
    for (uint32_t at : order) t.push_back(cmds[at].nKind == CCMD_LOOP ? -1 : cmds[at].nTime);
    return t;
}

TEST(EngineLoops, ExpansionRepeatsTheCoveredCommands) {
    struct Case {
        std::vector<cEdCommand> cmds;
        std::vector<int> expected;
        const char* what;
    };
    const Case cases[] = {
        {{Loop(3, 2), Cmd(CCMD_WAIT, 1), Cmd(CCMD_WAIT, 2), Cmd(CCMD_WAIT, 3)},
         {1, 2, 1, 2, 1, 2, 3},
         "P Q P Q P Q R"},
        {{Cmd(CCMD_WAIT, 1), Loop(5, 3)}, {1}, "a last loop is removed"},
        {{Loop(1, 1), Cmd(CCMD_WAIT, 1)}, {1}, "N of 1"},
        {{Loop(0, 1), Cmd(CCMD_WAIT, 1)}, {1}, "N of 0"},
        {{Loop(4, 0), Cmd(CCMD_WAIT, 1)}, {1}, "K of 0"},
        {{Loop(2, -3), Cmd(CCMD_WAIT, 1)}, {1}, "negative K"},
        {{Loop(2, 9), Cmd(CCMD_WAIT, 1), Cmd(CCMD_WAIT, 2)},
         {1, 2, 1, 2},
         "K past the end covers the rest"},
        {{Loop(2, 2147483647), Cmd(CCMD_WAIT, 1)}, {1, 1}, "j + K beyond 32 bits"},
        {{Loop(2, 3), Cmd(CCMD_WAIT, 1), Loop(3, 1), Cmd(CCMD_WAIT, 2), Cmd(CCMD_WAIT, 3)},
         {1, 2, 2, 2, 1, 2, 2, 2, 3},
         "nested: the outer loop first, then each copy of the inner"},
        {{Loop(2, 2), Cmd(CCMD_WAIT, 1), Loop(3, 1), Cmd(CCMD_WAIT, 2)},
         {1, 1, 1, 1, 2, 2, 2},
         "the first copy's inner loop covers the second copy's wait, the last one what follows"},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> order;
        EXPECT_FALSE(ExpandAllLoopCmds(c.cmds, order)) << c.what;
        EXPECT_EQ(Times(c.cmds, order), c.expected) << c.what;
    }
}

TEST(EngineLoops, ExpansionStopsAtTheBoundOfADefinitionWithAReportLine) {
    ResetAppCloseRequest();
    const std::vector<cEdCommand> cmds{Loop(1000, 4), Loop(1000, 3), Loop(1000, 2), Loop(1000, 1),
                                       Cmd(CCMD_WAIT, 1)};
    std::vector<uint32_t> order;
    EXPECT_TRUE(ExpandAllLoopCmds(cmds, order));
    EXPECT_LE(static_cast<int64_t>(order.size()), kMaxDefinitionCommands);
    EXPECT_GT(order.size(), 1000000u);
    for (uint32_t at : order) EXPECT_EQ(at, 4u) << "no loop is left";

    // 2 commands, the loop goes (1), 4,194,303 copies beside the wait: the bound exactly.
    const std::vector<cEdCommand> wide{Loop(2147483647, 1), Cmd(CCMD_WAIT, 1)};
    EXPECT_TRUE(ExpandAllLoopCmds(wide, order));
    EXPECT_EQ(static_cast<int64_t>(order.size()), kMaxDefinitionCommands);
    EXPECT_FALSE(IsAppCloseRequested());
}

// A command carrying a flow of `nested` commands.
cEdCommand FlowCarrier(int nested) {
    cEdCommand c = Cmd(CCMD_WAIT, 1);
    c.flows.push_back(
        FlowOf(std::vector<cEdCommand>(static_cast<size_t>(nested), Cmd(CCMD_WAIT, 2))));
    return c;
}

TEST_F(EngineFlowTest, ALoopOverACommandWithNestedFlowsRepeatsItWithoutCopyingThem) {
    // The damaged palette's Slime flow: a loop of 64,770 over one command holding a flow of 12.
    // Every copy is the one command, nested flows and all: 64,770 commands run, none copied.
    SetFlows({FlowOf({Loop(64770, 1), FlowCarrier(12)})});
    ASSERT_EQ(Flow(0).CmdCount(), 64770);
    const cEdCommand& carrier = Flow(0).pFlow->commands[1];
    EXPECT_EQ(CmdAt(0, 0).pCmd, &carrier);
    EXPECT_EQ(CmdAt(0, 64769).pCmd, &carrier);
    // A copy of the command shares its nested flows.
    const cEdCommand copy = carrier;
    EXPECT_TRUE(copy.flows.SharesWith(carrier.flows));
}

TEST_F(EngineFlowTest, ACharactersFlowsRunWholeTogetherWithinTheBoundOfADefinition) {
    SetFlows({FlowOf({Loop(6000, 1), Cmd(CCMD_WAIT, 1)}),
              FlowOf({Loop(6000, 1), Cmd(CCMD_WAIT, 1)}),
              FlowOf({Loop(6000, 1), Cmd(CCMD_WAIT, 1)})});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Flow(i).CmdCount(), 6000) << i;
    // A flow added later runs whole too.
    SetupFlows(chara, std::vector<cEdFlow>{FlowOf({Loop(6000, 1), Cmd(CCMD_WAIT, 1)})}, 1, -1);
    EXPECT_EQ(Flow(3).CmdCount(), 6000);

    // The flows of one list share the bound of a definition, in order: the first takes 10,000,
    // the second what the first and the third's wait leave: 20,000 - 10,000 - 1 = 9,999 (its
    // first commands); the third keeps its wait.
    const cFlowList list = std::vector<cEdFlow>{FlowOf({Loop(10000, 1), Cmd(CCMD_WAIT, 1)}),
                                                FlowOf({Loop(20000, 1), Cmd(CCMD_WAIT, 1)}),
                                                FlowOf({Loop(20000, 1), Cmd(CCMD_WAIT, 1)})};
    const auto expansion = ExpansionOf(list, 20000);
    EXPECT_TRUE(expansion->bCut);
    EXPECT_EQ(expansion->orders[0].size(), 10000u);
    EXPECT_EQ(expansion->orders[1].size(), 9999u);
    EXPECT_EQ(expansion->orders[2].size(), 1u);
    EXPECT_EQ(expansion->nCommands, 20000);
}

TEST(EngineLoops, DefinitionsFromAFileAreCountedAndExpandedWhenTheFirstCharacterIsMade) {
    int64_t steps = kMaxFileLoopSteps;
    const cFlowList small = std::vector<cEdFlow>{FlowOf({Loop(3, 1), Cmd(CCMD_WAIT, 1)})};
    EXPECT_EQ(BoundFlowsAtRead(small, steps), 0);
    EXPECT_EQ(small[0].commands.size(), 2u) << "a loop stays as read";
    EXPECT_FALSE(small.Expansion()) << "nothing is expanded at read";
    EXPECT_GT(steps, kMaxFileLoopSteps - 10) << "a few steps of the file's count";
    EXPECT_EQ(ExpansionOf(small)->orders[0].size(), 3u);
    EXPECT_TRUE(small.Expansion()) << "made for the first character, kept for the others";

    // The endless pattern of 104 commands: 1,039,896 commands, whole, counted in some hundred
    // steps.
    std::vector<cEdCommand> pattern{Loop(9999, 104)};
    for (int k = 0; k < 104; ++k) pattern.push_back(Cmd(CCMD_WAIT, 1));
    const cFlowList endless = std::vector<cEdFlow>{FlowOf(pattern)};
    const int64_t before = steps;
    EXPECT_EQ(BoundFlowsAtRead(endless, steps), 0);
    EXPECT_LT(before - steps, 200);
    EXPECT_FALSE(endless.Expansion());
    EXPECT_EQ(ExpansionOf(endless)->orders[0].size(), 9999u * 104u);

    // Six nested loops of 65,535: past the bound of a definition, the value returned, the one
    // a box names. The definition keeps its loops; its making cuts them there.
    std::vector<cEdCommand> nested;
    for (int depth = 0; depth < 6; ++depth) nested.push_back(Loop(65535, 6 - depth));
    nested.push_back(Cmd(CCMD_WAIT, 1));
    const cFlowList bomb = std::vector<cEdFlow>{FlowOf(nested)};
    EXPECT_EQ(BoundFlowsAtRead(bomb, steps), kMaxDefinitionCommands);
    EXPECT_EQ(bomb[0].commands.size(), 7u) << "the definition keeps its loops";
    EXPECT_FALSE(bomb.Expansion());
    EXPECT_TRUE(ExpansionOf(bomb)->bCut);
    EXPECT_EQ(bomb.Expansion()->nCommands, kMaxDefinitionCommands);

    // Loops that copy loops forever: past the bound when the count had all the steps a making
    // has; left to the making when the file's count had fewer left.
    const std::vector<cEdFlow> forever{FlowOf({Loop(2, 1), Loop(2, 1), Cmd(CCMD_WAIT, 1)})};
    int64_t all = kMaxLoopSteps;
    EXPECT_EQ(BoundFlowsAtRead(cFlowList(forever), all), kMaxDefinitionCommands);
    EXPECT_EQ(all, 0);
    int64_t few = 100;
    EXPECT_EQ(BoundFlowsAtRead(cFlowList(forever), few), 0);
    EXPECT_EQ(few, 0);

    // A loop inside a nested flow is counted with the list it lies in, against the bound.
    cEdCommand carrier = Cmd(CCMD_WAIT, 1);
    carrier.flows.push_back(FlowOf(nested));
    const cCommandList item = std::vector<cEdCommand>{carrier};
    int64_t itemSteps = kMaxFileLoopSteps;
    EXPECT_EQ(BoundCommandsAtRead(item, itemSteps), kMaxDefinitionCommands);
    EXPECT_FALSE(item[0].flows.Expansion());
    EXPECT_EQ(ExpansionOf(item[0].flows)->nCommands, kMaxDefinitionCommands);
}

// An item loop command: kind 24 of the item set.
cEdCommand ItemLoop(int repeat, int covered) {
    cEdCommand loop = Loop(repeat, covered);
    loop.nCmdSet = CMDSET_ITEM;
    loop.nKind = ICMD_LOOP;
    return loop;
}

TEST(EngineLoops, AnItemsCommandsExpandWholeAsACharactersFlows) {
    // 65,535 x 1 before the item's command: 65,535 commands, once cut to 16,383.
    int64_t steps = kMaxFileLoopSteps;
    const cCommandList coin = std::vector<cEdCommand>{ItemLoop(65535, 1), Cmd(CCMD_WAIT, 4)};
    EXPECT_EQ(BoundCommandsAtRead(coin, steps), 0);
    EXPECT_EQ(coin.size(), 2u) << "the list stays as read";
    EXPECT_EQ(ExpansionOf(coin)->orders[0].size(), 65535u);
}

TEST(EngineLoops, EveryCopyOfAListSharesOneExpansion) {
    const cCommandList coin = std::vector<cEdCommand>{ItemLoop(5, 1), Cmd(CCMD_WAIT, 4)};
    const cCommandList placed = coin;  // a placed item's copy of the palette's definition
    EXPECT_EQ(ExpansionOf(coin), ExpansionOf(placed));
    EXPECT_EQ(ExpansionOf(coin)->orders[0].size(), 5u);
    EXPECT_EQ(coin.size(), 2u) << "the definition keeps its loop";
    // A list without a loop runs as written, holding no positions.
    const cCommandList plain = std::vector<cEdCommand>{Cmd(CCMD_WAIT, 4)};
    EXPECT_TRUE(ExpansionOf(plain)->orders[0].AsWritten());
    // A change to the list drops its expansion.
    cCommandList changed = coin;
    changed.Edit()[0].params = {3, 1};
    EXPECT_EQ(ExpansionOf(changed)->orders[0].size(), 3u);
    EXPECT_EQ(ExpansionOf(coin)->orders[0].size(), 5u);
}

TEST(EngineLoops, ItemLoopsExpandToo) {
    const std::vector<cEdCommand> cmds{ItemLoop(2, 1), Cmd(CCMD_WAIT, 4)};
    std::vector<uint32_t> order{0, 1};
    EXPECT_TRUE(ExpandLoopCmd(cmds, order));
    EXPECT_EQ(Times(cmds, order), (std::vector<int>{4, 4}));
    EXPECT_FALSE(ExpandLoopCmd(cmds, order));
}

TEST_F(EngineFlowTest, CommandTimeIsBasePlusCloneTimesIncrementInSteps) {
    host.stepsPerFrame = 2;
    chara.mv.nClone = 3;
    cEdCommand wait = Cmd(CCMD_WAIT, 5);
    wait.nTimeCopy = 2;
    SetFlows({FlowOf({wait})});
    EXPECT_EQ(CmdAt(0, 0).nTime, 132);
    EXPECT_EQ(CmdAt(0, 0).pCmd, &Flow(0).pFlow->commands[0]);
}

TEST_F(EngineFlowTest, SpeedsAreDotsPerStep) {
    host.stepsPerFrame = 4;
    chara.mv.nClone = 2;
    cEdCommand move = Cmd(CCMD_STRAIGHT_MOVE, 1);
    move.move.emplace();
    move.move->nSpeed = 20;
    move.move->nSpeedCopy = 5;
    move.move->bAccelOn = 1;
    move.move->nAccel = 8;
    move.move->nDirection = 9;
    SetFlows({FlowOf({move})});
    const cCmdInst ci = CmdAt(0, 0);
    EXPECT_DOUBLE_EQ(ci.dSpeed, 30 * 0.1 / 4);
    EXPECT_DOUBLE_EQ(ci.dSpeed2, 8 * 0.1 / 4);
    EXPECT_EQ(ci.cDir, 9);
}

TEST_F(EngineFlowTest, CuesMeetTheActionFrameOrStartWithTheFlow) {
    // Animation 1 winds up for 3 tenths (18 frames) before its action frame; f = 1.
    cEdCommand animated = Cmd(CCMD_WAIT, 4);
    animated.nAnime = 1;
    cEdCommand late = animated;
    SetFlows({FlowOf({Cmd(CCMD_WAIT, 2), Cmd(CCMD_WAIT, 2), animated}),
              FlowOf({Cmd(CCMD_WAIT, 1), late}),
              FlowOf({Cmd(CCMD_WAIT, 2), Cmd(CCMD_WAIT, 9, true), animated})});
    ASSERT_EQ(Flow(0).Cues().size(), 1u);
    const cCmdAnimeCue& onTime = Flow(0).Cues()[0];
    EXPECT_EQ(onTime.nStartStep, 6);
    EXPECT_EQ(onTime.nSkip, 0);
    EXPECT_EQ(onTime.nLength, 18);
    EXPECT_EQ(onTime.nHold, 24);
    EXPECT_EQ(onTime.bHoldAction, 1);

    ASSERT_EQ(Flow(1).Cues().size(), 1u);
    const cCmdAnimeCue& skipping = Flow(1).Cues()[0];
    EXPECT_EQ(skipping.nStartStep, 0);
    EXPECT_EQ(skipping.nSkip, 12);
    EXPECT_EQ(skipping.nLength, 6);

    // A non-blocking command does not advance the timeline.
    ASSERT_EQ(Flow(2).Cues().size(), 1u);
    EXPECT_EQ(Flow(2).Cues()[0].nStartStep, 0);
    EXPECT_EQ(Flow(2).Cues()[0].nSkip, 6);
}

TEST_F(EngineFlowTest, OnlyAnimationsLeftToTheCommandGetCues) {
    cEdCommand moveAnime = Cmd(CCMD_STRAIGHT_MOVE, 1);
    moveAnime.nAnime = 1;
    moveAnime.move.emplace();
    moveAnime.move->nAnimeMode = 0;
    cEdCommand standAnime = moveAnime;
    standAnime.move->nAnimeMode = 1;
    cEdCommand other = moveAnime;
    other.move->nAnimeMode = 2;
    cEdCommand jump = Cmd(CCMD_SWORD, 1);
    jump.nAnime = 2;
    SetFlows({FlowOf({moveAnime, standAnime, Cmd(CCMD_WAIT), other, jump})});
    ASSERT_EQ(Flow(0).Cues().size(), 2u);
    EXPECT_EQ(Flow(0).Cues()[1].bHoldAction, 0) << "a sword keeps its action frame's length";
}

TEST_F(EngineFlowTest, ACommandCopiedToTheSameStepCuesItsAnimationOnce) {
    // Animation 1 winds up for 18 frames; f = 1. A copy of a command at the same point of the
    // timeline would start a request alike to the first one in the same step, which plays,
    // pauses and ends with it and is never the one shown: the copies of non-blocking commands
    // cue once, those of a blocking one each at its own step.
    cEdCommand first = Cmd(CCMD_WAIT, 0, true);
    first.nAnime = 1;
    cEdCommand second = first;
    second.nAnime = 2;
    cEdCommand blocking = Cmd(CCMD_WAIT, 4);  // 24 steps
    blocking.nAnime = 1;
    SetFlows({FlowOf({Loop(1000, 2), first, second}),
              FlowOf({Cmd(CCMD_WAIT, 3), Loop(3, 1), blocking})});
    EXPECT_EQ(Flow(0).CmdCount(), 2000);
    ASSERT_EQ(Flow(0).Cues().size(), 2u);
    EXPECT_EQ(Flow(0).Cues()[0].nAnime, 1);
    EXPECT_EQ(Flow(0).Cues()[1].nAnime, 2);
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    EXPECT_EQ(chara.flow.animeReqs.size(), 2u) << "one request each, not 2000";

    // The copies of the blocking one start 18, 42 and 66 steps in, each 18 steps early.
    std::vector<int32_t> starts;
    for (const cCmdAnimeCue& cue : Flow(1).Cues()) starts.push_back(cue.nStartStep);
    EXPECT_EQ(starts, (std::vector<int32_t>{0, 24, 48}));
}

TEST_F(EngineFlowTest, InsertedFlowsTakeThePlaceAndFreshSerials) {
    std::vector<cEdFlow> five;
    for (int i = 0; i < 5; ++i) five.push_back(FlowOf({Cmd(CCMD_WAIT, i)}, 0, 0, i + 1));
    SetFlows(five);
    cEdFlow repeat = FlowOf({Cmd(CCMD_WAIT, 50)}, 0, 0, 20);
    repeat.bKeyRepeat = 1;
    std::vector<cEdFlow> added{
        FlowOf({Cmd(CCMD_WAIT, 40), Loop(2, 1), Cmd(CCMD_WAIT, 41)}, 0, 0, 10), repeat};
    EXPECT_EQ(SetupFlows(chara, added, 1, 2), 2);
    ASSERT_EQ(chara.flow.vFlowInsts.size(), 7u);
    const int ids[] = {1, 2, 10, 20, 3, 4, 5};
    int lastSerial = -1;
    for (int i = 0; i < 7; ++i) {
        const cFlowInst& f = Flow(i);
        EXPECT_EQ(f.nIndex, i);
        EXPECT_EQ(f.pFlow->nFlowId, ids[i]);
        if (i != 2) {
            EXPECT_EQ(f.CmdCount(), static_cast<int32_t>(f.pFlow->commands.size()));
            for (int32_t k = 0; k < f.CmdCount(); ++k)
                EXPECT_EQ(CmdAt(i, k).pCmd, &f.pFlow->commands[static_cast<size_t>(k)]);
        }
        if (i != 2 && i != 3) {
            EXPECT_GT(f.nSerial, lastSerial) << "serials grow in build order";
        }
        if (i != 2 && i != 3) lastSerial = f.nSerial;
    }
    EXPECT_GT(Flow(2).nSerial, Flow(6).nSerial);
    EXPECT_EQ(Flow(2).CmdCount(), 3) << "loops expand in inserted flows";
    EXPECT_EQ(Flow(2).bMatchedLast, 1);
    EXPECT_EQ(Flow(3).bMatchedLast, 0);

    std::vector<cEdFlow> appended{FlowOf({Cmd(CCMD_WAIT, 60)})};
    SetupFlows(chara, appended, 1, -1);
    EXPECT_EQ(chara.flow.vFlowInsts.back().pFlow->commands[0].nTime, 60);
    EXPECT_EQ(SetupFlows(chara, appended = {}, 1, 0), 0);
}

}  // namespace
