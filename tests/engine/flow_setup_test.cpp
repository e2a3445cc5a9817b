// Building flow instances: loops, times in steps, cues, insertion among existing flows.
#include "data/behaviour/flow_bounds.h"
#include "flow_fixture.h"

namespace {

// The kinds of a command list, marking commands by their time.
std::vector<int> Times(const std::vector<cEdCommand>& cmds) {
    std::vector<int> t;
    for (const cEdCommand& c : cmds) t.push_back(c.nKind == CCMD_LOOP ? -1 : c.nTime);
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
    };
    for (Case c : cases) {
        ExpandAllLoopCmds(c.cmds);
        EXPECT_EQ(Times(c.cmds), c.expected) << c.what;
    }
}

TEST(EngineLoops, ExpansionStopsAtTheCapWithAReportLine) {
    ResetAppCloseRequest();
    std::vector<cEdCommand> cmds{Loop(1000, 4), Loop(1000, 3), Loop(1000, 2), Loop(1000, 1),
                                 Cmd(CCMD_WAIT, 1)};
    ExpandAllLoopCmds(cmds);
    EXPECT_LE(cmds.size(), static_cast<size_t>(kMaxFlowCommands));
    EXPECT_GT(cmds.size(), 1000u);
    for (const cEdCommand& c : cmds) EXPECT_NE(c.nKind, CCMD_LOOP);

    std::vector<cEdCommand> wide{Loop(2147483647, 1), Cmd(CCMD_WAIT, 1)};
    ExpandAllLoopCmds(wide);
    EXPECT_EQ(wide.size(), static_cast<size_t>(kMaxFlowCommands - 1));
}

// A command carrying a flow of `nested` commands: each copy a loop makes copies them all.
cEdCommand FlowCarrier(int nested) {
    cEdCommand c = Cmd(CCMD_WAIT, 1);
    c.flows.push_back(
        FlowOf(std::vector<cEdCommand>(static_cast<size_t>(nested), Cmd(CCMD_WAIT, 2))));
    return c;
}

TEST(EngineLoops, TheBoundCountsTheNestedFlowsACopyCarries) {
    ResetAppCloseRequest();
    // The damaged palette's Slime flow: a loop of 64,770 over one command holding a flow of 12.
    // Counting only the top-level commands let it make 64,769 copies, 842,010 commands in all.
    std::vector<cEdCommand> cmds{Loop(64770, 1), FlowCarrier(12)};
    EXPECT_TRUE(ExpandAllLoopCmds(cmds));
    // Each copy weighs 13: floor((65,536 - 14) / 13) = 5,040 copies beside the first.
    EXPECT_EQ(cmds.size(), 5041u);
    EXPECT_EQ(CommandsWeight(cmds), 5041 * 13);
    EXPECT_LE(CommandsWeight(cmds), kMaxFlowCommands);
}

TEST_F(EngineFlowTest, ACharactersFlowsTogetherStayUnderTheCharacterBound) {
    // Three flows, each alone under the bound of one flow, past the character bound together.
    SetFlows({FlowOf({Loop(6000, 1), Cmd(CCMD_WAIT, 1)}),
              FlowOf({Loop(6000, 1), Cmd(CCMD_WAIT, 1)}),
              FlowOf({Loop(6000, 1), Cmd(CCMD_WAIT, 1)})});
    EXPECT_EQ(chara.flow.vFlowDefs[0].commands.size(), 6000u);
    EXPECT_EQ(chara.flow.vFlowDefs[1].commands.size(), 6000u);
    // 16,384 less the two expanded flows (12,000) and the third's own two commands: 4,382
    // copies beside the command.
    EXPECT_EQ(chara.flow.vFlowDefs[2].commands.size(), 4383u);
    EXPECT_LE(FlowsWeight(chara.flow.vFlowDefs), kMaxCharaFlowCommands);
    // A flow added later finds no room: it keeps its command, without copies.
    std::vector<cEdFlow> more{FlowOf({Loop(6000, 1), Cmd(CCMD_WAIT, 1)})};
    SetupFlows(chara, more, 1, -1);
    EXPECT_EQ(chara.flow.vFlowDefs.back().commands.size(), 1u);
    EXPECT_LE(FlowsWeight(chara.flow.vFlowDefs), kMaxCharaFlowCommands + 1);
}

TEST(EngineLoops, DefinitionsFromAFileKeepTheirLoopsBesideTheirExpansionCutOrWhole) {
    std::vector<cEdFlow> expanded;
    std::vector<cEdFlow> small{FlowOf({Loop(3, 1), Cmd(CCMD_WAIT, 1)})};
    EXPECT_EQ(BoundCharaFlowsAtRead(small, kMaxFileLoopCommands, expanded), 0);
    EXPECT_EQ(small[0].commands.size(), 2u) << "a loop within the bounds stays as read";
    ASSERT_EQ(expanded.size(), 1u) << "beside its expansion, made once for every character";
    EXPECT_EQ(Times(expanded[0].commands), (std::vector<int>{1, 1, 1}));

    // The damaged palette's Slime flow, cut; the value returned is the bound that cut it, the
    // one a box names.
    std::vector<cEdFlow> bomb{FlowOf({Loop(64770, 1), FlowCarrier(12)})};
    EXPECT_EQ(BoundCharaFlowsAtRead(bomb, kMaxFileLoopCommands, expanded), kMaxCharaFlowCommands);
    EXPECT_EQ(bomb[0].commands.size(), 2u) << "the definition keeps its loop";
    // The character bound holds here: floor((16,384 - 14) / 13) = 1,259 copies beside the first.
    ASSERT_EQ(expanded.size(), 1u);
    EXPECT_EQ(expanded[0].commands.size(), 1260u) << "the cut expansion beside it";

    // What is left of the file's room bounds it further: floor((100 - 14) / 13) = 6 copies,
    // and the bound named is the file's.
    std::vector<cEdFlow> late{FlowOf({Loop(64770, 1), FlowCarrier(12)})};
    EXPECT_EQ(BoundCharaFlowsAtRead(late, 100, expanded), kMaxFileLoopCommands);
    ASSERT_EQ(expanded.size(), 1u);
    EXPECT_EQ(expanded[0].commands.size(), 7u);

    // A loop inside a nested flow is bounded on its own, at the bound of one flow.
    std::vector<cEdCommand> expandedItem;
    cEdCommand carrier = Cmd(CCMD_WAIT, 1);
    carrier.flows.push_back(FlowOf({Loop(1 << 30, 1), Cmd(CCMD_WAIT, 1)}));
    std::vector<cEdCommand> item{carrier};
    EXPECT_EQ(BoundCommandsAtRead(item, kMaxFileLoopCommands, expandedItem), kMaxFlowCommands);
    EXPECT_LE(CommandsWeight(item), kMaxFlowCommands + 1);
    // An item's own loop cut: its commands become the cut expansion, at the item's bound.
    std::vector<cEdCommand> coin{Loop(65535, 1), Cmd(CCMD_WAIT, 1)};
    EXPECT_EQ(BoundCommandsAtRead(coin, kMaxFileLoopCommands, expandedItem), kMaxItemCommands);
    EXPECT_EQ(coin.size(), 16383u);
}

// An item loop command: kind 24 of the item set.
cEdCommand ItemLoop(int repeat, int covered) {
    cEdCommand loop = Loop(repeat, covered);
    loop.nCmdSet = CMDSET_ITEM;
    loop.nKind = ICMD_LOOP;
    return loop;
}

TEST(EngineLoops, AnItemsCommandsAreCountedAsOneCharactersFlowsTogether) {
    // 65,535 x 1 before the item's command: 65,536 commands, within the bound of one flow, once
    // went whole into every item placed. An item's commands together are bounded as a
    // character's flows are: 2 commands as read, floor((16,384 - 2) / 1) = 16,382 copies beside
    // the first, 16,383 commands.
    std::vector<cEdCommand> expanded;
    std::vector<cEdCommand> coin{ItemLoop(65535, 1), Cmd(CCMD_WAIT, 4)};
    EXPECT_TRUE(BoundCommandsAtRead(coin, kMaxFileLoopCommands, expanded));
    EXPECT_EQ(coin.size(), 16383u);
    EXPECT_TRUE(expanded.empty());

    // Within the bound the list stays as read, its expansion beside it.
    std::vector<cEdCommand> gem{ItemLoop(3, 1), Cmd(CCMD_WAIT, 4)};
    EXPECT_FALSE(BoundCommandsAtRead(gem, kMaxFileLoopCommands, expanded));
    EXPECT_EQ(gem.size(), 2u);
    EXPECT_EQ(Times(expanded), (std::vector<int>{4, 4, 4}));

    // An item made from a list not read from a file expands within the same bound.
    std::vector<cEdCommand> made{ItemLoop(65535, 1), Cmd(CCMD_WAIT, 4)};
    EXPECT_TRUE(ExpandItemLoops(made));
    EXPECT_EQ(made.size(), 16383u);
}

TEST(EngineLoops, EveryCopyOfAListSharesOneExpansion) {
    const cCommandList coin = std::vector<cEdCommand>{ItemLoop(5, 1), Cmd(CCMD_WAIT, 4)};
    const cCommandList placed = coin;  // a placed item's copy of the palette's definition
    const cCommandList first = ExpandedCommands(coin);
    const cCommandList second = ExpandedCommands(placed);
    EXPECT_TRUE(first.SharesWith(second));
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(coin.size(), 2u) << "the definition keeps its loop";
    // A list without a loop is its own expansion.
    const cCommandList plain = std::vector<cEdCommand>{Cmd(CCMD_WAIT, 4)};
    EXPECT_TRUE(ExpandedCommands(plain).SharesWith(plain));
    // A change to the list drops its expansion.
    cCommandList changed = coin;
    changed.Edit()[0].params = {3, 1};
    EXPECT_EQ(ExpandedCommands(changed).size(), 3u);
    EXPECT_EQ(ExpandedCommands(coin).size(), 5u);
}

TEST(EngineLoops, ItemLoopsExpandToo) {
    std::vector<cEdCommand> cmds{ItemLoop(2, 1), Cmd(CCMD_WAIT, 4)};
    EXPECT_TRUE(ExpandLoopCmd(cmds));
    EXPECT_EQ(Times(cmds), (std::vector<int>{4, 4}));
    EXPECT_FALSE(ExpandLoopCmd(cmds));
}

TEST_F(EngineFlowTest, CommandTimeIsBasePlusCloneTimesIncrementInSteps) {
    host.stepsPerFrame = 2;
    chara.mv.nClone = 3;
    cEdCommand wait = Cmd(CCMD_WAIT, 5);
    wait.nTimeCopy = 2;
    SetFlows({FlowOf({wait})});
    EXPECT_EQ(Flow(0).vCmds[0].nTime, 132);
    EXPECT_EQ(Flow(0).vCmds[0].pCmd, &chara.flow.vFlowDefs[0].commands[0]);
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
    const cCmdInst& ci = Flow(0).vCmds[0];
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
    ASSERT_EQ(Flow(0).vCues.size(), 1u);
    const cCmdAnimeCue& onTime = Flow(0).vCues[0];
    EXPECT_EQ(onTime.nStartStep, 6);
    EXPECT_EQ(onTime.nSkip, 0);
    EXPECT_EQ(onTime.nLength, 18);
    EXPECT_EQ(onTime.nHold, 24);
    EXPECT_EQ(onTime.bHoldAction, 1);

    ASSERT_EQ(Flow(1).vCues.size(), 1u);
    const cCmdAnimeCue& skipping = Flow(1).vCues[0];
    EXPECT_EQ(skipping.nStartStep, 0);
    EXPECT_EQ(skipping.nSkip, 12);
    EXPECT_EQ(skipping.nLength, 6);

    // A non-blocking command does not advance the timeline.
    ASSERT_EQ(Flow(2).vCues.size(), 1u);
    EXPECT_EQ(Flow(2).vCues[0].nStartStep, 0);
    EXPECT_EQ(Flow(2).vCues[0].nSkip, 6);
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
    ASSERT_EQ(Flow(0).vCues.size(), 2u);
    EXPECT_EQ(Flow(0).vCues[1].bHoldAction, 0) << "a sword keeps its action frame's length";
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
        EXPECT_EQ(f.pFlow, &chara.flow.vFlowDefs[i]);
        EXPECT_EQ(f.pFlow->nFlowId, ids[i]);
        EXPECT_EQ(f.vCmds.size(), f.pFlow->commands.size());
        for (size_t k = 0; k < f.vCmds.size(); ++k)
            EXPECT_EQ(f.vCmds[k].pCmd, &f.pFlow->commands[k]);
        if (i != 2 && i != 3) {
            EXPECT_GT(f.nSerial, lastSerial) << "serials grow in build order";
        }
        if (i != 2 && i != 3) lastSerial = f.nSerial;
    }
    EXPECT_GT(Flow(2).nSerial, Flow(6).nSerial);
    EXPECT_EQ(Flow(2).vCmds.size(), 3u) << "loops expand in inserted flows";
    EXPECT_EQ(Flow(2).bMatchedLast, 1);
    EXPECT_EQ(Flow(3).bMatchedLast, 0);

    std::vector<cEdFlow> appended{FlowOf({Cmd(CCMD_WAIT, 60)})};
    SetupFlows(chara, appended, 1, -1);
    EXPECT_EQ(chara.flow.vFlowDefs.back().commands[0].nTime, 60);
    EXPECT_EQ(SetupFlows(chara, appended = {}, 1, 0), 0);
}

}  // namespace
