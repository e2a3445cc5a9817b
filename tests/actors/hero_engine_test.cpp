// The hero with the real engine behind the flow runner: an item's commands run on it at once.
#include <gtest/gtest.h>

#include "actor_fakes.h"
#include "actors/hero.h"
#include "engine/engine_flow_runner.h"

namespace {

struct EngineHero {
    FakeWorld world{20, 15, 1, 1.0};
    FlowRunner* previous = SetFlowRunner(&EngineFlows());
    cHero hero;

    EngineHero() {
        cEdChara d;
        d.nOperator = 0;
        hero.Init(1, d, 0, 0, 0);
    }
    ~EngineHero() { SetFlowRunner(previous); }
};

std::vector<cEdCommand> ItemCommands(int count) {
    std::vector<cEdCommand> list(static_cast<size_t>(count));
    for (cEdCommand& c : list) c.nCmdSet = 1;
    return list;
}

TEST(HeroWithEngine, ItemCommandsReturnTwoOnceTheHeroHasNoHp) {
    EngineHero fx;
    std::vector<cEdCommand> list = ItemCommands(2);
    fx.hero.ch.nHp = 0;
    EXPECT_EQ(Flows().RunItemCommands(fx.hero, list), 2);
    fx.hero.ch.nHp = 5;
    EXPECT_EQ(Flows().RunItemCommands(fx.hero, list), 0);
}

// Three flow changes of items taken during the hero's own flows, each adding one flow: the
// preparation applies each once, after the hero's pass. They are no item command run on the
// hero: a change an item's last "アレンジ" queued waits for the next item command.
TEST(HeroWithEngine, PreparationAppliesThePendingFlowChangesOnce) {
    EngineHero fx;
    fx.hero.ch.nHp = 5;
    std::vector<cEdCommand> changes = ItemCommands(3);
    for (cEdCommand& c : changes) {
        c.nKind = ICMD_CHANGE_FLOW;
        c.params = {0, 0};  // "追加"
        c.flows = {cEdFlow{}};
    }
    fx.hero.pendingItemCmds = changes;
    const cParamChange queued = {CCMD_STATUS_OP, 0, 0, 1, 1};
    fx.hero.flow.lstItemChanges = {queued};
    EXPECT_EQ(fx.hero.PreUpdate(0), 0);
    EXPECT_TRUE(fx.hero.pendingItemCmds.empty());
    EXPECT_EQ(fx.hero.flow.vFlowInsts.size(), 3u);
    EXPECT_EQ(fx.hero.flow.lstItemChanges, std::vector<cParamChange>{queued});
}

}  // namespace
