#include "actors/world_axes.h"

#include <gtest/gtest.h>

#include <memory>

#include "actor_fakes.h"
#include "actors/mover.h"
#include "actors/scroll_axis.h"

namespace {

// Clamps read the axes of whichever world is installed now: a nested world's while it lives,
// the outer one's again once it is gone, and the empty stage's when none is.
TEST(WorldAxes, ClampsFollowTheInstalledWorld) {
    FakeWorld outer(20, 15);
    outer.axisX.nScrollMin = 400;
    outer.axisX.nScrollMax = 800;
    EXPECT_EQ(&InstalledAxisX(), &outer.axisX);
    EXPECT_EQ(&InstalledAxisY(), &outer.axisY);
    cMover m;
    MoverInit in;
    in.hitW = 16;
    in.hitH = 16;
    m.Init(in);
    {
        auto inner = std::make_unique<FakeWorld>(40, 15);
        inner->axisX.nScrollMin = 1000;
        inner->axisX.nScrollMax = 2000;
        m.mv.dX = 10;
        m.ClampX(CLAMP_SCROLL);
        EXPECT_EQ(m.mv.dX, 1000.0);
    }
    m.mv.dX = 10;
    m.ClampX(CLAMP_SCROLL);
    EXPECT_EQ(m.mv.dX, 400.0);
    EXPECT_EQ(&InstalledAxisX(), &outer.axisX);
}

TEST(WorldAxes, NoWorldMeansTheEmptyStagesAxes) {
    ActorWorld* previous = SetActorWorld(nullptr);
    EXPECT_EQ(&InstalledAxisX(), &World().AxisX());
    EXPECT_EQ(&InstalledAxisY(), &World().AxisY());
    SetActorWorld(previous);
}

}  // namespace
