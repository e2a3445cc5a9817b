// Steering toward points and the character searches.
#include <gtest/gtest.h>

#include <cmath>

#include "actor_fakes.h"
#include "actors/actor_math.h"
#include "actors/chara_search.h"
#include "chara_setup_helper.h"
#include "data/system/system_data.h"

namespace {

TEST(Steering, PointOnTheStartArrivesAtOnce) {
    FakeWorld w;
    cMover m;
    double vx = 9, vy = 9;
    int32_t dir = 9;
    EXPECT_EQ(m.CalcAimVelocity(vx, vy, dir, nullptr, 10, 10, 10, 10, 2, 0, 0, 1), 1);
    EXPECT_EQ(vx, 0);
    EXPECT_EQ(vy, 0);
    EXPECT_EQ(dir, 0);
    EXPECT_EQ(m.CalcAimVelocity(vx, vy, dir, nullptr, 0, 0, 1.5, 1.5, 2, 0, 0, 1), 1);
    EXPECT_EQ(m.CalcAimVelocity(vx, vy, dir, nullptr, 0, 0, 2.5, 0, 2, 0, 0, 1), 0);
    EXPECT_EQ(dir, 2);
}

TEST(Steering, NegativeSpeedFleesDiagonallyEvenFromAPointAbove) {
    FakeWorld w;
    cMover m;
    double vx, vy;
    int32_t dir;
    m.CalcAimVelocity(vx, vy, dir, nullptr, 10, 10, 10, 0, -2, 0, 0, 1);
    EXPECT_DOUBLE_EQ(vx, 2 * std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(vy, 2 * std::sqrt(0.5));
    EXPECT_EQ(dir, 2);
    // Straight flight away with the flag.
    m.CalcAimVelocity(vx, vy, dir, nullptr, 10, 10, 10, 0, -2, 0, 1, 0);
    EXPECT_DOUBLE_EQ(vx, 0);
    EXPECT_DOUBLE_EQ(vy, 2);
}

TEST(Steering, InterceptMeetsAPointCarriedByTheScreen) {
    FakeWorld w;
    w.axisX.dAutoSpeed = 1;
    w.axisX.bHeld = 0;
    cMover self, target;
    target.mv.bAutoScrollSync = 1;
    double vx, vy;
    int32_t dir;
    const double fx = 100, fy = 100, tx = 160, ty = 300;
    self.CalcAimVelocity(vx, vy, dir, &target, fx, fy, tx, ty, 3, 0, 0, 0);
    // Following the speed while the point drifts by the scroll share meets it.
    const double t = (ty - fy) / vy;
    EXPECT_NEAR(fx + vx * t, tx + 1 * t, 1e-9);
    EXPECT_NEAR(std::sqrt(vx * vx + vy * vy), 3, 1e-9);
}

TEST(Steering, StepXFromTheTargetMovesLeftAndArrives) {
    FakeWorld w;
    cMover m;
    double s, o;
    int32_t dir;
    EXPECT_EQ(m.CalcStepX(s, o, dir, nullptr, 5, 5, 1, 0, 1), 1);
    EXPECT_EQ(dir, 1);
    EXPECT_EQ(s, -1);
}

TEST(Steering, WavePhaseWrapsAndTheResultUsesTheCallPhase) {
    FakeWorld w(20, 15, 2, 1.0);
    double phase = 719;
    const double r = WaveOffsetX(10, 90, phase, 1, 0);
    EXPECT_DOUBLE_EQ(phase, 0);
    const double k = 90 * kRadPerDegree;
    EXPECT_DOUBLE_EQ(r, 10 * k * std::cos(k * (719 / 2.0)) / 2);
}

struct SearchArena {
    SearchArena() {
        for (int i = 0; i < 4; ++i) {
            TestChara& c = world.charas.Emplace<TestChara>(i + 1, 1);
            SetUpChara(c, 1, 0, 16, 16, 400, 400);
            c.mv.nObjId = i + 1;
            c.mv.bActive = 1;
            c.mv.bOnScreen = 1;
            c.mv.nCellW = c.mv.nCellH = 32;
            c.mv.nScrLeft = 100 * i;
            c.mv.nScrTop = 0;
            cs.push_back(&c);
        }
    }
    const std::vector<cCharaBase*>& List() { return world.charas.SideList(1); }
    FakeWorld world;
    std::vector<TestChara*> cs;
};

TEST(Search, EqualDistanceKeepsTheEarlierAndOnScreenComesFirst) {
    SearchArena a;
    CharaFilter none;
    // Centres at 16, 116, 216, 316: 166 is 50 from both the second and the third.
    EXPECT_EQ(FindNearestChara(166, 16, a.List(), NEAREST_ALL, none), a.cs[1]);
    a.cs[1]->mv.bOnScreen = 0;
    a.cs[2]->mv.bOnScreen = 0;
    EXPECT_EQ(FindNearestChara(166, 16, a.List(), NEAREST_ALL_ONSCREEN_FIRST, none), a.cs[0]);
    EXPECT_EQ(FindNearestChara(166, 16, a.List(), NEAREST_ALL, none), a.cs[1]);
    EXPECT_EQ(FindNearestChara(166, 16, a.List(), 5, none), nullptr);
}

TEST(Search, DyingAreNeverFoundAndFilterKinds) {
    SearchArena a;
    for (TestChara* c : a.cs) c->ch.bDying = 1;
    CharaFilter none;
    EXPECT_EQ(FindChara(a.List(), none), nullptr);
    for (TestChara* c : a.cs) c->ch.bDying = 0;
    a.cs[0]->vars[2] = -7;
    CharaFilter byVar;
    byVar.varFilter = 1;
    byVar.varIndex = 2;
    byVar.compare = 6;
    byVar.operand = 0;
    EXPECT_EQ(FindChara(a.List(), byVar), a.cs[0]);
    byVar.operand = 7;
    EXPECT_EQ(FindChara(a.List(), byVar), a.cs[0]);
    byVar.compare = 7;
    EXPECT_EQ(FindChara(a.List(), byVar), nullptr);
    byVar.varIndex = 40;  // no such variable: nobody
    byVar.compare = 6;
    EXPECT_EQ(FindChara(a.List(), byVar), nullptr);
}

}  // namespace
