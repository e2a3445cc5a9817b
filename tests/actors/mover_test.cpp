#include "actors/mover.h"

#include <gtest/gtest.h>

#include "actor_fakes.h"

namespace {

// A 20 x 15 block stage: map 1280 x 1120, stage 320..960 x 320..800. The camera's scroll
// range is narrowed so that every result code can be reached.
struct MoverWorld {
    MoverWorld() : world(20, 15, 1, 1.0) {
        world.axisX.nScrollMin = 400;
        world.axisX.nScrollMax = 800;
        world.axisY.nScrollMin = 400;
        world.axisY.nScrollMax = 700;
    }
    FakeWorld world;
};

cMover& Box(cMover& m, int w, int h, double x, double y) {
    MoverInit in;
    in.hitW = w;
    in.hitH = h;
    m.Init(in);
    m.mv.dX = x;
    m.mv.dY = y;
    return m;
}

struct ClampCase {
    int mode;
    double pos;
    int size;
    int result;
    double after;
};
// Test names show the case by its fields, never the struct's bytes (padding among them).
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << "mode " << c.mode << " at " << c.pos << " size " << c.size << " gives " << c.result
        << " at " << c.after;
}

class ClampXTable : public ::testing::TestWithParam<ClampCase> {};
TEST_P(ClampXTable, CodeAndPosition) {
    MoverWorld w;
    const ClampCase c = GetParam();
    cMover m;
    Box(m, c.size, 16, c.pos, 500);
    EXPECT_EQ(m.ClampX(c.mode), c.result);
    EXPECT_DOUBLE_EQ(m.mv.dX, c.after);
    EXPECT_DOUBLE_EQ(m.mv.dRight, c.after + c.size - 1);
    EXPECT_EQ(m.mv.nLeftCol, static_cast<int>(c.after) >> 5);
}
INSTANTIATE_TEST_SUITE_P(
    Codes, ClampXTable,
    ::testing::Values(ClampCase{0, 300, 16, 0, 400}, ClampCase{0, 790, 16, 0, 784},
                      // As wide as the range: the minimum test runs first.
                      ClampCase{0, 390, 400, 0, 400}, ClampCase{1, 300, 16, 0, 320},
                      ClampCase{1, 950, 16, 0, 944}, ClampCase{1, 350, 16, 1, 350},
                      ClampCase{1, 500, 16, 0, 500}, ClampCase{2, -0.5, 16, 3, 0},
                      ClampCase{2, 1270, 16, 3, 1264}, ClampCase{2, 0, 16, 2, 0},
                      ClampCase{2, 950, 16, 2, 950}, ClampCase{2, 350, 16, 1, 350},
                      ClampCase{2, 500, 16, 0, 500}, ClampCase{7, -50, 16, 0, -50}));

class ClampYTable : public ::testing::TestWithParam<ClampCase> {};
TEST_P(ClampYTable, CodeAndPosition) {
    MoverWorld w;
    const ClampCase c = GetParam();
    cMover m;
    Box(m, 16, c.size, 500, c.pos);
    EXPECT_EQ(m.ClampY(c.mode), c.result);
    EXPECT_DOUBLE_EQ(m.mv.dY, c.after);
    EXPECT_DOUBLE_EQ(m.mv.dBottom, c.after + c.size - 1);
}
INSTANTIATE_TEST_SUITE_P(
    Codes, ClampYTable,
    ::testing::Values(ClampCase{0, 300, 16, 0, 400}, ClampCase{0, 690, 16, 0, 684},
                      ClampCase{1, 300, 16, 0, 320}, ClampCase{1, 790, 16, 0, 784},
                      ClampCase{1, 350, 16, 1, 350}, ClampCase{1, 690, 16, 4, 690},
                      ClampCase{2, -3, 16, 3, 0}, ClampCase{2, 1110, 16, 6, 1104},
                      ClampCase{2, 100, 16, 2, 100}, ClampCase{2, 790, 16, 5, 790},
                      ClampCase{2, 350, 16, 1, 350}, ClampCase{2, 690, 16, 4, 690},
                      ClampCase{2, 500, 16, 0, 500},
                      // 320 dots or taller stays where it is past the map edge.
                      ClampCase{2, -40, 320, 0, -40}, ClampCase{2, 900, 320, 0, 900}));

TEST(Mover, SpeedLimitCutsOnlyBeyondTheMaximum) {
    MoverWorld w;
    cMover m;
    Box(m, 16, 16, 500, 500);
    m.mv.dVx = 6.0;
    m.MoveX(2);
    EXPECT_DOUBLE_EQ(m.mv.dVx, 6.0);
    EXPECT_DOUBLE_EQ(m.mv.dX, 506);
    m.mv.dVx = -6.001;
    m.MoveX(2);
    EXPECT_DOUBLE_EQ(m.mv.dVx, -6.0);
}

TEST(Mover, MoveYPassesTheBottomCodes) {
    MoverWorld w;
    cMover m;
    Box(m, 16, 16, 500, 1100);
    m.mv.dVy = 6;
    EXPECT_EQ(m.MoveY(2), 6);
    Box(m, 16, 16, 500, 785);
    m.mv.dVy = 6;
    EXPECT_EQ(m.MoveY(2), 5);
    Box(m, 16, 16, 500, 684);
    m.mv.dVy = 6;
    EXPECT_EQ(m.MoveY(2), 4);
    // X passes 1..3 only (its clamps have no other codes).
    Box(m, 16, 16, 1268, 500);
    m.mv.dVx = 6;
    EXPECT_EQ(m.MoveX(2), 3);
}

TEST(Mover, MoveTypeTable) {
    struct Row {
        int type, noGravity, blockMode;
    } rows[] = {{0, 0, 1}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}};
    for (const Row& r : rows) {
        cMover m;
        m.SetMoveType(r.type);
        EXPECT_EQ(m.mv.bNoGravity, r.noGravity);
        EXPECT_EQ(m.mv.nBlockMode, r.blockMode);
        m.SetMoveType(4);  // unknown: nothing changes
        EXPECT_EQ(m.mv.bNoGravity, r.noGravity);
        EXPECT_EQ(m.mv.nBlockMode, r.blockMode);
    }
}

TEST(Mover, FrictionStopsAtZeroNeverPastIt) {
    cMover m;
    m.mv.dFriction = 0.5;
    double v = 0.3;
    m.ApplyFriction(v, 1);
    EXPECT_EQ(v, 0);
    v = -0.3;
    m.ApplyFriction(v, 1);
    EXPECT_EQ(v, 0);
    v = 2;
    m.ApplyFriction(v, 0);
    EXPECT_EQ(v, 2);
    m.ApplyFriction(v, 1);
    EXPECT_EQ(v, 1.5);
}

TEST(Mover, ScalingKeepsTheHorizontalCentre) {
    MoverWorld w;
    cMover m;
    Box(m, 16, 24, 500, 500);
    m.SetScale(2, 1, 0);
    EXPECT_EQ(m.mv.nHitW, 32);
    EXPECT_EQ(m.mv.nHitH, 48);
    EXPECT_DOUBLE_EQ(m.mv.dX, 492);
    m.SetScale(2, 2, 0);
    EXPECT_DOUBLE_EQ(m.mv.dX, 492);
}

TEST(Mover, RectanglesSharingAnEdgeOverlap) {
    cDRect a{0, 0, 10, 10};
    cDRect b{10, 10, 20, 20};
    EXPECT_TRUE(a.Overlaps(b));
    cDRect c{10.5, 0, 20, 10};
    EXPECT_FALSE(a.Overlaps(c));
}

TEST(Mover, OffAreaIsFalseOnScreenEvenAtTheMapBorder) {
    MoverWorld w;
    cMover m;
    Box(m, 16, 16, 0, 500);
    m.ClampX(7);
    m.ClampY(7);
    cEdScreenOut rule;
    m.mv.bOnScreen = 1;
    EXPECT_FALSE(m.IsOutOfArea(rule));
    m.mv.bOnScreen = 0;
    EXPECT_TRUE(m.IsOutOfArea(rule));
}

TEST(Mover, FloatingScreenTopIsOneLowerWhileTheYAxisAutoScrolls) {
    MoverWorld w;
    w.world.axisY.dPos = 400.5;
    cMover m;
    Box(m, 16, 16, 500.7, 500.7);
    m.mv.nInsetY = 8;
    m.mv.nCellH = 32;
    m.mv.bNoGravity = 1;
    m.CalcScreenRect();
    EXPECT_EQ(m.mv.nScrTop, 500 - 400 - 8);
    w.world.axisY.dAutoSpeed = 1;
    w.world.axisY.bHeld = 0;
    m.CalcScreenRect();
    EXPECT_EQ(m.mv.nScrTop, 100 - 8 + 1);
    m.mv.bNoGravity = 0;
    m.CalcScreenRect();
    EXPECT_EQ(m.mv.nScrTop, static_cast<int>(500.7 - 8 - 400));
}

TEST(Mover, BlockTestStopsAtTheFirstSolidCornerAndReadsEdgeCellsOutsideTheMap) {
    MoverWorld w;
    w.world.SetBlock(5, 5, 1);  // map cell (15, 15)
    cMover m;
    Box(m, 16, 16, 15 * 32 + 4, 15 * 32 + 4);
    m.ClampX(7);
    m.ClampY(7);
    w.world.cellLookups = 0;
    EXPECT_EQ(m.HitsBlock(), 1);
    EXPECT_EQ(w.world.cellLookups, 1);
    // A box reaching past the top-left of the map reads the corner cell.
    w.world.SetBlock(-10, -10, 1);
    Box(m, 16, 400, -100, -100);
    m.ClampX(7);
    m.ClampY(7);
    EXPECT_EQ(m.HitsBlock(), 1);
}

}  // namespace
