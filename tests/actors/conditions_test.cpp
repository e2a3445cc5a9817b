// Status conditions 2 and 3 and the distance condition of a character.
#include <gtest/gtest.h>

#include "actors/conditions.h"
#include "chara_harness.h"
#include "data/behaviour/cond.h"
#include "data/system/system_data.h"

namespace {

// A placed character at map (500, 600) and the hero, both 16 x 24 in a 32 x 32 cell (insets
// 8, 8), the camera at (320, 320): the character's sprite starts at screen (172, 272).
struct AreaFixture {
    FakeWorld world{40, 30, 1, 1.0};
    JumpFlows flows;
    cChara self;
    cHero* hero = nullptr;

    AreaFixture() {
        self.Init(2, cEdChara{}, nullptr, 0, 0, 0);
        Put(self, 500, 600);
        hero = &world.heroes.Emplace<cHero>(1, 0);
        cEdChara d;
        d.nOperator = 0;
        hero->Init(1, d, 0, 0, 0);
        Put(*hero, 500, 600);
    }
    static void Put(cCharaBase& c, double x, double y) {
        c.mv.dX = x;
        c.mv.dY = y;
        c.ClampX(CLAMP_MAP);
        c.ClampY(CLAMP_MAP);
    }
    bool Area(int shape, bool facingRight, int hbl, double tx, double ty, int cmp = 0) {
        cEdCond c;
        c.nKind = COND_DISTANCE;
        c.nMeasure = static_cast<uint8_t>(shape);
        c.nValue = hbl;
        c.nCompare = static_cast<uint8_t>(cmp);
        self.mv.nFacing = facingRight ? 1 : 0;
        Put(*hero, tx, ty);
        return self.TestAreaCond(c);
    }
};

// The judged span of each shape, facing both ways, for 64 dots (4 half blocks) and for 0.
struct SpanCase {
    int shape;
    bool right;
    int hbl;
    int lo, hi;
};
const SpanCase kSpans[] = {
    {0, true, 4, 108, 268},  {0, false, 4, 108, 268}, {1, true, 4, 188, 268},
    {1, false, 4, 108, 188}, {2, true, 4, 108, 188},  {2, false, 4, 188, 268},
    {0, true, 0, 172, 204},  {1, true, 0, 188, 188},  {3, true, 4, 208, 368},
    {4, true, 4, 288, 368},  {4, false, 4, 208, 288}, {5, true, 4, 208, 288},
    {5, false, 4, 288, 368}, {3, false, 0, 272, 304},
};

TEST(AreaCond, EachShapeFacingBothWaysJudgesItsSpan) {
    for (const SpanCase& s : kSpans) {
        SCOPED_TRACE(testing::Message()
                     << "shape " << s.shape << (s.right ? " right" : " left") << " hbl " << s.hbl);
        AreaFixture fx;
        if (s.shape < 3) {
            // The hero's hit box spans screen x [tx - 320, tx - 305]: its right edge on lo, its
            // left edge on hi are both inside; one dot further is outside.
            EXPECT_TRUE(fx.Area(s.shape, s.right, s.hbl, s.lo + 305, 600));
            EXPECT_FALSE(fx.Area(s.shape, s.right, s.hbl, s.lo + 304, 600));
            EXPECT_TRUE(fx.Area(s.shape, s.right, s.hbl, s.hi + 320, 600));
            EXPECT_FALSE(fx.Area(s.shape, s.right, s.hbl, s.hi + 321, 600));
            EXPECT_TRUE(fx.Area(s.shape, s.right, s.hbl, s.hi + 321, 600, 1));
        } else {
            // Vertically the hero's span is [ty - 320, ty - 297]: its feet reach the cell's
            // bottom, so the bottom is not trimmed.
            EXPECT_TRUE(fx.Area(s.shape, s.right, s.hbl, 500, s.lo + 297));
            EXPECT_FALSE(fx.Area(s.shape, s.right, s.hbl, 500, s.lo + 296));
            EXPECT_TRUE(fx.Area(s.shape, s.right, s.hbl, 500, s.hi + 320));
            EXPECT_FALSE(fx.Area(s.shape, s.right, s.hbl, 500, s.hi + 321));
        }
    }
}

TEST(AreaCond, TrimmingTheBottomWhenTheProjectAsks) {
    AreaFixture fx;
    SystemData.bCompat733 = 1;
    const bool trimmedOut = fx.Area(3, true, 4, 500, 208 + 297);
    const bool trimmedIn = fx.Area(3, true, 4, 500, 208 + 305);
    SystemData.bCompat733 = 0;
    EXPECT_FALSE(trimmedOut);
    EXPECT_TRUE(trimmedIn);
    // A floating target (16 x 16 centred) never reaches its cell's bottom: always trimmed.
    fx.hero->SetMoveType(1, 0, 0, 0);
    EXPECT_FALSE(fx.Area(3, true, 4, 500, 208 + 297));
    EXPECT_TRUE(fx.Area(3, true, 4, 500, 208 + 305));
}

TEST(AreaCond, CircleHoldsExactlyAtItsRadius) {
    AreaFixture fx;
    // Centres 48 across and 64 down: 80 dots, radius 5 half blocks.
    EXPECT_TRUE(fx.Area(6, true, 5, 548, 664));
    EXPECT_FALSE(fx.Area(6, true, 5, 548, 664.5));
    EXPECT_TRUE(fx.Area(6, false, 5, 548, 664.5, 1));
    // Extra dots lengthen the radius.
    cEdCond c;
    c.nKind = COND_DISTANCE;
    c.nMeasure = 6;
    c.nValue = 5;
    c.nRightIndex = 1;
    EXPECT_TRUE(fx.self.TestAreaCond(c));
}

TEST(AreaCond, OldReplaysAndTheProjectSwitchKeepTheTargetsOldScreenBox) {
    AreaFixture fx;
    cEdCond c;
    c.nKind = COND_DISTANCE;
    c.nMeasure = 0;
    c.nValue = 1;
    fx.hero->CalcScreenRect();  // screen box at (500, 600): inside
    fx.hero->mv.dX = 1500;      // moved away without a new screen box
    fx.world.rulesVersion = 781;  // a replay of 781 plays back
    EXPECT_TRUE(fx.self.TestAreaCond(c));
    fx.world.rulesVersion = 782;
    EXPECT_FALSE(fx.self.TestAreaCond(c));
    fx.hero->mv.dX = 500;
    fx.hero->CalcScreenRect();
    fx.hero->mv.dX = 1500;
    fx.world.rulesVersion = DATA_VERSION;  // no replay
    SystemData.bCompat782 = 1;
    const bool kept = fx.self.TestAreaCond(c);
    SystemData.bCompat782 = 0;
    EXPECT_TRUE(kept);
    EXPECT_FALSE(fx.self.TestAreaCond(c));
}

TEST(AreaCond, EmptyTargetSlotIsFalseEvenWhenAskingOutside) {
    AreaFixture fx;
    cEdCond c;
    c.nKind = COND_DISTANCE;
    c.nLeftOwner = 2;
    c.nCompare = 1;
    EXPECT_FALSE(fx.self.TestAreaCond(c));
    fx.self.SetTarget(1, fx.hero);
    EXPECT_FALSE(fx.self.TestAreaCond(c));  // the hero stands on the character: not outside
    c.nCompare = 5;                         // no such comparison
    EXPECT_FALSE(fx.self.TestAreaCond(c));
    c.nCompare = 0;
    c.nMeasure = 9;  // no such shape: never inside
    EXPECT_FALSE(fx.self.TestAreaCond(c));
}

TEST(AreaCond, AreaSizeIsWorkedInSixtyFourBits) {
    cEdCond c;
    c.nValue = INT32_MAX;
    c.nRightIndex = 100;
    EXPECT_EQ(CondAreaSize(c), int64_t{INT32_MAX} * 16 + 100);
}

cEdCond StateCond(int kind, int owner, int index, int operand, int cmp) {
    cEdCond c;
    c.nKind = static_cast<uint8_t>(kind);
    c.nLeftOwner = static_cast<uint8_t>(owner);
    c.nLeftStatus = static_cast<uint8_t>(index);
    c.nLeftIndex = static_cast<int16_t>(operand);
    c.nCompare = static_cast<uint8_t>(cmp);
    return c;
}

TEST(StateCond, FlagStatusesOfSelfTargetAndSystem) {
    AreaFixture fx;
    fx.self.def.nSize = 3;
    fx.self.def.nFlight = 2;
    EXPECT_TRUE(fx.self.TestStateCond(StateCond(5, 0, 5, 3, 0)));
    EXPECT_TRUE(fx.self.TestStateCond(StateCond(5, 0, 3, 1, 4)));
    EXPECT_TRUE(fx.self.TestStateCond(StateCond(5, 9, 5, 3, 0)));   // unknown owner: self
    EXPECT_FALSE(fx.self.TestStateCond(StateCond(5, 0, 0, 0, 0)));  // 消滅 never holds
    EXPECT_FALSE(fx.self.TestStateCond(StateCond(5, 0, 0, 1, 1)));
    EXPECT_FALSE(fx.self.TestStateCond(StateCond(5, 3, 5, 0, 1)));  // empty target slot
    fx.self.SetTarget(2, fx.hero);
    EXPECT_TRUE(fx.self.TestStateCond(StateCond(5, 3, 5, 1, 0)));  // the hero's size 1
    fx.world.stage.nAutoScrollY = 1;
    EXPECT_TRUE(fx.self.TestStateCond(StateCond(5, 5, 1, 1, 0)));
    EXPECT_FALSE(fx.self.TestStateCond(StateCond(5, 5, 0, 1, 0)));
    EXPECT_FALSE(fx.self.TestStateCond(StateCond(5, 5, 2, 0, 0)));
}

TEST(TargetCond, FacingFootingScreenAndExistence) {
    AreaFixture fx;
    fx.self.mv.nFacing = 1;
    EXPECT_TRUE(fx.self.TestTargetCond(StateCond(6, 0, 1, 0, 0)));
    EXPECT_FALSE(fx.self.TestTargetCond(StateCond(6, 0, 0, 0, 0)));
    EXPECT_TRUE(fx.self.TestTargetCond(StateCond(6, 0, 0, 0, 1)));
    // Standing: gravity, neither jumping nor falling (or riding).
    fx.self.ch.bFalling = 1;
    EXPECT_FALSE(fx.self.TestTargetCond(StateCond(6, 0, 2, 0, 0)));
    fx.self.ch.bRiding = 1;
    EXPECT_TRUE(fx.self.TestTargetCond(StateCond(6, 0, 2, 0, 0)));
    // Existence: itself always; an empty slot does not exist.
    EXPECT_TRUE(fx.self.TestTargetCond(StateCond(6, 0, 4, 0, 0)));
    EXPECT_FALSE(fx.self.TestTargetCond(StateCond(6, 1, 4, 0, 0)));
    EXPECT_TRUE(fx.self.TestTargetCond(StateCond(6, 1, 4, 0, 1)));
    // Other states of an empty slot are false, whatever the comparison.
    EXPECT_FALSE(fx.self.TestTargetCond(StateCond(6, 1, 0, 0, 1)));
    fx.self.SetTarget(0, fx.hero);
    EXPECT_TRUE(fx.self.TestTargetCond(StateCond(6, 1, 4, 0, 0)));
    fx.hero->ch.bDying = 1;
    EXPECT_FALSE(fx.self.TestTargetCond(StateCond(6, 1, 4, 0, 0)));
    // On screen: the hero (player-operated) is tested where it is.
    EXPECT_TRUE(fx.self.TestTargetCond(StateCond(6, 1, 3, 0, 0)));
    fx.self.mv.bOnScreen = 0;
    EXPECT_FALSE(fx.self.TestTargetCond(StateCond(6, 0, 3, 0, 0)));
}

}  // namespace
