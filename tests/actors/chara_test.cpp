// Placed characters: boxes from the stage's sizes, the movement steps' results at the edges,
// knock-back against the own impulse, waking rules, the dying preparation, the item icon.
#include <gtest/gtest.h>

#include "chara_harness.h"
#include "data/system/system_data.h"

namespace {

struct CharaFixture {
    FakeWorld world{20, 15, 1, 1.0};
    JumpFlows flows;
    cChara c;

    void Make(int flight, int hitKind = 0, int size = 1) {
        cEdChara d;
        d.nFlight = static_cast<uint8_t>(flight);
        d.nHitRange = static_cast<int8_t>(hitKind);
        d.nSize = static_cast<int8_t>(size);
        c.Init(3, d, nullptr, 0, 0, 0);
    }
};

struct BoxCase {
    const char* name;
    int flight, hitKind;
    int hitW, hitH, insetX, insetY;  // hit box in the cell
    int bodyX, bodyY, bodyW, bodyH;  // body box relative to the hit box
};

// Default stage sizes: gravity hit 16 x 24 bottom-aligned, floating 16 x 16 centred; body
// 12 x 24 / 12 x 16, aligned like the hit box; character-versus-shot 30 x 30; computer shots
// 16 x 16.
const BoxCase kBoxes[] = {
    {"gravity body", 0, 0, 16, 24, 8, 8, 2, 0, 12, 24},
    {"floating body", 1, 0, 16, 16, 8, 8, 2, 0, 12, 16},
    {"chara vs shot", 0, 1, 16, 24, 8, 8, -7, -7, 30, 30},
    {"shot vs chara", 0, 2, 16, 24, 8, 8, 0, 0, 16, 16},
    {"cell", 0, 3, 16, 24, 8, 8, -8, -8, 32, 32},
    {"damaged kind", 0, 9, 16, 24, 8, 8, 2, 0, 12, 24},
};

TEST(Chara, InitSizesTheBoxesFromTheStage) {
    for (const BoxCase& b : kBoxes) {
        SCOPED_TRACE(b.name);
        CharaFixture fx;
        fx.Make(b.flight, b.hitKind);
        EXPECT_EQ(fx.c.mv.nHitW, b.hitW);
        EXPECT_EQ(fx.c.mv.nHitH, b.hitH);
        EXPECT_EQ(fx.c.mv.nInsetX, b.insetX);
        EXPECT_EQ(fx.c.mv.nInsetY, b.insetY);
        EXPECT_EQ(fx.c.body.nInsetX, b.bodyX);
        EXPECT_EQ(fx.c.body.nInsetY, b.bodyY);
        EXPECT_EQ(fx.c.body.nW, b.bodyW);
        EXPECT_EQ(fx.c.body.nH, b.bodyH);
        // The shot box is the character-versus-shot size centred in the cell.
        EXPECT_EQ(fx.c.shot.nInsetX, 16 - 15 - fx.c.mv.nInsetX);
        EXPECT_EQ(fx.c.shot.nW, 30);
    }
}

TEST(Chara, BlockCharacterUsesTheWholeCell) {
    CharaFixture fx;
    cEdChara d;
    d.bBlockChara = 1;
    fx.c.Init(3, d, nullptr, 0, 0, 0);
    EXPECT_EQ(fx.c.mv.nHitW, 32);
    EXPECT_EQ(fx.c.mv.nInsetY, 0);
    EXPECT_EQ(fx.c.body.nW, 0);
    EXPECT_EQ(fx.c.shot.nW, 32);
    EXPECT_EQ(fx.c.shot.nInsetX, 0);
}

TEST(Chara, PlaceAtTileKeepsTheCentreOfABigCharacter) {
    CharaFixture fx;
    fx.Make(0, 0, 2);
    EXPECT_EQ(fx.c.mv.nHitW, 32);
    fx.c.PlaceAtTile(5, 3);
    // One cell: x = (5 + 10) x 32 + 8 + 0.5, then half a base width to the left.
    EXPECT_DOUBLE_EQ(fx.c.mv.dX, 15 * 32 + 8 + 0.5 - 8);
    EXPECT_DOUBLE_EQ(fx.c.mv.dRight, fx.c.mv.dX + 31);
    EXPECT_EQ(fx.c.body.rect.left, static_cast<int>(fx.c.mv.dX) + fx.c.body.nInsetX);
}

TEST(Chara, RightMapEdgeGivesFourAndBelowTheStageSeven) {
    CharaFixture fx;
    fx.Make(0);
    fx.c.mv.dX = fx.world.axisX.nMapDots - 20;
    fx.c.mv.dImpulseX = 5;
    EXPECT_EQ(fx.c.StepX(), 4);
    EXPECT_DOUBLE_EQ(fx.c.mv.dX, fx.world.axisX.nMapDots - 16);
    // Ending below the stage: fell off.
    fx.c.mv.dY = fx.world.axisY.nStageEnd - 20;
    fx.c.mv.dVy = 5;
    EXPECT_EQ(fx.c.StepY(), 7);
}

TEST(Chara, FloatingCharacterPushedBackAtTopOrBottomGivesEight) {
    CharaFixture fx;
    fx.Make(1);
    fx.c.mv.dY = fx.world.axisY.nMapDots - 17;
    fx.c.mv.dVy = 4;
    EXPECT_EQ(fx.c.StepY(), 8);
    fx.c.mv.dY = 1;
    fx.c.mv.dVy = -4;
    EXPECT_EQ(fx.c.StepY(), 8);
    EXPECT_DOUBLE_EQ(fx.c.mv.dY, 0);
}

TEST(Chara, KnockBackLeavesTheImpulseUnusedAndUnworn) {
    CharaFixture fx;
    fx.Make(0);
    fx.c.mv.dX = 500;
    fx.c.mv.dFriction = 0.25;
    fx.c.mv.bFrictionX = 1;
    fx.c.mv.dImpulseX = 2;
    fx.c.ch.dKnockX = -3;
    fx.c.StepX();
    EXPECT_DOUBLE_EQ(fx.c.mv.dX, 497);
    EXPECT_DOUBLE_EQ(fx.c.mv.dImpulseX, 2);
    fx.c.ch.dKnockX = 0;
    fx.c.mv.dVx = 0;
    fx.c.StepX();
    EXPECT_DOUBLE_EQ(fx.c.mv.dImpulseX, 1.75);
    EXPECT_DOUBLE_EQ(fx.c.mv.dX, 498.75);
}

TEST(Chara, FloatingCharacterOutOfRangeStaysAsleep) {
    CharaFixture fx;
    fx.Make(1);
    std::vector<uint8_t> groups(32, 0);
    fx.c.mv.dX = fx.world.axisX.dPos + 2000;
    fx.c.mv.dY = fx.world.axisY.dPos + 100;
    fx.c.BoundX();
    fx.c.BoundY();
    fx.c.ch.bFalling = 1;
    fx.c.pc.bWoken = 1;
    EXPECT_EQ(fx.c.TestActivationRange(groups), 0);
    EXPECT_EQ(fx.c.TestAppearance(groups), 0);
    // Its group's flag wakes it.
    fx.c.def.bGroupFlagOnActive = 1;
    fx.c.def.nGroupNumber = 4;
    groups[4] = 1;
    EXPECT_EQ(fx.c.TestAppearance(groups), 1);
}

TEST(Chara, GravityCharacterWokenBeforeStaysAwakeWhileFalling) {
    CharaFixture fx;
    fx.Make(0);
    std::vector<uint8_t> groups(32, 0);
    fx.c.mv.dX = fx.world.axisX.dPos + 2000;
    fx.c.BoundX();
    fx.c.TestActivationRange(groups);
    fx.c.ch.bFalling = 1;
    EXPECT_EQ(fx.c.TestAppearance(groups), 0);  // never woken yet
    fx.c.pc.bWoken = 1;
    EXPECT_EQ(fx.c.TestAppearance(groups), 1);
    fx.c.ch.bFalling = 0;
    fx.c.ch.bJumping = 1;
    fx.c.pc.bWoken = 0;
    EXPECT_EQ(fx.c.TestAppearance(groups), 1);
}

TEST(Chara, AppearanceRuleOneStaysAwakeAfterLeavingTheScreen) {
    CharaFixture fx;
    fx.Make(1);
    fx.c.def.nAppearRule = 1;
    fx.c.def.bGroupFlagOnActive = 1;
    fx.c.def.nGroupNumber = 2;
    std::vector<uint8_t> groups(32, 0);
    fx.c.mv.dX = fx.world.axisX.dPos + 100;
    fx.c.mv.dY = fx.world.axisY.dPos + 100;
    fx.c.BoundX();
    fx.c.BoundY();
    ASSERT_EQ(fx.c.TestActivationRange(groups), 1);
    EXPECT_EQ(groups[2], 1);
    ASSERT_EQ(fx.c.TestAppearance(groups), 1);
    groups[2] = 0;
    fx.c.mv.dX += 3000;
    fx.c.BoundX();
    EXPECT_EQ(fx.c.TestActivationRange(groups), 1);
    EXPECT_EQ(fx.c.TestAppearance(groups), 1);
}

TEST(Chara, DyingPreparationRunsOnlyDeathFlows) {
    CharaFixture fx;
    fx.Make(0);
    GiveJumpFlow(fx.c, 2, 0, -1, 0);
    cEdFlow died;
    died.nTrigger = 3;
    died.commands.push_back(cEdCommand{});
    fx.c.flow.vFlowInsts.push_back(cFlowInst{});
    fx.c.flow.Relink();
    cFlowInst& death = fx.c.flow.vFlowInsts[1];
    death.source = std::vector<cEdFlow>{died};
    death.pFlow = &death.source[0];
    death.bRunning = 1;
    death.vLive.assign(1, cCmdInst{});
    death.vLive[0].pCmd = &death.pFlow->commands[0];
    death.vLive[0].nRest = 5;
    fx.c.ch.nHp = 0;
    EXPECT_EQ(fx.c.PreUpdate(1), 1);
    ASSERT_EQ(fx.flows.ran.size(), 1u);
    EXPECT_EQ(fx.flows.ran[0].flow, 1);
    EXPECT_EQ(fx.flows.ran[0].dying, 1);
}

TEST(Chara, PreparationResetsAndPicksTheStandPattern) {
    CharaFixture fx;
    fx.Make(1);
    fx.c.ch.nHp = 5;
    fx.c.mv.dVx = 3;
    fx.c.mv.dVy = 3;
    fx.c.ch.nWaitTimer = 2;
    fx.c.ch.bGravityHold = 1;
    fx.c.ch.bHoldScrX = 1;
    EXPECT_EQ(fx.c.PreUpdate(0), 0);
    EXPECT_EQ(fx.c.mv.dVx, 0);
    EXPECT_EQ(fx.c.mv.dVy, 0);
    EXPECT_EQ(fx.c.ch.nWaitTimer, 1);
    EXPECT_EQ(fx.c.ch.bGravityHold, 0);
    EXPECT_EQ(fx.c.ch.bHoldScrX, 0);
    EXPECT_EQ(fx.c.anime.CurrentPattern(), 2);
    // A flow pass that ends early skips the rest.
    fx.flows.passResult = 1;
    fx.c.ch.nAnimeIndex = 5;
    EXPECT_EQ(fx.c.PreUpdate(0), 1);
}

TEST(Chara, SynchronisedCharacterIsCarriedByTheAutoScroll) {
    CharaFixture fx;
    fx.Make(1);
    fx.c.mv.bAutoScrollSync = 1;
    fx.world.axisX.SetAutoScroll(1, 30, 1);
    fx.world.axisX.bHeld = 0;
    SystemData.bCompat214 = 0;
    fx.c.PreUpdate(0);
    EXPECT_DOUBLE_EQ(fx.c.mv.dVx, 3);
    SystemData.bCompat214 = 1;
    fx.c.PreUpdate(0);
    SystemData.bCompat214 = 0;
    EXPECT_EQ(fx.c.mv.dVx, 0);
}

// The carried item is held at size 1 whatever its definition's size, so the 16 x 16 icon sits
// centred just above the head also for an item that would be placed large.
TEST(Chara, CarriedItemIconSpotIgnoresTheItemsPlacedSize) {
    for (const int8_t size : {int8_t{1}, int8_t{3}, int8_t{10}}) {
        CharaFixture fx;
        fx.Make(0);
        cEdItem item;
        item.nSize = size;
        fx.c.Init(3, cEdChara{}, &item, 0, 0, 0);
        fx.c.mv.bOnScreen = 1;
        fx.c.mv.nScrLeft = 100;
        fx.c.mv.nScrTop = 200;
        fx.c.pc.nIconCounter = 63;
        const ItemIconSpot spot = fx.c.ItemIcon();
        ASSERT_TRUE(spot.bShow) << "size " << int{size};
        EXPECT_EQ(spot.x, 100 + (fx.c.mv.nCellW >> 1) - 8) << "size " << int{size};
        EXPECT_EQ(spot.y, 200 - 16) << "size " << int{size};
    }
}

TEST(Chara, CarriedItemIconShowsDuringCounts64To95) {
    CharaFixture fx;
    fx.Make(0);
    cEdItem item;
    item.nSize = 1;
    fx.c.Init(3, cEdChara{}, &item, 0, 0, 0);
    fx.c.mv.bOnScreen = 1;
    fx.c.mv.nScrLeft = 100;
    fx.c.mv.nScrTop = 200;
    int shown = 0, firstShown = 0;
    for (int frame = 1; frame <= 192; ++frame) {
        const ItemIconSpot spot = fx.c.ItemIcon();
        if (spot.bShow) {
            ++shown;
            if (!firstShown) firstShown = frame;
            EXPECT_EQ(spot.x, 100 + 16 - 8);
            EXPECT_EQ(spot.y, 200 - 16);
        }
    }
    EXPECT_EQ(firstShown, 64);
    EXPECT_EQ(shown, 64);  // 32 of every 96 frames
    fx.c.def.bTransparent = 1;
    EXPECT_FALSE(fx.c.ItemIcon().bShow);
}

}  // namespace
