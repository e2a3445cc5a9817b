// One character stepped in the play frame's order over a floor: jump heights, the speed
// limit, knock-back distances and a fall, against their closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "actor_fakes.h"
#include "stepping_harness.h"

namespace {

// A 16 x 24 character standing on the floor whose top is map dot 704 (stage row 12).
struct Stand {
    Stand(int level, double gravity, int op = 1) : world(20, 15, level, gravity) {
        world.Floor(12);
        SetUpChara(chara, op, 0, 16, 24, 600, 680);
        chara.ch.nFootCell = world.CellIndex(chara.mv.nLeftCol, 22);
        chara.ch.bFalling = 0;
    }
    FakeWorld world;
    RecordingFlows flows;
    TestChara chara;
};

void TakeOffAtFirstStep(SteppingHarness& h, double s0) {
    h.prepare = [s0](TestChara& c, int step) {
        if (step != 1) return;
        c.mv.dVy = s0;
        c.ch.bJumping = 1;
        c.ch.bRiseDone = 1;
    };
}

// The apex of a stepped jump: the step of the highest point and its height above the start.
std::pair<int, double> Apex(const SteppingHarness& h, double y0) {
    int best = 0;
    double height = 0;
    for (const TraceRow& r : h.Trace()) {
        if (y0 - r.y > height) {
            height = y0 - r.y;
            best = r.step;
        }
    }
    return {best, height};
}

TEST(JumpClosedForm, ComputerTwoBlocksAtLevelTenFollowsTheParabola) {
    Stand s(10, 0.4);
    const double s0 = s.chara.JumpSpeedForHeight(2);
    EXPECT_DOUBLE_EQ(s0, -0.5079683784585752);
    EXPECT_EQ(s.chara.StepsToApex(s0), 136);
    EXPECT_EQ(s.chara.JumpDuration(2), 3);
    SteppingHarness h(s.world, s.chara);
    TakeOffAtFirstStep(h, s0);
    const int landed = h.RunUntilLanded(400);
    ASSERT_GT(landed, 200) << h.Format();
    const double g = s.world.stage.GravityPerStep;
    for (const TraceRow& r : h.Trace()) {
        if (r.step >= landed) break;
        const double k = r.step;
        ASSERT_NEAR(r.y - 680, k * s0 + g * k * (k + 1) / 2, 1e-9) << "step " << r.step;
    }
    const auto [step, height] = Apex(h, 680);
    EXPECT_EQ(step, 126);
    EXPECT_NEAR(height, 32.0000157, 1e-7);
    // Back on the floor: the bottom on the last dot row above the cell line, its fraction kept.
    EXPECT_EQ(static_cast<int>(s.chara.mv.dBottom), 703);
}

TEST(JumpClosedForm, SpeedLimitCutsTheRiseAtLevelOne) {
    Stand s(1, 1.0);
    SteppingHarness h(s.world, s.chara);
    TakeOffAtFirstStep(h, s.chara.JumpSpeedForHeight(2));
    h.Run(8);
    const double expected[] = {674, 669, 665, 662, 660, 659, 659};
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(h.Trace()[i].y, expected[i]) << h.Format();
    const auto [step, height] = Apex(h, 680);
    EXPECT_EQ(step, 6);
    EXPECT_DOUBLE_EQ(height, 21);
}

TEST(JumpClosedForm, LevelThreeReachesTheHeight) {
    Stand s(3, 1.0);
    SteppingHarness h(s.world, s.chara);
    TakeOffAtFirstStep(h, s.chara.JumpSpeedForHeight(2));
    h.RunUntilLanded(200);
    const auto [step, height] = Apex(h, 680);
    EXPECT_EQ(step, 24);
    EXPECT_NEAR(height, 32.0138874, 1e-7) << h.Format();
}

TEST(JumpClosedForm, PlayerFactorDependsOnTheStageGravity) {
    Stand s(1, 0.4, 0);
    EXPECT_DOUBLE_EQ(s.chara.JumpSpeedForHeight(2), -5.158323649259488);
}

struct KnockCase {
    int level;
    int impact;
    double distance;
    int steps;
};

class KnockClosedForm : public ::testing::TestWithParam<KnockCase> {};

TEST_P(KnockClosedForm, DistanceAndStepsOfAHorizontalKnockBack) {
    const KnockCase k = GetParam();
    Stand s(k.level, 0.4);
    s.chara.ApplyKnockBack(k.impact, 1, 0);
    EXPECT_EQ(s.chara.ch.bKnocked, 1);
    SteppingHarness h(s.world, s.chara);
    h.Run(200);
    int moving = 0;
    double last = 600;
    for (const TraceRow& r : h.Trace()) {
        if (r.x != last) ++moving;
        last = r.x;
    }
    EXPECT_NEAR(std::fabs(s.chara.mv.dX - 600), k.distance, 1e-6) << h.Format();
    if (k.steps) {
        EXPECT_EQ(moving, k.steps);
    }
    EXPECT_EQ(s.chara.ch.dKnockX, 0);
}

INSTANTIATE_TEST_SUITE_P(Impacts, KnockClosedForm,
                         ::testing::Values(KnockCase{10, 10, 160.0032873, 57},
                                           KnockCase{1, 10, 89.373181, 18},
                                           KnockCase{10, -15, 235.703019, 0}));

TEST(KnockClosedForm, StartSpeedAtLevelTen) {
    Stand s(10, 0.4);
    s.chara.ApplyKnockBack(10, 1, 0);
    EXPECT_DOUBLE_EQ(s.chara.ch.dKnockX, 5.607075216045833);
    EXPECT_EQ(s.chara.ch.dKnockY, 0);
}

TEST(FallClosedForm, FallsUnderTheSpeedLimitAndLandsOnTheCellLine) {
    FakeWorld world(20, 15, 1, 1.0);
    RecordingFlows flows;
    world.Floor(12);
    TestChara c;
    SetUpChara(c, 1, 0, 16, 24, 600, 424);
    SteppingHarness h(world, c);
    const int landed = h.RunUntilLanded(100);
    const double path[] = {425, 427, 430, 434, 439, 445, 451};
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(h.Trace()[i].y, path[i]) << h.Format();
    EXPECT_EQ(landed, 46);
    EXPECT_DOUBLE_EQ(c.mv.dY, 680);
    EXPECT_DOUBLE_EQ(c.mv.dBottom, 703);
    EXPECT_EQ(c.mv.dVy, 0);
    EXPECT_EQ(c.ch.bFalling, 0);
    EXPECT_EQ(flows.Kinds(), (std::vector<int>{9, 13, 15}));
}

}  // namespace
