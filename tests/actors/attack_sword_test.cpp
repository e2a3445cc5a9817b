// Sword slashes: placed against the wielder by each frame's position kind and offsets, both
// facings, at scale 1 and 2; frame timing; the end with the wielder or without frames.
#include <gtest/gtest.h>

#include "attack_rig.h"
#include "data/database/database.h"

namespace {

// Keeps the sword types of the test and puts the project's back afterwards.
struct SwordTypes {
    SwordTypes() : saved(Database.SwordType) {
        Database.SwordType.resize(3);
        Database.SwordType[1].Frames.clear();
        Database.SwordType[2].Frames.clear();  // a type without frames
    }
    ~SwordTypes() { Database.SwordType = saved; }
    cDbSwordFrame& Frame(int attach, int mirrorX, int mirrorY, int duration = 1) {
        cDbSwordFrame f;
        f.nWidth = 24;
        f.nHeight = 16;
        f.nOffsetX = 4;
        f.nOffsetY = 2;
        f.bMirrorX = mirrorX;
        f.bMirrorY = mirrorY;
        f.nAttach = attach;
        f.nDuration = duration;
        Database.SwordType[1].Frames.push_back(f);
        return Database.SwordType[1].Frames.back();
    }
    std::vector<cDbSwordType> saved;
};

struct SwordCase {
    int attach;
    int facing;
    int mirrorX, mirrorY;
    int scale;
    int x, y;  // map dots of the slash after its first step
    int slashFacing;
};
// Test names show the case by its fields, never the struct's bytes.
void PrintTo(const SwordCase& c, std::ostream* os) {
    *os << "attach " << c.attach << " facing " << c.facing << " mirror " << c.mirrorX << c.mirrorY
        << " scale " << c.scale << " at " << c.x << "," << c.y << " facing " << c.slashFacing;
}

class SwordPlacement : public ::testing::TestWithParam<SwordCase> {};

TEST_P(SwordPlacement, AgainstTheWielder) {
    const SwordCase& c = GetParam();
    SwordTypes types;
    types.Frame(c.attach, c.mirrorX, c.mirrorY);
    AttackRig rig(1, 1.0, c.facing);
    rig.rec.nTrajectory = 1;
    rig.rec.nSize = static_cast<int8_t>(c.scale);
    ShotLaunch l;
    cAttack& a = AddAttack(&rig.owner, CCMD_SWORD, rig.rec, l);
    EXPECT_EQ(a.at.bShot, 0);
    EXPECT_EQ(a.mv.nHitW, 24 * c.scale);
    EXPECT_EQ(a.Update(), 0);
    EXPECT_EQ(a.mv.nCellW, 24 * c.scale);
    EXPECT_EQ(a.at.nBoxH, 16 * c.scale);
    EXPECT_DOUBLE_EQ(a.mv.dX, c.x);
    EXPECT_DOUBLE_EQ(a.mv.dY, c.y);
    EXPECT_EQ(a.mv.nFacing, c.slashFacing);
}

// The wielder's cell is map (480, 416)-(511, 447), centre (496, 432); offsets (4, 2) scaled.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwordPlacement,
    ::testing::Values(
        // In front: right of a right-facing wielder, the X offset subtracted (mirror flag).
        SwordCase{0, 1, 1, 0, 1, 512 - 4, 424 + 2, 1},
        SwordCase{0, 1, 0, 1, 1, 512 + 4, 424 - 2, 1},
        SwordCase{0, 0, 1, 1, 1, 480 - 24 + 4, 424 + 2, 0},
        SwordCase{0, 1, 1, 0, 2, 512 - 8, 432 - 16 + 4, 1},
        SwordCase{0, 0, 1, 0, 2, 480 - 48 + 8, 432 - 16 + 4, 0},
        // Behind: the other side, facing the other way.
        SwordCase{1, 1, 1, 0, 1, 480 - 24 - 4, 424 + 2, 0},
        SwordCase{1, 0, 1, 0, 1, 512 + 4, 424 + 2, 1},
        SwordCase{1, 1, 0, 0, 2, 480 - 48 + 8, 432 - 16 + 4, 0},
        // Above and below, centred.
        SwordCase{2, 1, 1, 1, 1, 496 - 12 - 4, 416 - 16 - 2, 1},
        SwordCase{2, 0, 1, 1, 2, 496 - 24 + 8, 416 - 32 + 4, 0},
        SwordCase{3, 1, 0, 0, 1, 496 - 12 + 4, 448 + 2, 1},
        SwordCase{3, 0, 0, 0, 2, 496 - 24 + 8, 448 + 4, 0},
        // A position kind the tool never writes goes in front.
        SwordCase{9, 1, 1, 0, 1, 512 - 4, 424 + 2, 1}));

TEST(SwordTiming, FramesLastTheirTenthsThenTheSlashEnds) {
    SwordTypes types;
    types.Frame(0, 1, 0, 1);  // a tenth at level 2: 12 steps, then the next frame
    types.Frame(2, 1, 0, 0);  // time 0: one step
    AttackRig rig(2);
    rig.rec.nTrajectory = 1;
    ShotLaunch l;
    cAttack& a = AddAttack(&rig.owner, CCMD_SWORD, rig.rec, l);
    int steps = 0;
    while (a.Update() == 0 && steps < 100) ++steps;
    EXPECT_EQ(steps, 13);
    EXPECT_EQ(a.at.nFrame, 2);
}

TEST(SwordEnd, WithItsWielderOrWithoutFrames) {
    SwordTypes types;
    types.Frame(0, 1, 0, 5);
    AttackRig rig(1);
    rig.rec.nTrajectory = 1;
    ShotLaunch l;
    AddAttack(&rig.owner, CCMD_SWORD, rig.rec, l);
    rig.Step();
    EXPECT_EQ(rig.world.attacks.LiveCount(), 1u);
    rig.world.charas.Remove(&rig.owner);
    rig.Step();
    EXPECT_EQ(rig.world.attacks.LiveCount(), 0u);

    AttackRig empty(1);
    empty.rec.nTrajectory = 2;
    cAttack& b = AddAttack(&empty.owner, CCMD_SWORD, empty.rec, l);
    EXPECT_EQ(b.mv.nHitW, 0);
    EXPECT_EQ(b.Update(), 1);
    empty.rec.nTrajectory = 200;  // no such type
    cAttack& c = AddAttack(&empty.owner, CCMD_SWORD, empty.rec, l);
    EXPECT_EQ(c.Update(), 1);
}

}  // namespace
