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
    EXPECT_EQ(fx.hero.RunItemCommands(list), 2);
    fx.hero.ch.nHp = 5;
    EXPECT_EQ(fx.hero.RunItemCommands(list), 0);
}

TEST(HeroWithEngine, PreparationRunsThePendingItemCommandsOnce) {
    EngineHero fx;
    fx.hero.ch.nHp = 5;
    fx.hero.pendingItemCmds = ItemCommands(3);
    EXPECT_EQ(fx.hero.PreUpdate(0), 0);
    EXPECT_TRUE(fx.hero.pendingItemCmds.empty());
}

}  // namespace
