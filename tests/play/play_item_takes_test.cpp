// An item object taken again and again runs its own copy of its list: what an arrangement in it
// changed stays for its next taking, and another object of the same definition starts from
// the definition. Played on the small stage of PlayStageFlows, the items taken through the
// play scene's own taking.
#include <vector>

#include "actors/hero.h"
#include "actors/item_obj.h"
#include "data/stage/item.h"
#include "engine/arrange.h"
#include "play_stage_flows.h"

namespace {

constexpr int kOperandVar = 1;
constexpr int kOperand = 10;
constexpr int kSumVar = 2;

// Item "アレンジ": parameter `param` of the next item status operation + S1.
cEdCommand ArrangeAdd(int param) {
    return Command(CMDSET_ITEM, ICMD_ARRANGE,
                   {CCMD_STATUS_OP, param, CALC_ADD, ARRVAR_STAGE, kOperandVar});
}
// Item status operation: S2 + a random number from 1 to 1.
cEdCommand AddOneToSum() {
    return Command(CMDSET_ITEM, ICMD_STATUS_OP, {1, 1, kSumVar, 0, 0, 1, 1, 0, 1, 1});
}

cEdItem PlacedItem(int column, std::vector<cEdCommand> commands) {
    cEdItem item;
    item.nCellX = static_cast<int16_t>(column);
    item.nCellY = 5;
    item.nGraphic = 1;
    item.nTakeRule = TAKE_ALWAYS;
    item.bPickupShow = 0;
    item.commands = std::move(commands);
    return item;
}

class PlayItemTakes : public PlayStageFlows {};

TEST_F(PlayItemTakes, AnItemObjectKeepsWhatArrangementChangedInItsOwnList) {
    struct Case {
        const char* name;
        std::vector<cEdCommand> commands;
        // S2 after each taking of the first item, then after one taking of the second.
        std::vector<int32_t> sums;
    };
    const Case cases[] = {
        // Both bounds + S1 (10): 1 + 10 = 11 at the first taking; the item's record then holds
        // 11, so the second adds 21 (S2 = 32) and the third 31 (63). The second object starts
        // from 1 again: 63 + 11 = 74.
        {"arranged", {ArrangeAdd(0), ArrangeAdd(1), AddOneToSum()}, {11, 32, 63, 74}},
        // "ループ 2 x 3" over the same: each copy of the status operation is a command of its
        // own, which the copy's arrangements change alone. Taking 1: 11 + 11 (22); taking 2:
        // 21 + 21 (64); the second object: 11 + 11 (86).
        {"arranged in a loop",
         {Command(CMDSET_ITEM, ICMD_LOOP, {2, 3}), ArrangeAdd(0), ArrangeAdd(1), AddOneToSum()},
         {22, 64, 86}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedStage().items = {PlacedItem(12, c.commands), PlacedItem(15, c.commands)};
        cPlayScene& scene = Start();
        ASSERT_TRUE(scene.SetStage(1, 1));
        scene.m_nState = PLAY_PLAY;
        scene.StageVars()[kOperandVar] = kOperand;
        cHero* hero = scene.HeroObject();
        ASSERT_NE(hero, nullptr);
        ASSERT_EQ(scene.Items().LiveCount(), 2u);
        std::vector<int32_t> sums;
        for (size_t taking = 0; taking + 1 < c.sums.size(); ++taking) {
            cItemObj* first = scene.Items().At(0);
            first->mv.bActive = 1;
            EXPECT_EQ(scene.TakeItemEffect(first, *hero), 0);
            sums.push_back(S(scene, kSumVar));
        }
        cItemObj* second = scene.Items().At(1);
        second->mv.bActive = 1;
        EXPECT_EQ(scene.TakeItemEffect(second, *hero), 0);
        sums.push_back(S(scene, kSumVar));
        EXPECT_EQ(sums, c.sums);
        EXPECT_EQ(LoadedStage().items[0].commands.back().params[8], 1) << "the stage as loaded";
    }
}

}  // namespace
