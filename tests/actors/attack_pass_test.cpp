// A crowded stage stepped for many frames: every shot's position, speed, box and counters
// after each step go into one digest, which must stay what it was when the steps were
// written one world call at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "actor_fakes.h"
#include "actors/attack.h"
#include "actors/attack_boxes.h"
#include "actors/attack_pass.h"
#include "actors/chara_search.h"
#include "actors/formation.h"

namespace {

struct Digest {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(T v) {
        Bytes(&v, sizeof v);
    }
};

void AddAttack(Digest& d, const cAttack& a) {
    const MoverState& m = a.mv;
    for (double v : {m.dX, m.dY, m.dRight, m.dBottom, m.dVx, m.dVy, m.dImpulseX, m.dImpulseY})
        d.Add(v);
    for (int32_t v : {m.nObjId, m.nFacing, m.nScrLeft, m.nScrTop, m.nScrRight, m.nScrBottom,
                      m.nLeftCol, m.nTopRow, m.nRightCol, m.nBottomRow, m.bNoGravity})
        d.Add(v);
    const AttackState& s = a.at;
    for (double v : {s.dAccel, s.dTrajSpeed, s.dOwnVx, s.dOwnVy, s.dWavePhase, s.dWaveSin,
                     s.dWaveCos, s.dWaveAmp, a.box.left, a.box.top, a.box.right, a.box.bottom})
        d.Add(v);
    for (int32_t v : {s.nRangeSteps, s.nLifeSteps, s.nStepCount, s.nSwitchStep, s.nEndStep,
                      s.bTrajDone, int32_t{a.shotRec.nTrajectory}})
        d.Add(v);
}

// 60 x 30 blocks with a floor and pillars, 90 characters of sides 1..3 (some on screen, some
// dying, some not to be found), a hero, and 600 shots of every flying kind.
struct CrowdedStage {
    CrowdedStage(int homing, int contactOption) : world(60, 30, 10, 0.5) {
        world.stage.nContactOption = contactOption;
        for (int c = 0; c < 60; ++c) world.SetBlock(c, 28, 1);
        for (int c = 7; c < 60; c += 13)
            for (int r = 18; r < 28; ++r) world.SetBlock(c, r, 1);
        Add(world.heroes, 1, 0, 0, 900, 700);
        for (int i = 0; i < 90; ++i) {
            TestChara& c = Add(world.charas, 10 + i, 1 + i % 3, 1, 340 + (i * 97) % 1900,
                               340 + (i * 53) % 900);
            if (i % 11 == 0) c.ch.bDying = 1;
            if (i % 13 == 0) c.def.nInvincible = 2;
            if (i % 17 == 0) c.mv.bActive = 0;
            charas.push_back(&c);
        }
        cEdShot rec;
        rec.nCount = 1;
        rec.bMirrorAngle = 0;
        for (int i = 0; i < 600; ++i) {
            cCharaBase& owner = *charas[static_cast<size_t>(i % 90)];
            const int kind = i < homing ? 5 : i % 10;
            rec.nTrajectory = static_cast<uint8_t>(kind);
            rec.trajValues = {static_cast<int16_t>(i % 4), 40, static_cast<int16_t>(i % 5)};
            if (kind == 8) rec.trajValues = {4, static_cast<int16_t>(i % 6), int16_t(i % 360)};
            rec.nSpeed = static_cast<int16_t>(20 + i % 60);
            rec.nDirection = static_cast<uint8_t>(2 + i % 10);
            rec.nSize = static_cast<int8_t>(i % 7 == 0 ? 2 : 1);
            rec.bRangeOn = i % 2;
            rec.nRange = static_cast<int16_t>(20 + i % 200);
            rec.bLifeOn = i % 3 == 0;
            rec.nLife = static_cast<int16_t>(10 + i % 90);
            rec.bAccelOn = i % 4 == 0;
            rec.nAccel = static_cast<int16_t>(i % 9 - 3);
            rec.bPassBlocks = i % 5 == 0;
            rec.bAutoScrollSync = i % 6 == 0;
            FireShot(owner, rec);
        }
    }
    TestChara& Add(ObjectStore<cCharaBase>& store, int id, int side, int op, double x, double y) {
        return AddTestChara(store, id, side, op, x, y);
    }
    // Steps as the play frame does, a frame of 10 steps at a time, with the screen scrolling
    // and one character moving between steps; the digest of every step's shots.
    template <class StepFn>
    uint64_t Run(StepFn step) {
        Digest d;
        for (int n = 0; n < 300; ++n) {
            world.axisX.dPos = world.axisX.nScrollMin + (n * 3) % 900;
            TestChara& mover = *charas[static_cast<size_t>(n % 90)];
            mover.mv.dX += 7;
            mover.ClampX(CLAMP_MAP);
            mover.CalcScreenRect();
            mover.mv.bOnScreen = mover.IsOnScreen() ? 1 : 0;
            step(world.attacks, n % 10 == 0);
            world.attacks.Compact();
            d.Add(world.attacks.LiveCount());
            for (size_t i = 0; i < world.attacks.Size(); ++i)
                if (const cAttack* a = world.attacks.At(i)) AddAttack(d, *a);
        }
        return d.h;
    }
    FakeWorld world;
    RecordingFlows flows;
    std::vector<TestChara*> charas;
};

void StepOneByOne(ObjectStore<cAttack>& attacks, bool firstSubStep) {
    for (size_t i = 0; i < attacks.Size(); ++i)
        if (cAttack* a = attacks.At(i)) StepAttack(*a, firstSubStep);
}

struct CrowdCase {
    int homing;
    int contactOption;
    uint64_t digest;
};

TEST(AttackPass, ACrowdedStageFliesAsItAlwaysDid) {
    // Digests of the steps as they were written before the pass fetched the world once (since the
    // nearest search also finds the hero, of side 0 here: shots aimed at side 0 now turn to it).
    const CrowdCase cases[] = {{0, 1, 0x669e0f3094205308ull},
                               {200, 1, 0xd18e407602c6a47dull},
                               {200, 0, 0xd18e407602c6a47dull}};
    for (const CrowdCase& c : cases) {
        CrowdedStage one(c.homing, c.contactOption);
        EXPECT_EQ(one.Run(StepOneByOne), c.digest) << c.homing << " homing, one by one";
        CrowdedStage pass(c.homing, c.contactOption);
        EXPECT_EQ(pass.Run([](ObjectStore<cAttack>& a, bool first) { StepAttacks(a, first); }),
                  c.digest)
            << c.homing << " homing, in one pass";
        // Recording the boxes for the contact pass changes nothing, and every record is the
        // box its attack has after the step, and its cells, shots leaving and hitting blocks
        // among them.
        CrowdedStage recorded(c.homing, c.contactOption);
        AttackBoxes boxes;
        const GridFrame frame(2000, 1200);
        int checkedPasses = 0;
        const uint64_t digest = recorded.Run([&](ObjectStore<cAttack>& attacks, bool first) {
            StepAttacks(attacks, first, &boxes, frame);
            for (int side = 0; side < kSideCount; ++side) {
                const AttackBoxSide* records = boxes.Side(attacks, side, frame);
                ASSERT_NE(records, nullptr);
                const std::vector<cAttack*>& list = attacks.SideList(side);
                ASSERT_EQ(records->hit.size(), list.size());
                for (size_t p = 0; p < list.size(); ++p) {
                    if (!list[p]) {
                        EXPECT_TRUE(records->hitCells[p].Empty());
                        EXPECT_TRUE(records->positionCells[p].Empty());
                        continue;
                    }
                    EXPECT_EQ(std::memcmp(&records->hit[p], &list[p]->box, sizeof(cDRect)), 0);
                    const cDRect position = PositionBox(*list[p]);
                    EXPECT_EQ(std::memcmp(&records->position[p], &position, sizeof(cDRect)), 0);
                    const CellSpan cells = frame.SpanOf(position);
                    EXPECT_EQ(std::memcmp(&records->positionCells[p], &cells, sizeof(cells)), 0);
                    EXPECT_EQ(records->breakable[p], list[p]->shotRec.bCancellable != 0 ? 1 : 0);
                }
            }
            ++checkedPasses;
        });
        EXPECT_EQ(digest, c.digest) << c.homing << " homing, boxes recorded";
        EXPECT_EQ(checkedPasses, 300);
    }
}

TEST(AttackPass, RecordedBoxesHoldOnlyUntilTheStoreChangesAndInTheirGrid) {
    CrowdedStage stage(0, 1);
    ObjectStore<cAttack>& attacks = stage.world.attacks;
    AttackBoxes boxes;
    const GridFrame frame(2000, 1200);
    StepAttacks(attacks, false, &boxes, frame);
    int side = -1;
    for (int s = 0; s < kSideCount && side < 0; ++s)
        if (!attacks.SideList(s).empty()) side = s;
    ASSERT_GE(side, 0);
    ASSERT_NE(boxes.Side(attacks, side, frame), nullptr);
    EXPECT_EQ(boxes.Side(attacks, side, GridFrame(4000, 1200)), nullptr) << "another grid";
    // A removal by anything but the step itself.
    cAttack* first = nullptr;
    for (cAttack* a : attacks.SideList(side))
        if (a && !first) first = a;
    ASSERT_NE(first, nullptr);
    EraseAttack(*first);
    EXPECT_EQ(boxes.Side(attacks, side, frame), nullptr);
    StepAttacks(attacks, false, &boxes, frame);
    EXPECT_NE(boxes.Side(attacks, side, frame), nullptr);
    boxes.Invalidate();
    EXPECT_EQ(boxes.Side(attacks, side, frame), nullptr);
}

// The pass's kept candidates choose what the search of the whole side list chooses: ties to
// the earlier character, on-screen ones first or only, dying, hidden, inactive and removed
// characters never.
TEST(AttackPass, TheKeptCandidatesChooseAsTheSideListSearch) {
    for (int contactOption : {0, 1}) {
        FakeWorld world(20, 15, 10, 0.5);
        world.stage.nContactOption = contactOption;
        int id = 10;
        for (int i = 0; i < 40; ++i) {
            TestChara& c = world.charas.Emplace<TestChara>(id, 1 + i % 2);
            c.mv.nObjId = id++;
            c.mv.nCellW = c.mv.nCellH = 32;
            // Cells on a coarse grid, so that many distances tie.
            c.mv.nScrLeft = (i * 7) % 5 * 64 - 100;
            c.mv.nScrTop = (i * 3) % 4 * 64 - 50;
            c.mv.bActive = i % 9 != 4 ? 1 : 0;
            c.mv.bOnScreen = i % 3 != 0 ? 1 : 0;
            if (i % 7 == 5) c.ch.bDying = 1;
            if (i % 8 == 6) c.def.nInvincible = 2;
            if (i % 8 == 2) c.def.nInvincible = 1;
        }
        world.charas.Remove(int32_t{13});  // a hole in side 2's list
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                // Nobody on screen in side 1: the stage's range setting decides.
                for (cCharaBase* c : world.charas.SideList(1))
                    if (c) c->mv.bOnScreen = 0;
            }
            AttackPass attacks(world);
            for (int side = -1; side <= 8; ++side) {
                for (int x = -160; x <= 360; x += 40) {
                    for (int y = -90; y <= 250; y += 34) {
                        EXPECT_EQ(attacks.NearestOfSide(side, x, y),
                                  FindNearestCharaDefault(x, y, world.charas.SideList(side)))
                            << contactOption << " " << pass << " side " << side << " at " << x
                            << "," << y;
                    }
                }
            }
        }
    }
}

// A character added while the pass runs is found by the rest of the pass.
TEST(AttackPass, ACharacterAddedDuringThePassIsFound) {
    FakeWorld world(20, 15, 10, 0.5);
    TestChara& far = world.charas.Emplace<TestChara>(10, 1);
    far.mv.nScrLeft = 500;
    far.mv.bActive = far.mv.bOnScreen = 1;
    AttackPass pass(world);
    EXPECT_EQ(pass.NearestOfSide(1, 0, 0), &far);
    TestChara& near = world.charas.Emplace<TestChara>(11, 1);
    near.mv.bActive = near.mv.bOnScreen = 1;
    EXPECT_EQ(pass.NearestOfSide(1, 0, 0), &near);
}

}  // namespace
