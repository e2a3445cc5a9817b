// Items built from definitions, carried or placed on a cell, growing upward from their
// bottom, and copied.
#include <gtest/gtest.h>

#include "actor_fakes.h"
#include "actors/item_obj.h"

namespace {

struct ItemRig {
    FakeWorld world{20, 15, 1, 1.0};
    RecordingFlows flows;
};

TEST(ItemObj, SizeZeroCountsAsOneAndTheHitBoxIsCentred) {
    ItemRig rig;
    cEdItem def;
    def.nSize = 0;
    def.nGraphic = 5;
    cItemObj item;
    item.Init(3, def, 0);
    EXPECT_EQ(item.def.nSize, 1);
    EXPECT_EQ(item.mv.nCellW, 32);
    EXPECT_EQ(item.mv.nCellH, 32);
    // The stage's item hit size is 28 x 28.
    EXPECT_EQ(item.mv.nHitW, 28);
    EXPECT_EQ(item.mv.nInsetX, 2);
    EXPECT_EQ(item.mv.nInsetY, 2);
    EXPECT_EQ(item.mv.nObjId, 3);
    EXPECT_EQ(item.mv.bNoGravity, 1);
    EXPECT_EQ(item.it.bCarried, 0);
    EXPECT_EQ(item.mv.bActive, 0);
}

TEST(ItemObj, ACarriedItemIsNeverScaledAndCountsAsActive) {
    ItemRig rig;
    cEdItem def;
    def.nSize = 4;
    cItemObj item;
    item.Init(1, def, 1);
    EXPECT_EQ(item.mv.nCellW, 32);
    EXPECT_EQ(item.mv.nHitW, 28);
    EXPECT_EQ(item.mv.bActive, 1);
    EXPECT_EQ(item.it.bCarried, 1);
}

TEST(ItemObj, ALargeItemOnACellKeepsItsCentreAndItsBottom) {
    ItemRig rig;
    cEdItem def;
    cItemObj one;
    one.Init(1, def, 0);
    one.PlaceAtTile(3, 4, 0);
    // (3 + margin 10) x 32 + inset 2 + 0.5, (4 + 10) x 32 + 2.
    EXPECT_DOUBLE_EQ(one.mv.dX, 418.5);
    EXPECT_DOUBLE_EQ(one.mv.dY, 450);

    def.nSize = 2;
    cItemObj two;
    two.Init(2, def, 0);
    EXPECT_EQ(two.mv.nCellW, 64);
    EXPECT_EQ(two.mv.nHitH, 56);
    two.PlaceAtTile(3, 4, 0);
    EXPECT_DOUBLE_EQ(two.mv.dX, 418.5 - 14);
    EXPECT_DOUBLE_EQ(two.mv.dY, 450 - 30);
    // The sprite's bottom and the horizontal centre of the hit box stay those of size 1.
    EXPECT_DOUBLE_EQ(two.mv.dY - two.mv.nInsetY + two.mv.nCellH,
                     one.mv.dY - one.mv.nInsetY + one.mv.nCellH);
    EXPECT_DOUBLE_EQ(two.mv.dX + two.mv.nHitW / 2.0, one.mv.dX + one.mv.nHitW / 2.0);
}

TEST(ItemObj, AdjustForResizeMovesByTheBaseHeightAndInset) {
    ItemRig rig;
    cEdItem def;
    cItemObj item;
    item.Init(1, def, 0);
    item.PlaceAtTile(5, 5, 0);
    const double y = item.mv.dY;
    item.AdjustForResize(3, 1, 0);
    EXPECT_DOUBLE_EQ(item.mv.dY, y - 2 * 30);
    item.AdjustForResize(3, 3, 0);
    EXPECT_DOUBLE_EQ(item.mv.dY, y - 2 * 30);
}

TEST(ItemObj, CopyFromTakesEverything) {
    ItemRig rig;
    cEdItem def;
    def.nGraphic = 9;
    def.nSize = 2;
    def.strName = "x";
    cItemObj a;
    a.Init(4, def, 0);
    a.PlaceAtTile(1, 1, 0);
    cItemObj b;
    b.CopyFrom(a);
    EXPECT_EQ(b.mv.dX, a.mv.dX);
    EXPECT_EQ(b.mv.nCellW, 64);
    EXPECT_EQ(b.def.nGraphic, 9);
    EXPECT_EQ(b.def.strName, "x");
    EXPECT_EQ(b.mv.nObjId, 4);
}

TEST(ItemObj, AnInvisibleItemIsNotDrawnButStillAnimatesNothingAndExists) {
    ItemRig rig;
    cEdItem def;
    def.bTransparent = 1;
    cItemObj& item = rig.world.items.Emplace(1, 0);
    item.Init(1, def, 0);
    const int tick = item.anime.TickCount();
    item.Draw(nullptr, false);
    EXPECT_EQ(item.anime.TickCount(), tick);
    EXPECT_EQ(rig.world.items.LiveCount(), 1u);
    // A visible one advances its animation even without a target.
    item.def.bTransparent = 0;
    int draws = 0;
    while (item.anime.GetFrameValue() != 1 && draws < 20) {
        item.Draw(nullptr, false);
        ++draws;
    }
    EXPECT_GT(draws, 0);
    EXPECT_LE(draws, 9);
    item.Draw(nullptr, true);
    EXPECT_EQ(item.anime.GetFrameValue(), 1);
}

}  // namespace
