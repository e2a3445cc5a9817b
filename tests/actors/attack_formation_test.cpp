// The six formations: where each object starts and how it flies off, the aim angle, the
// volleys, and the summons with their refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "actors/actor_math.h"
#include "attack_rig.h"
#include "base/game_random.h"
#include "data/stage/palette.h"

namespace {

struct Pos {
    int x, y;
    bool operator==(const Pos&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Pos& p) {
    return o << "(" << p.x << ", " << p.y << ")";
}

std::vector<Pos> Positions(const AttackRig& rig) {
    std::vector<Pos> out;
    for (cAttack* a : rig.Attacks())
        out.push_back({static_cast<int>(a->mv.dX), static_cast<int>(a->mv.dY)});
    return out;
}

// The flight angle of each attack in degrees, 0 left, 90 up (from its own speed).
std::vector<double> Angles(const AttackRig& rig) {
    std::vector<double> out;
    for (cAttack* a : rig.Attacks()) {
        double deg = std::atan2(-a->at.dOwnVy, -a->at.dOwnVx) * 180 / M_PI;
        if (deg < 0) deg += 360;
        deg = std::round(deg * 1e6) / 1e6;
        out.push_back(deg >= 360 ? deg - 360 : deg);
    }
    return out;
}

struct LineCase {
    const char* name;
    int formation;
    int direction;
    int count;
    int param1;
    std::vector<Pos> expected;
};

// By name: the bytes of the case would carry addresses into the test names.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class FormationPlacement : public ::testing::TestWithParam<LineCase> {};

TEST_P(FormationPlacement, Positions) {
    const LineCase& c = GetParam();
    AttackRig rig(1);
    rig.rec.nFormation = static_cast<uint8_t>(c.formation);
    rig.rec.nDirection = static_cast<uint8_t>(c.direction);
    rig.rec.nCount = static_cast<uint8_t>(c.count);
    rig.rec.formValues[0] = static_cast<int16_t>(c.param1);
    FireShot(rig.owner, rig.rec);
    EXPECT_EQ(Positions(rig), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormationPlacement,
    ::testing::Values(
        LineCase{"StraightARight", 0, DIR_RIGHT, 3, 0, {{512, 408}, {512, 424}, {512, 440}}},
        LineCase{"StraightARightSpaced", 0, DIR_RIGHT, 3, 1, {{512, 392}, {512, 424}, {512, 456}}},
        LineCase{"StraightALeft", 0, DIR_LEFT, 2, 0, {{465, 416}, {465, 432}}},
        LineCase{"StraightAUp", 0, DIR_UP, 2, 0, {{480, 400}, {496, 400}}},
        LineCase{"StraightADown", 0, DIR_DOWN, 1, 0, {{488, 448}}},
        LineCase{"StraightAUpRight", 0, DIR_UP_RIGHT, 2, 0, {{498, 401}, {509, 412}}},
        LineCase{"StraightBRight", 1, DIR_RIGHT, 3, 0, {{512, 432}, {512, 416}, {512, 400}}},
        LineCase{"StraightBUpFacingRight", 1, DIR_UP, 2, 1, {{512, 432}, {512, 400}}},
        LineCase{"SpreadLeft", 2, DIR_LEFT, 2, 30, {{465, 424}, {465, 424}}},
        LineCase{
            "BurstFour", 4, DIR_RIGHT, 4, 0, {{488, 424}, {488, 424}, {488, 424}, {488, 424}}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(FormationSpread, ThreeAtThirtyDegreesFanAroundTheDirection) {
    AttackRig rig(1);
    rig.rec.nFormation = 2;
    rig.rec.nCount = 3;
    rig.rec.formValues[0] = 30;
    FireShot(rig.owner, rig.rec);
    EXPECT_EQ(Angles(rig), (std::vector<double>{150, 180, 210}));
}

TEST(FormationSpread, TwoAtThirtyDegreesLeftAreHalfAStepEitherSide) {
    AttackRig rig(1, 1.0, 0);
    rig.rec.nFormation = 2;
    rig.rec.nCount = 2;
    rig.rec.formValues[0] = 30;
    FireShot(rig.owner, rig.rec);
    EXPECT_EQ(Angles(rig), (std::vector<double>{345, 15}));
}

TEST(FormationBurst, FourShotsQuarterTurnsApartFromTheDirection) {
    AttackRig rig(1);
    rig.rec.nFormation = 4;
    rig.rec.nCount = 4;
    FireShot(rig.owner, rig.rec);
    EXPECT_EQ(Angles(rig), (std::vector<double>{180, 270, 0, 90}));
    // The launch angle keeps counting past a full turn: 360 and 450 fly left and down.
    const std::vector<cAttack*> a = rig.Attacks();
    EXPECT_DOUBLE_EQ(a[2]->at.dOwnVx, -5);
    EXPECT_NEAR(a[3]->at.dOwnVy, -5, 1e-12);
}

TEST(FormationSurround, FourAroundTheOwnerAtTwoHalfBlocks) {
    AttackRig rig(1);
    rig.rec.nFormation = 5;
    rig.rec.nCount = 4;
    rig.rec.formValues[0] = 2;
    rig.rec.nPlaceRef = 2;
    FireShot(rig.owner, rig.rec);
    EXPECT_EQ(Positions(rig), (std::vector<Pos>{{457, 424}, {488, 393}, {520, 424}, {488, 456}}));
    // Each flies toward the centre.
    EXPECT_EQ(Angles(rig), (std::vector<double>{180, 270, 0, 90}));
}

TEST(FormationSurround, DistanceZeroStartsAllAtTheCentre) {
    AttackRig rig(1);
    rig.rec.nFormation = 5;
    rig.rec.nCount = 3;
    rig.rec.nPlaceRef = 2;
    FireShot(rig.owner, rig.rec);
    EXPECT_EQ(Positions(rig), (std::vector<Pos>{{488, 424}, {488, 424}, {488, 424}}));
}

TEST(FormationThunder, FromTheViewEdgeTowardTheTarget) {
    AttackRig rig(1);
    rig.rec.nFormation = 3;
    rig.rec.nCount = 2;
    rig.rec.nPlaceRef = 2;
    rig.rec.formValues = {0, 2, 2};  // two rows 32 dots apart
    rig.rec.nDirection = DIR_RIGHT;
    FireShot(rig.owner, rig.rec);
    // Centre of the owner on screen (176, 112): rows at y 320 + 112 - 8 - 16 and + 32.
    EXPECT_EQ(Positions(rig), (std::vector<Pos>{{320, 408}, {320, 440}, {336, 408}, {336, 440}}));
}

TEST(FormationThunder, NoTargetInTheAimSlotCreatesNothing) {
    AttackRig rig(1);
    rig.rec.nFormation = 3;
    rig.rec.nCount = 3;
    rig.rec.nPlaceRef = 0;
    FireShot(rig.owner, rig.rec);
    EXPECT_EQ(rig.world.attacks.Size(), 0u);
}

TEST(FormationAim, AngleToTheTargetRoundsToWholeDegrees) {
    struct Case {
        int dx, dy, angle;
    };
    for (const Case& c : {Case{100, 0, 180}, Case{-100, 0, 360}, Case{-100, -1, 1},
                          Case{-100, 1, 359}, Case{0, -100, 90}, Case{0, 100, 270}}) {
        AttackRig rig(1);
        TestChara& t = rig.AddChara(7, 600, 500);
        rig.owner.SetTarget(0, &t);
        ShotLaunch l;
        const double tx = t.CentreScreenX() + 320.0, ty = t.CentreScreenY() + 320.0;
        EXPECT_EQ(FormationAimAngle(tx - c.dx, ty - c.dy, rig.owner, rig.rec, l), c.angle)
            << c.dx << "," << c.dy;
    }
    AttackRig none(1, 1.0, 1);
    ShotLaunch l;
    EXPECT_EQ(FormationAimAngle(0, 0, none.owner, none.rec, l), 180);
    AttackRig left(1, 1.0, 0);
    EXPECT_EQ(FormationAimAngle(0, 0, left.owner, left.rec, l), 0);
}

TEST(FormationVolleys, SpeedGrowsPerVolley) {
    AttackRig rig(1);
    rig.rec.nCopies = 1;
    rig.rec.nSpeedCopy = 10;
    rig.rec.bRangeOn = 1;
    rig.rec.nRange = 4;
    rig.rec.nRangeCopy = 2;
    FireShot(rig.owner, rig.rec);
    const std::vector<cAttack*> a = rig.Attacks();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_DOUBLE_EQ(a[0]->at.dOwnVx, 5.0);
    EXPECT_DOUBLE_EQ(a[1]->at.dOwnVx, 6.0);
    EXPECT_EQ(a[0]->mv.nClone, 0);
    EXPECT_EQ(a[1]->mv.nClone, 1);
    EXPECT_EQ(a[0]->at.nRangeSteps, TruncToInt((64 - 16) / 5.0));
    EXPECT_EQ(a[1]->at.nRangeSteps, TruncToInt((96 - 16) / 6.0));
}

TEST(FormationVolleys, AngleOffsetsMirrorForAnOwnerFacingRightAndSpreadDrawsTheGenerator) {
    AttackRig rig(1);
    rig.rec.nCopies = 1;
    rig.rec.nAngleOffset = 30;
    rig.rec.nAngleOffsetCopy = 15;
    rig.rec.bMirrorAngle = 1;
    FireShot(rig.owner, rig.rec);
    // 180 + (360 - 30) and 180 + (360 - 45).
    EXPECT_EQ(Angles(rig), (std::vector<double>{150, 135}));

    GameSrand(7);
    const int expected = GetRand(-10, 10);
    GameSrand(7);
    AttackRig spread(1);
    spread.rec.nSpread = 10;
    FireShot(spread.owner, spread.rec);
    EXPECT_EQ(Angles(spread),
              (std::vector<double>{static_cast<double>((180 + expected + 360) % 360)}));
}

TEST(FormationMends, CountZeroBurstAndSurroundCreateNothing) {
    for (int formation : {4, 5}) {
        AttackRig rig(1);
        rig.rec.nFormation = static_cast<uint8_t>(formation);
        rig.rec.nCount = 0;
        rig.rec.nPlaceRef = 2;
        FireShot(rig.owner, rig.rec);
        EXPECT_EQ(rig.world.attacks.Size(), 0u) << formation;
    }
}

TEST(FormationMends, ADamagedRecordIsHeldToTheEditorsCounts) {
    struct Case {
        int count, rows, copies;
        size_t made;
    };
    // Counts past the editor's ranges (a thunder of 74 x 576 shots came from a damaged file),
    // and the largest the editor gives, which stays as it is.
    for (const Case& c :
         {Case{200, 1, 0, 127}, Case{1, 600, 0, 50}, Case{1, 1, 30, 21}, Case{74, 576, 0, 74 * 50},
          Case{127, 1, 0, 127}, Case{1, 50, 0, 50}, Case{1, 1, 20, 21}}) {
        AttackRig rig(1);
        rig.rec.nFormation = 3;
        rig.rec.nPlaceRef = 2;
        rig.rec.nDirection = DIR_RIGHT;
        rig.rec.nCount = static_cast<uint8_t>(c.count);
        rig.rec.formValues = {0, static_cast<int16_t>(c.rows), 1};
        rig.rec.nCopies = static_cast<uint8_t>(c.copies);
        FireShot(rig.owner, rig.rec);
        EXPECT_EQ(rig.world.attacks.LiveCount(), c.made) << c.count << " " << c.rows;
        // Each shot is in its owner's link list once.
        EXPECT_EQ(rig.owner.links.attackLinks.size(), c.made);
        for (cAttack* a : rig.Attacks()) EraseAttack(*a);
        EXPECT_TRUE(rig.owner.links.attackLinks.empty());
    }
}

TEST(FormationMends, UnknownFormationCreatesNothing) {
    AttackRig rig(1);
    rig.rec.nFormation = 9;
    FireShot(rig.owner, rig.rec);
    EXPECT_EQ(rig.world.attacks.Size(), 0u);
}

TEST(FormationMends, NoMoveDirectionPlacesAsTheFacing) {
    AttackRig rig(1);
    rig.rec.nDirection = DIR_INPUT;
    rig.rec.nCount = 2;
    FireShot(rig.owner, rig.rec, 0);  // the input gave "no move"
    EXPECT_EQ(Positions(rig), (std::vector<Pos>{{512, 416}, {512, 432}}));
    EXPECT_DOUBLE_EQ(rig.Attacks()[0]->at.dOwnVx, 5.0);
    // Its angle is the table's 0: turned by an offset it flies from the left.
    AttackRig turned(1);
    turned.rec.nDirection = DIR_INPUT;
    turned.rec.nAngleOffset = 90;
    FireShot(turned.owner, turned.rec, 0);
    EXPECT_EQ(Angles(turned), (std::vector<double>{90}));
}

// ---- Summons.

struct SummonRig : AttackRig {
    SummonRig() : AttackRig(1) {
        saved.CopyFrom(CommonPalette());
        CommonPalette().blocks.resize(3);
        CommonPalette().charas.resize(3);
        CommonPalette().items.resize(2);
        CommonPalette().charas[1].nSettingB0 = 1;
        CommonPalette().charas[1].nSide = 4;
        CommonPalette().charas[1].nSize = 2;
        CommonPalette().charas[2].nSettingB0 = 0;
        CommonPalette().items[1].nSize = 0;
    }
    ~SummonRig() { CommonPalette().CopyFrom(saved); }
    cEdPalette saved;
};

TEST(Summons, RefusedPastThePaletteOrForACharacterThatCannotBeSummoned) {
    SummonRig rig;
    rig.rec.nSummonIndex = 3;
    SummonChara(rig.owner, rig.rec);
    SummonBlock(rig.owner, rig.rec);
    rig.rec.nSummonIndex = -1;
    SummonItem(rig.owner, rig.rec);
    rig.rec.nSummonIndex = 2;
    SummonChara(rig.owner, rig.rec);
    EXPECT_TRUE(rig.world.spawns.empty());
    EXPECT_EQ(rig.world.attacks.Size(), 0u);
}

TEST(Summons, CharacterTakesItsSizeSideFacingAndParent) {
    SummonRig rig;
    rig.rec.nSummonIndex = 1;
    rig.rec.nCount = 2;
    rig.rec.nDirection = DIR_RIGHT;
    SummonChara(rig.owner, rig.rec);
    ASSERT_EQ(rig.world.spawns.size(), 2u);
    // 64 x 64 objects in a column to the right of the owner, centred on it.
    EXPECT_EQ(rig.world.spawns[0].x, 512);
    EXPECT_EQ(rig.world.spawns[0].y, 320 + 96 + 16 - 64);
    EXPECT_EQ(rig.world.spawns[1].y, 320 + 96 + 16);
    EXPECT_EQ(rig.world.spawns[0].side, 4);
    EXPECT_EQ(rig.world.spawns[0].facing, 1);
    EXPECT_EQ(rig.world.spawns[0].parent, &rig.owner);
    rig.world.spawns.clear();
    rig.rec.nCount = 1;
    rig.rec.nSummonedSide = 1;
    rig.rec.bReversedFacing = 1;
    SummonChara(rig.owner, rig.rec);
    EXPECT_EQ(rig.world.spawns[0].side, 1);
    EXPECT_EQ(rig.world.spawns[0].facing, 0);
    rig.world.spawns.clear();
    rig.rec.nSummonedSide = 2;
    rig.rec.nSide = 6;
    SummonChara(rig.owner, rig.rec);
    EXPECT_EQ(rig.world.spawns[0].side, 6);
}

TEST(Summons, BlocksAndItemsAndTheToggleListOfModeTwo) {
    SummonRig rig;
    rig.rec.nSummonIndex = 1;
    rig.rec.nFormation = 1;  // a column at the owner's feet
    rig.rec.nCount = 2;
    rig.rec.nDirection = DIR_LEFT;
    SummonBlock(rig.owner, rig.rec);
    ASSERT_EQ(rig.world.spawns.size(), 2u);
    EXPECT_EQ(rig.world.spawns[0].kind, 'b');
    EXPECT_EQ(rig.world.spawns[0].x, 449);
    EXPECT_EQ(rig.world.spawns[0].y, 416);
    EXPECT_EQ(rig.world.spawns[1].y, 384);
    EXPECT_TRUE(rig.world.log.empty());
    rig.rec.nBlockSummonMode = 2;
    SummonBlock(rig.owner, rig.rec);
    EXPECT_EQ(rig.world.log, (std::vector<std::string>{"toggles cleared"}));
    rig.world.spawns.clear();
    rig.rec.nCount = 1;
    SummonItem(rig.owner, rig.rec);  // size 0 counts as 1
    ASSERT_EQ(rig.world.spawns.size(), 1u);
    EXPECT_EQ(rig.world.spawns[0].kind, 'i');
    EXPECT_EQ(rig.world.spawns[0].y, 416);
    EXPECT_EQ(rig.world.attacks.Size(), 0u);
}

}  // namespace

TEST(FormationThunder, RowSpanPastTwoToThe31WrapsAsA32BitProduct) {
    // 12,850 rows 205,600 dots apart: the span wraps exactly as the 32-bit game computed it.
    EXPECT_EQ(WrapMul(12849, 205600), -1653212896);
    EXPECT_EQ(WrapMul(-32769, 524272), 16);  // -4 x 2^32 + 16
    EXPECT_EQ(WrapMul(2, 16), 32);
}
