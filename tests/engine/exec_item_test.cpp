// Item commands: flow changes on the taker (at once, or after the hero's own flow pass), and
// items that get items.
#include "engine/exec_item.h"
#include "actors/hero.h"
#include "base/report_log.h"
#include "data/behaviour/flow_limits.h"
#include "data/stage/palette.h"
#include "engine/arrange.h"
#include "engine/cmd_table.h"
#include "engine/engine_flow_runner.h"
#include "engine/exec_vanish.h"
#include "engine/status_op.h"
#include "engine/trigger.h"
#include "engine/vocabulary.h"
#include "flow_fixture.h"
#include "support/scoped_override.h"

namespace {

cEdCommand ItemCmd(int itemKind, std::vector<int32_t> params) {
    cEdCommand c;
    c.nCmdSet = CMDSET_ITEM;
    c.nKind = static_cast<uint8_t>(itemKind);
    c.params = std::move(params);
    return c;
}

cEdCommand FlowChange(int mode, int id, std::vector<cEdFlow> flows = {}) {
    cEdCommand c = ItemCmd(ICMD_CHANGE_FLOW, {mode, id});
    c.flows = std::move(flows);
    return c;
}

// The IDs of the character's flows, in list order.
std::vector<int> Ids(const cCharaBase& c) {
    std::vector<int> ids;
    for (const cFlowInst& f : c.flow.vFlowInsts) ids.push_back(f.pFlow->nFlowId);
    return ids;
}

class ItemCmdTest : public EngineFlowTest {
protected:
    void SetUp() override {
        EngineFlowTest::SetUp();
        savedItems = CommonPalette().items;
        cEdChara d;
        d.nOperator = 0;
        hero.Init(1, d, 0, 0, 0);
        hero.ch.nHp = 5;
        host.hero = &hero;
    }
    void TearDown() override {
        CommonPalette().items = savedItems;
        EngineFlowTest::TearDown();
    }
    int RunItem(std::vector<cEdCommand> list, cCharaBase& taker) {
        return ::RunItemCommands(taker, list);
    }
    // Flows 1, 2, 2, 3 on a taker.
    void FourFlows(cCharaBase& c) {
        SetFlows({FlowOf({Cmd(CCMD_WAIT, 9)}, 0, 0, 1), FlowOf({Cmd(CCMD_WAIT, 9)}, 0, 0, 2),
                  FlowOf({Cmd(CCMD_WAIT, 9)}, 0, 0, 2), FlowOf({Cmd(CCMD_WAIT, 9)}, 0, 0, 3)},
                 c);
    }

    cHero hero;
    quorvex::test::ScopedOverride engineFlows{SetFlowRunner, &EngineFlows()};
    std::vector<cEdItem> savedItems;
};

TEST_F(ItemCmdTest, FlowChangeByMode) {
    struct Case {
        int mode, id;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {FLOWCHG_ADD, 2, {1, 2, 2, 3, 7, 8}},
        {FLOWCHG_REPLACE, 2, {1, 7, 8, 3}},
        {FLOWCHG_REPLACE, 5, {1, 2, 2, 3, 7, 8}},  // unknown ID: nothing removed, appended
        {FLOWCHG_REPLACE, 0, {7, 8}},              // ID 0: every flow, the new ones first
        {FLOWCHG_DELETE, 2, {1, 3}},
        {FLOWCHG_DELETE, 0, {}},
        {3, 2, {1, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.id);
        cCharaBase taker;
        taker.ch.nHp = 5;
        FourFlows(taker);
        taker.flow.animeReqs.emplace_back().nFlowSerial = 1000;
        EXPECT_EQ(RunItem({FlowChange(c.mode, c.id,
                                      {FlowOf({Cmd(CCMD_WAIT, 1)}, 0, 0, 7),
                                       FlowOf({Cmd(CCMD_WAIT, 1)}, 0, 0, 8)})},
                          taker),
                  0);
        EXPECT_EQ(Ids(taker), c.ids);
        for (size_t i = 0; i < taker.flow.vFlowInsts.size(); ++i)
            EXPECT_EQ(taker.flow.vFlowInsts[i].nIndex, static_cast<int32_t>(i));
        if (c.mode == FLOWCHG_DELETE && c.id == 0) {
            EXPECT_TRUE(taker.flow.animeReqs.empty());
        }
    }
}

// The hero's own flow runs "アイテムの取得" of an item that adds a flow: the hero's list must not
// change under its pass; the change is applied after it, before the next frame's pass.
TEST_F(ItemCmdTest, AnItemTakenInTheHerosOwnFlowStepChangesItsFlowsAfterThePass) {
    CommonPalette().items.assign(2, cEdItem{});
    CommonPalette().items[1].commands = {
        FlowChange(FLOWCHG_ADD, 0, {FlowOf({Cmd(CCMD_WAIT, 1)}, 0, 0, 9)})};
    cEdCommand get = Cmd(CCMD_TAKE_ITEM);
    get.params = {0, 1};
    SetFlows({FlowOf({get, Cmd(CCMD_WAIT, 9)}, 0, 0, 1)}, hero);
    StartFlow(hero, hero.flow.vFlowInsts[0]);
    size_t flowsSeenInPass = 0;
    host.onExec = [&](const EngineEvent& e) {
        if (e.nCmdKind == CCMD_WAIT) flowsSeenInPass = hero.flow.vFlowInsts.size();
    };
    RunFlowPass(hero, 0);
    EXPECT_EQ(hero.flow.vFlowInsts.size(), 1u);
    ASSERT_EQ(hero.pendingItemCmds.size(), 1u);
    hero.PreUpdate(0);  // the next step: the pass, then the deferred list
    EXPECT_EQ(flowsSeenInPass, 1u);
    EXPECT_EQ(Ids(hero), (std::vector<int>{1, 9}));
    EXPECT_TRUE(hero.pendingItemCmds.empty());
}

// The hero's flow of group 1 takes an item that deletes that very flow: the deletion is queued
// during the pass and runs in the same preparation, before the group flags of ended flows are
// released, so group 1 is free again when the preparation ends and another "常時" flow of the
// group may start in the next step. Run after the release, the deletion would end the group
// too late and keep it held through the next step's trigger.
TEST_F(ItemCmdTest, TheHerosQueuedItemCommandsRunBeforeEndedGroupsAreReleased) {
    CommonPalette().items.assign(2, cEdItem{});
    CommonPalette().items[1].commands = {FlowChange(FLOWCHG_DELETE, 1)};
    cEdCommand get = Cmd(CCMD_TAKE_ITEM);
    get.params = {0, 1};
    constexpr int kGroup = 1;
    SetFlows(
        {FlowOf({get, Cmd(CCMD_WAIT, 9)}, 0, kGroup, 1), FlowOf({Cmd(CCMD_WAIT, 9)}, 0, kGroup, 2)},
        hero);
    FireTrigger(hero, 0);  // the first flow starts and holds group 1
    ASSERT_EQ(hero.flow.vGroupRunning[kGroup], 1);
    EXPECT_EQ(hero.PreUpdate(0), 0);
    EXPECT_EQ(Ids(hero), (std::vector<int>{2}));
    EXPECT_TRUE(hero.pendingItemCmds.empty());
    EXPECT_EQ(hero.flow.vGroupRunning[kGroup], 0) << "the deleted flow's group is released";
    EXPECT_EQ(hero.flow.vGroupEnded[kGroup], 0);
}

TEST_F(ItemCmdTest, AnItemTakenOutsideTheHerosPassChangesItsFlowsAtOnce) {
    FourFlows(hero);
    RunItem({FlowChange(FLOWCHG_DELETE, 3)}, hero);
    EXPECT_EQ(Ids(hero), (std::vector<int>{1, 2, 2}));
    EXPECT_TRUE(hero.pendingItemCmds.empty());
}

TEST_F(ItemCmdTest, AnItemThatGetsItselfEndsWithoutACrash) {
    CommonPalette().items.assign(3, cEdItem{});
    CommonPalette().items[1].commands = {ItemCmd(ICMD_TAKE_ITEM, {0, 2}),
                                         ItemCmd(ICMD_PLAY_SOUND, {3})};
    CommonPalette().items[2].commands = {ItemCmd(ICMD_TAKE_ITEM, {0, 1})};
    cEdCommand get = Cmd(CCMD_TAKE_ITEM);
    get.params = {0, 1};
    SetFlows({FlowOf({get})});
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    // Items 1 and 2 take turns until the depth limit; every item 1 then plays its sound.
    EXPECT_EQ(host.sounds.size(), static_cast<size_t>(kMaxItemDepth / 2));
    EXPECT_EQ(host.endRequest, 0);
}

TEST_F(ItemCmdTest, GettingAnItemPassesAnEndOnAndLeavesOtherwise) {
    CommonPalette().items.assign(2, cEdItem{});
    // The hero vanishes: a player character loses its HP, so the list ends with 2.
    CommonPalette().items[1].commands = {ItemCmd(ICMD_VANISH, {VAN_CHARAS, 0, 1}),
                                         ItemCmd(ICMD_PLAY_SOUND, {3})};
    host.charas = {&hero};
    hero.mv.bActive = 1;
    cEdCommand get = Cmd(CCMD_TAKE_ITEM);
    get.params = {0, 1};
    host.endRequest = 0;
    SetFlows({FlowOf({get})});
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    EXPECT_EQ(hero.ch.nHp, 0);
    EXPECT_EQ(host.endRequest, 2);
    EXPECT_TRUE(host.sounds.empty()) << "the list ends with the hero's HP";

    host.endRequest = 1;  // asked for by an earlier command of the step
    hero.ch.nHp = 5;
    CommonPalette().items[1].commands = {ItemCmd(ICMD_PLAY_SOUND, {3})};
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    EXPECT_EQ(host.endRequest, 1);
    EXPECT_EQ(host.sounds.size(), 1u);
    host.charas.clear();
}

// Item "アレンジ": parameter `param` of the next item status operation + stage variable `var`.
cEdCommand ItemArrangeAdd(int param, int var) {
    return ItemCmd(ICMD_ARRANGE, {CCMD_STATUS_OP, param, CALC_ADD, ARRVAR_STAGE, var});
}

// Item status operation: stage variable `var` + a random number from `low` to `high`.
cEdCommand ItemAddRandomToStageVar(int var, int32_t low, int32_t high) {
    std::vector<int32_t> params(18, 0);
    params[0] = 1;  // a variable
    params[1] = 1;  // of the stage
    params[2] = var;
    params[5] = STATUS_OP_ADD;
    params[6] = 1;  // a random number between the two arrangeable bounds
    params[8] = low;
    params[9] = high;
    return ItemCmd(ICMD_STATUS_OP, std::move(params));
}

// "アイテムの取得" runs the palette's list as written, where "ループ" does nothing (no item
// object was made of it, so nothing expanded its loops), and an arrangement inside the item
// stays in the stage's own record from one take to the next while the palette keeps the list
// as loaded; a new stage's records start from the palette again.
TEST_F(ItemCmdTest, GettingAnItemRunsThePalettesListAsWrittenAndKeepsItsArrangementsForTheStage) {
    CommonPalette().items.assign(3, cEdItem{});
    // Item 1: "ループ 2 x 1" over a flow change that adds flow 9.
    CommonPalette().items[1].commands = {
        ItemCmd(ICMD_LOOP, {2, 1}),
        FlowChange(FLOWCHG_ADD, 0, {FlowOf({Cmd(CCMD_WAIT, 1)}, 0, 0, 9)})};
    // Item 2: both bounds of S2 + random(1..1) + S1 (10). Take 1: 1 + 10 = 11 each, S2 = 11.
    // Take 2, from the kept record: 11 + 10 = 21, S2 = 11 + 21 = 32 (a fresh copy: 22).
    CommonPalette().items[2].commands = {ItemArrangeAdd(0, 1), ItemArrangeAdd(1, 1),
                                         ItemAddRandomToStageVar(2, 1, 1)};
    host.stageVars[1] = 10;
    const auto take = [&](int item) {
        cEdCommand get = Cmd(CCMD_TAKE_ITEM);
        get.params = {0, item};
        SetFlows({FlowOf({get})});
        StartFlow(chara, Flow(0));
        RunFlowPass(chara, 0);
    };

    take(1);
    EXPECT_EQ(Ids(hero), (std::vector<int>{9})) << "the flow is added once a take";
    take(1);
    EXPECT_EQ(Ids(hero), (std::vector<int>{9, 9}));

    take(2);
    EXPECT_EQ(host.stageVars[2], 11);
    take(2);
    EXPECT_EQ(host.stageVars[2], 32);
    const cEdCommand& asLoaded = CommonPalette().items[2].commands[2];
    EXPECT_EQ(asLoaded.params[8], 1);
    EXPECT_EQ(asLoaded.params[9], 1);

    host.takenItems = {};  // the next stage
    take(2);
    EXPECT_EQ(host.stageVars[2], 43);
}

TEST_F(ItemCmdTest, GettingFromAnUnknownPaletteOrWithoutAHeroDoesNothing) {
    CommonPalette().items.assign(2, cEdItem{});
    CommonPalette().items[1].commands = {ItemCmd(ICMD_PLAY_SOUND, {3})};
    cEdCommand get = Cmd(CCMD_TAKE_ITEM);
    get.params = {2, 1};
    SetFlows({FlowOf({get})});
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    host.hero = nullptr;
    get.params = {0, 1};
    SetFlows({FlowOf({get})});
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    EXPECT_TRUE(host.sounds.empty());
}

}  // namespace
