// Solid characters against characters and the hero on a tiny empty stage, at one and at three
// logic steps a frame; positions are compared bit for bit.
#include <gtest/gtest.h>

#include <bit>

#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "play_contacts_rig.h"

namespace {

using Log = std::vector<std::string>;

uint64_t Bits(double v) {
    return std::bit_cast<uint64_t>(v);
}

class PlaySolids : public ::testing::TestWithParam<int> {
protected:
    PlaySolids() : rig(GetParam()) {}
    cChara& Solid(int32_t id, const cDRect& box, double vx = 0, double vy = 0) {
        cChara& k = rig.AddChara(id, 1, box);
        k.def.bBlockChara = 1;
        k.mv.dVx = vx;
        k.mv.dVy = vy;
        return k;
    }
    // Moves an object to `box`, its start-of-step box staying where it was.
    static void MoveTo(cCharaBase& c, const cDRect& box) { ContactRig::Place(c, box); }
    int Resolve(cCharaBase& c) { return rig.Scene().ResolveContacts(c); }
    ContactRig rig;
};

TEST_P(PlaySolids, CharacterLandsOnAPlatformAndRidesIt) {
    Solid(20, {400, 500, 463, 515});
    cChara& rider = rig.AddChara(30, 2, {416, 460, 447, 491});
    MoveTo(rider, {416, 470, 447, 501});
    rider.mv.dVy = 0.5;
    EXPECT_EQ(Resolve(rider), 0);
    EXPECT_EQ(Bits(rider.mv.dY), Bits(468.0));
    EXPECT_EQ(Bits(rider.mv.dVy), Bits(0.0));
    EXPECT_EQ(rider.ch.bRiding, 1);
    EXPECT_EQ(rider.ch.nCarrierId, 20);
    EXPECT_EQ(rig.Matching("T"), (Log{"T20 k17 c30", "T30 k5 c-1", "T30 k6 c-1"}));
}

TEST_P(PlaySolids, HeroLandingTellsTheCarrierItCarriesTheHero) {
    Solid(20, {400, 500, 463, 515});
    cHero& hero = rig.AddHero(1, 0, {416, 470, 447, 501});
    Resolve(hero);
    EXPECT_EQ(hero.ch.bRiding, 1);
    EXPECT_EQ(rig.Matching("T20"), (Log{"T20 k16 c1", "T20 k17 c1"}));
}

TEST_P(PlaySolids, RiderOfAMovingPlatformIsCarriedAndKeepsRiding) {
    cChara& platform = Solid(20, {400, 500, 463, 515});
    cChara& rider = rig.AddChara(30, 2, {416, 470, 447, 501});
    Resolve(rider);
    ASSERT_EQ(rider.ch.bRiding, 1);
    for (int step = 0; step < 3; ++step) {
        rig.log.clear();
        rider.SavePosition();
        platform.SavePosition();
        MoveTo(platform, {platform.mv.dX + 2, 500, platform.mv.dRight + 2, 515});
        rider.mv.dVx = 0;
        rig.Scene().CarryRider(rider);
        EXPECT_EQ(Bits(rider.mv.dVx), Bits(2.0));
        MoveTo(rider, {rider.mv.dX + rider.mv.dVx, rider.mv.dY, rider.mv.dRight + rider.mv.dVx,
                       rider.mv.dBottom});
        EXPECT_EQ(Resolve(rider), 0);
        EXPECT_EQ(rig.Matching("T"), (Log{"T20 k17 c30", "T30 k5 c-1", "T30 k6 c-1"}));
        EXPECT_EQ(rider.ch.bRiding, 1);
        EXPECT_EQ(Bits(rider.ch.dCarrierX), Bits(platform.mv.dX));
        EXPECT_EQ(Bits(rider.mv.dX), Bits(418.0 + 2 * step));
    }
}

TEST_P(PlaySolids, FastFallLandsEvenWhenThePlatformReachesIntoTheUpperHalf) {
    for (int32_t edgeRule : {0, 1}) {
        ContactRig r(GetParam());
        SystemData.bCompat839 = edgeRule;
        cChara& k = r.AddChara(20, 1, {400, 480, 463, 495});
        k.def.bBlockChara = 1;
        cChara& faller = r.AddChara(30, 2, {416, 440, 447, 471});
        MoveTo(faller, {416, 470, 447, 501});
        faller.mv.dVy = 2.5;  // above 2 dots a frame at any step count
        EXPECT_EQ(r.Scene().ResolveContacts(faller), 0);
        EXPECT_EQ(Bits(faller.mv.dY), Bits(448.0)) << edgeRule;
        EXPECT_EQ(faller.ch.bRiding, 1);
    }
}

TEST_P(PlaySolids, SqueezedBetweenLeftAndRightIsCrushed) {
    Solid(20, {380, 432, 460, 447});  // the floor
    Solid(21, {380, 420, 405, 432}, 1);
    Solid(22, {426, 420, 450, 432}, -1);
    cChara& c = rig.AddChara(30, 2, {400, 401, 431, 432});
    EXPECT_EQ(Resolve(c), 2);
}

TEST_P(PlaySolids, SqueezedBetweenTopAndBottomIsCrushed) {
    Solid(20, {400, 380, 431, 405}, 0, 1);
    Solid(21, {400, 428, 431, 450}, 0, -1);
    cChara& c = rig.AddChara(30, 2, {400, 400, 431, 431});
    EXPECT_EQ(Resolve(c), 2);
}

TEST_P(PlaySolids, FloatingObjectOfBlockModeTwoIsDestroyedByATouch) {
    Solid(20, {380, 405, 402, 425});
    cChara& c = rig.AddChara(30, 2, {400, 400, 431, 431});
    c.mv.bNoGravity = 1;
    c.mv.nBlockMode = BLOCK_DESTROY;
    EXPECT_EQ(Resolve(c), 2);
    EXPECT_EQ(rig.Matching("T30"), (Log{"T30 k5 c-1"}));
}

struct FloatCase {
    double solidVx;
    double x;  // where the floating object ends
};

TEST_P(PlaySolids, FloatingObjectIsPushedButNotDraggedByASolidMovingAway) {
    const FloatCase cases[] = {{2, 403}, {-2, 400}};
    for (const FloatCase& fc : cases) {
        ContactRig r(GetParam());
        cChara& k = r.AddChara(20, 1, {380, 405, 402, 425});
        k.def.bBlockChara = 1;
        k.mv.dVx = fc.solidVx;
        cChara& c = r.AddChara(30, 2, {400, 400, 431, 431});
        c.mv.bNoGravity = 1;
        c.mv.nBlockMode = BLOCK_STOP;
        EXPECT_EQ(r.Scene().ResolveContacts(c), 0);
        EXPECT_EQ(Bits(c.mv.dX), Bits(fc.x)) << fc.solidVx;
        EXPECT_EQ(c.ch.bPushedLeft, fc.solidVx > 0 ? 1 : 0);
    }
}

TEST_P(PlaySolids, PassingObjectAndTheSolidItselfAreLeftAlone) {
    cChara& k = Solid(20, {400, 400, 431, 431});
    cChara& ghost = rig.AddChara(30, 2, {400, 400, 431, 431});
    ghost.mv.bNoGravity = 1;
    ghost.mv.nBlockMode = BLOCK_PASS;
    EXPECT_EQ(Resolve(ghost), 0);
    EXPECT_EQ(rig.Scene().OverlapsBlockChara(ghost), 0);
    EXPECT_EQ(rig.Scene().OverlapsBlockChara(k), 0);
    cChara& walker = rig.AddChara(31, 2, {420, 420, 451, 451});
    EXPECT_EQ(rig.Scene().OverlapsBlockChara(walker), 1);
    EXPECT_EQ(rig.Scene().OverlapsOtherBlockChara(walker, 20), 0);
}

TEST_P(PlaySolids, RiderLosesItsCarrierWhenNothingIsBelowItsFeet) {
    cChara& c = rig.AddChara(30, 2, {400, 400, 431, 431});
    c.ch.bRiding = 1;
    c.ch.nCarrierId = 99;
    EXPECT_EQ(Resolve(c), 0);
    EXPECT_EQ(c.ch.bRiding, 0);
    EXPECT_EQ(c.ch.bLandedOnChara, 1);
    // Riding with nothing touched: trigger 5 comes before 6 all the same.
    EXPECT_EQ(rig.Matching("T30"), (Log{"T30 k5 c-1", "T30 k6 c-1"}));
}

INSTANTIATE_TEST_SUITE_P(Steps, PlaySolids, ::testing::Values(1, 3),
                         [](const auto& info) { return "f" + std::to_string(info.param); });

}  // namespace

namespace {

// A wall of solid blocks at stage column 5 (map dots 480..511); the stage is set up for real so
// that the map cells exist.
void BuildWallStage(ContactRig& rig) {
    cStageData& s = LoadedStage();
    for (int row = 0; row < s.nHeight; ++row) {
        cEdBlock b;
        b.nGraphic = 1;
        b.nHit = HIT_SOLID;
        b.nCellX = 5;
        b.nCellY = static_cast<int16_t>(row);
        s.blocks.push_back(b);
    }
    // The hero stands well away from the wall.
    cEdChara hero;
    hero.nCellX = 1;
    hero.nCellY = 1;
    hero.nOperator = 0;
    hero.nGraphic = 1;
    s.charas = {hero};
    s.nStartBanner1 = s.nStartBanner2 = 0;
    s.FillPlayCopy(StagePlayCopy());
    ASSERT_TRUE(rig.Scene().SetStage(0, 1));
}

struct WallCase {
    double solidRight;  // the pusher's right edge
    int backSteps;      // 0.1-dot steps back out of the wall
};

TEST(PlaySolidsWall, SidePushIntoAWallBacksOffAtMostOneAndAHalfDots) {
    // Pushed 7.5 dots into the wall: 15 steps back and no more. Pushed 0.5 dot in: back until
    // clear.
    const WallCase cases[] = {{455, 15}, {448, 5}};
    for (const WallCase& c : cases) {
        ContactRig rig;
        BuildWallStage(rig);
        cChara& k = rig.AddChara(20, 1, {c.solidRight - 25, 410, c.solidRight, 431});
        k.def.bBlockChara = 1;
        cChara& pushed = rig.AddChara(30, 2, {440, 400, 471, 431});
        EXPECT_EQ(rig.Scene().ResolveContacts(pushed), 0);
        double x = c.solidRight + 1.5;
        for (int i = 0; i < c.backSteps; ++i) x -= 0.1;
        EXPECT_EQ(pushed.mv.dX, x) << c.solidRight;
        EXPECT_LE(c.solidRight + 1.5 - pushed.mv.dX, 1.5 + 1e-9);
        EXPECT_EQ(pushed.ch.bPushedLeft, 1);
        EXPECT_EQ(pushed.ch.bPushedSide, 1);
    }
}

}  // namespace
