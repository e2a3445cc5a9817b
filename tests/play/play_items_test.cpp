// Items at set-up and the formations' summons reaching the play scene: a placed item on a
// character's cell becomes its carried item, the others are placed with consecutive ids, and
// summoned characters and items take their lifetime, credit and side from the summon record.
#include <gtest/gtest.h>

#include <climits>

#include "actors/chara.h"
#include "actors/item_obj.h"
#include "app/requests.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/user/user_data.h"
#include "play/blank_stage_test.h"
#include "play/play_scene.h"

namespace {

cEdChara Chara(int column, int row, int op) {
    cEdChara c;
    c.nCellX = static_cast<int16_t>(column);
    c.nCellY = static_cast<int16_t>(row);
    c.nOperator = static_cast<uint8_t>(op);
    c.nGraphic = 1;
    return c;
}

cEdItem Item(int column, int row, int graphic) {
    cEdItem i;
    i.nCellX = static_cast<int16_t>(column);
    i.nCellY = static_cast<int16_t>(row);
    i.nGraphic = static_cast<int16_t>(graphic);
    return i;
}

class PlayItems : public BlankStageTest {
protected:
    void SetUp() override {
        BlankStageTest::SetUp();
        cStageData& s = BlankStage(20, 15);
        s.charas = {Chara(2, 5, 0), Chara(6, 5, 1), Chara(9, 5, 1)};
        // One on the second character's cell (carried), two placed, one past the map's right end.
        s.items = {Item(3, 5, 11), Item(6, 5, 12), Item(4, 6, 13), Item(60, 5, 14)};
        UseStage();
    }
};

TEST_F(PlayItems, PlacedItemsAndTheCarriedOne) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    auto* carrier = static_cast<cChara*>(scene.Charas().At(0));
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->item.bHasItem, 1);
    EXPECT_EQ(carrier->item.obj.def.nGraphic, 12);
    EXPECT_EQ(static_cast<cChara*>(scene.Charas().At(1))->item.bHasItem, 0);
    // The carried item took id 0; the placed ones follow; placing keeps an item inside the
    // map, so the one past its end stands at the edge.
    ASSERT_EQ(scene.Items().LiveCount(), 3u);
    EXPECT_EQ(scene.Items().At(0)->mv.nObjId, 1);
    EXPECT_EQ(scene.Items().At(0)->def.nGraphic, 11);
    EXPECT_EQ(scene.Items().At(1)->mv.nObjId, 2);
    EXPECT_EQ(scene.Items().At(1)->def.nGraphic, 13);
    EXPECT_LT(scene.Items().At(2)->mv.dRight, scene.AxisX().nMapDots);
    EXPECT_EQ(scene.Items().At(0)->mv.nLifeLeft, INT32_MAX);
    // Items take part in the activation pass.
    scene.ActivateCharas();
    EXPECT_EQ(scene.Items().At(0)->mv.bActive, 1);
}

TEST_F(PlayItems, SummonsTakeLifetimeCreditAndSideFromTheRecord) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    cCharaBase* summoner = scene.Charas().At(0);
    const size_t before = scene.Charas().LiveCount();
    cEdShot rec;
    rec.bRangeOn = 1;
    rec.nRange = 25;  // 2.5 s
    rec.bHitReport = 1;
    rec.nHitReportFlow = 3;
    rec.bNoScore = 1;
    cEdChara def = Chara(0, 0, 1);
    def.nScore = 500;
    scene.SpawnChara((8 + 10) * 32, (5 + 10) * 32, 1, 2, rec, def, summoner);
    ASSERT_EQ(scene.Charas().LiveCount(), before + 1);
    cCharaBase* made = scene.Charas().At(scene.Charas().Size() - 1);
    EXPECT_EQ(made->mv.nLifeLeft, 25 * scene.StepsPerFrame() * 6);
    EXPECT_EQ(made->ch.bCreditParent, 1);
    EXPECT_EQ(made->ch.nParentFlowFilter, 3);
    EXPECT_EQ(made->mv.nSide, 2);
    EXPECT_EQ(made->def.nScore, 0);

    rec.bRangeOn = 0;
    const size_t items = scene.Items().LiveCount();
    scene.SpawnItem((7 + 10) * 32, (4 + 10) * 32, 0, rec, Item(0, 0, 20));
    ASSERT_EQ(scene.Items().LiveCount(), items + 1);
    cItemObj* item = scene.Items().At(scene.Items().Size() - 1);
    EXPECT_EQ(item->def.nGraphic, 20);
    EXPECT_EQ(item->mv.nLifeLeft, INT32_MAX);
    // An item summoned outside the map is not made.
    scene.SpawnItem(-5000, -5000, 0, rec, Item(0, 0, 21));
    EXPECT_EQ(scene.Items().LiveCount(), items + 1);
}

TEST_F(PlayItems, BlockSummonThroughTheFormationHandOver) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    cEdShot rec;
    rec.nBlockSummonMode = 2;
    cEdBlock block;
    block.nGraphic = 4;
    const int x = (12 + 10) * 32, y = (3 + 10) * 32;
    scene.SpawnBlock(x, y, 0, rec, block);
    const int index = scene.CellIndex(12 + 10, 3 + 10);
    EXPECT_EQ(scene.CellAt(index)->block.nGraphic, 4);
    scene.SpawnBlock(x, y, 0, rec, block);  // toggled once per summon
    EXPECT_EQ(scene.CellAt(index)->block.nGraphic, 4);
    scene.ClearToggledCells();
    scene.SpawnBlock(x, y, 0, rec, block);  // the next summon toggles it back
    EXPECT_EQ(scene.CellAt(index)->block.nGraphic, 0);
}

}  // namespace
