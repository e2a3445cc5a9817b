// Block and screen tests of moving objects on a small stage: cell sampling and its clamps,
// walls, floors and ceilings, deadly blocks, objects that die on blocks, landing while rising
// and the hero's screen limits.
#include <cmath>
#include <limits>

#include "actors/chara.h"
#include "play/cell_access.h"
#include "play_frame_fixture.h"

namespace {

class PlayBlocks : public PlayFrameTest {
protected:
    // The hero with its hit box's top-left at map dots (x, y), standing still.
    cHero& HeroAt(cPlayScene& scene, double x, double y) {
        cHero& h = *scene.HeroObject();
        h.mv.dX = x;
        h.mv.dY = y;
        h.mv.dVx = h.mv.dVy = 0;
        h.ClampX(CLAMP_MAP);
        h.ClampY(CLAMP_MAP);
        return h;
    }
    // A computer-operated character made like the hero: same box, other side and operator.
    cChara& CpuAt(cPlayScene& scene, double x, double y, int moveType = 0) {
        cEdChara def = Placement(0, 0, 1);
        def.nFlight = static_cast<uint8_t>(moveType);
        cChara& c = scene.Charas().Emplace<cChara>(99, 1);
        c.Init(99, def, nullptr, x, y, 0);
        c.SetMoveType(moveType);
        c.mv.dX = x;
        c.mv.dY = y;
        c.ClampX(CLAMP_MAP);
        c.ClampY(CLAMP_MAP);
        return c;
    }
};

TEST_F(PlayBlocks, DotsOutsideTheMapReadTheNearestEdgeCell) {
    cPlayScene scene;
    Start(scene);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const int w = scene.AxisX().nMapDots, h = scene.AxisY().nMapDots;
    struct Case {
        double x, y;
        int column, row;
    };
    const Case cases[] = {
        {nan, nan, 0, 0},
        {-inf, 1e300, 0, h / 32 - 1},
        {inf, -5, w / 32 - 1, 0},
        {w - 0.5, h - 0.5, w / 32 - 1, h / 32 - 1},  // the last dot row stays on the map
        {w + 0.0, h + 31.0, w / 32 - 1, h / 32 - 1},
        {330.9, 352.0, 10, 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DotCellIndex(scene, c.x, c.y), scene.CellIndex(c.column, c.row))
            << c.x << ", " << c.y;
    }
}

TEST_F(PlayBlocks, SizeMultiplierZeroOrNegativeSamplesSafely) {
    AddBlock(3, 8, 1);
    cPlayScene scene;
    Start(scene);
    cHero& hero = HeroAt(scene, CellDot(3) + 4, CellDot(8) - scene.HeroObject()->mv.nHitH + 1);
    const int floor = scene.CellIndex(13, 18);
    hero.def.nSize = 0;  // once a division by zero
    EXPECT_EQ(scene.FindFloorCell(hero), floor);
    hero.def.nSize = -3;  // no sample at all: nothing there
    EXPECT_EQ(
        scene.FindEdgeCell(hero, hero.mv.dX, hero.mv.dBottom, hero.mv.dRight, hero.mv.dBottom), -1);
    EXPECT_EQ(scene.TestFloor(hero), 0);
    EXPECT_EQ(hero.ch.nFootCell, -1);
}

TEST_F(PlayBlocks, HorizontalSamplesPreferTheMiddleOnEqualHits) {
    AddBlock(2, 8, 1);
    AddBlock(3, 8, 1);
    AddBlock(4, 8, 1);
    cPlayScene scene;
    Start(scene);
    cHero& hero = *scene.HeroObject();
    hero.def.nSize = 2;  // three samples: both ends and the middle
    const int b = hero.mv.nBaseHitW;
    ASSERT_GT(b, 2);
    const double y = CellDot(8);
    const double x1 = CellDot(3) - (b - 1) + 1;  // the middle sample is in cell 3
    const double x2 = x1 + 2 * b - 1;
    EXPECT_EQ(scene.FindEdgeCell(hero, x1, y, x2, y), scene.CellIndex(13, 18));
}

TEST_F(PlayBlocks, WallsPushOutByWholeCellsAndDeadlyBlocksKillOnlyTheHero) {
    AddBlock(5, 5, 2);  // deadly for the hero, a wall for others
    AddBlock(9, 5, 1);
    cPlayScene scene;
    Start(scene);
    const double y = CellDot(5);
    struct Case {
        const char* name;
        bool hero;
        double x;
        int (cPlayScene::*test)(cCharaBase&);
        int result;
        double x2;  // where the object ends up when pushed
    };
    const Case cases[] = {
        {"hero into deadly from the right", true, CellDot(5) + 30, &cPlayScene::TestBlockLeft, 2,
         0},
        {"hero into deadly from the left", true, CellDot(5) - 10, &cPlayScene::TestBlockRight, 2,
         0},
        {"cpu stopped by deadly at its left", false, CellDot(5) + 30, &cPlayScene::TestBlockLeft, 0,
         CellDot(6)},
        {"hero stopped by a wall at its right", true, CellDot(9) - 10, &cPlayScene::TestBlockRight,
         0, -1},
    };
    for (const Case& c : cases) {
        cCharaBase& o = c.hero ? static_cast<cCharaBase&>(HeroAt(scene, c.x, y))
                               : static_cast<cCharaBase&>(CpuAt(scene, c.x, y));
        EXPECT_EQ((scene.*c.test)(o), c.result) << c.name;
        if (c.result == 0 && c.x2 > 0) {
            EXPECT_EQ(o.mv.dX, c.x2) << c.name;
        }
        if (c.x2 < 0) {
            EXPECT_EQ(std::fmod(o.mv.dRight + 1, 32.0), 0.0) << c.name;
            EXPECT_EQ(o.ch.bPushedRight, 1) << c.name;
        }
    }
}

TEST_F(PlayBlocks, HeroLandingOnOrHittingADeadlyBlockDies) {
    AddBlock(5, 8, 2);
    AddBlock(7, 3, 2);
    AddBlock(9, 8, 1);
    cPlayScene scene;
    Start(scene);
    cHero& hero = HeroAt(scene, CellDot(5) + 2, CellDot(8) - scene.HeroObject()->mv.nHitH + 3);
    hero.mv.dVy = 1;
    EXPECT_EQ(scene.TestBlocksY(hero), 2);
    HeroAt(scene, CellDot(7) + 2, CellDot(4) - 2).mv.dVy = -1;
    EXPECT_EQ(scene.TestBlocksY(hero), 2);
    // A solid floor lands it: the bottom on the last dot above the cell, speed 0.
    HeroAt(scene, CellDot(9) + 2, CellDot(8) - scene.HeroObject()->mv.nHitH + 3).mv.dVy = 2.5;
    EXPECT_EQ(scene.TestBlocksY(hero), 0);
    EXPECT_EQ(hero.mv.dBottom, CellDot(8) - 1);
    EXPECT_EQ(hero.mv.dVy, 0.0);
    EXPECT_EQ(hero.ch.nFootCell, scene.CellIndex(19, 18));
}

TEST_F(PlayBlocks, ObjectsThatDieOnBlocksDieOnEverySide) {
    AddBlock(5, 5, 1);
    cPlayScene scene;
    Start(scene);
    const int kDiesOnBlocks = 3;  // movement type: floating, destroyed by blocks
    cChara& c = CpuAt(scene, CellDot(5) + 20, CellDot(5) + 4, kDiesOnBlocks);
    ASSERT_EQ(c.mv.nBlockMode, BLOCK_DESTROY);
    ASSERT_TRUE(c.mv.bNoGravity);
    EXPECT_EQ(scene.TestBlockLeft(c), 2);
    EXPECT_EQ(scene.TestBlocksX(c), 2);
    EXPECT_EQ(scene.TestBlocksY(c), 2);
    EXPECT_EQ(scene.TestBlocksYAgain(c), 2);
    // Floating through blocks: never tested.
    c.SetMoveType(1);
    c.mv.nBlockMode = BLOCK_PASS;
    EXPECT_EQ(scene.TestBlocksX(c), 0);
    EXPECT_EQ(c.ch.bPushedLeft, 0);
}

TEST_F(PlayBlocks, RisingThroughAFloorLandsOnlyWhenTheProjectSaysSo) {
    AddBlock(5, 8, 1);
    for (const bool landWhileRising : {false, true}) {
        SystemData.bCompat677 = landWhileRising ? 1 : 0;
        cPlayScene scene;
        Start(scene);
        cHero& hero = HeroAt(scene, CellDot(5) + 2, CellDot(8) - scene.HeroObject()->mv.nHitH + 3);
        hero.mv.dVy = -2;
        hero.ch.bFalling = 1;
        EXPECT_EQ(scene.TestFloor(hero), 0);
        EXPECT_EQ(hero.mv.dVy, landWhileRising ? 0.0 : -2.0) << landWhileRising;
        EXPECT_EQ(hero.ch.bFalling, landWhileRising ? 0 : 1) << landWhileRising;
    }
}

TEST_F(PlayBlocks, WideCharacterStandsOnItsRightmostSample) {
    AddBlock(6, 8, 1);
    cPlayScene scene;
    Start(scene);
    cHero& hero = *scene.HeroObject();
    hero.def.nSize = 2;
    hero.SetScale(2, 1, 1);
    HeroAt(scene, CellDot(6) - hero.mv.nHitW + 2, CellDot(8) - hero.mv.nHitH + 2).mv.dVy = 1;
    ASSERT_LT(hero.mv.dX, CellDot(6));
    EXPECT_EQ(scene.TestFloor(hero), 0);
    EXPECT_EQ(hero.ch.nFootCell, scene.CellIndex(16, 18));
    EXPECT_EQ(hero.mv.dBottom, CellDot(8) - 1);
}

TEST_F(PlayBlocks, HeroBelowAnUpwardScrollingScreenIsDestroyed) {
    LoadedStage().nHeight = 40;
    LoadedStage().charas = {Placement(4, 20, 0)};
    LoadedStage().nAutoScrollY = 1;
    LoadedStage().nAutoSpeedY = -10;
    cPlayScene scene;
    Start(scene);
    ASSERT_TRUE(scene.AxisY().IsAutoScrolling());
    cHero& hero = HeroAt(scene, CellDot(4), scene.AxisY().dPos + 480 - 4);
    EXPECT_EQ(scene.ClampHeroY(hero), 2);
    EXPECT_EQ(hero.ch.bPushedBottom, 1);
    HeroAt(scene, CellDot(4), scene.AxisY().dPos + 100);
    hero.ch.bPushedBottom = 0;
    EXPECT_EQ(scene.ClampHeroY(hero), 0);
    EXPECT_EQ(hero.ch.bPushedBottom, 0);
}

}  // namespace
