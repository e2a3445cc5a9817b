// The movement scenario: a one-screen stage with a patrol in the air and one on the ground, a
// ledge walker, a charge and a homing move at the hero, a circle and a shooter, built from its
// JSON as the data tool builds it and played headless at one and at two logic steps a frame.
// Each run reproduces its committed trace exactly, and the straight moves take the same
// per-frame positions at both step counts.
//
// After a deliberate change of behaviour, QUORVEX_UPDATE_MOVE_TRACES=1 rewrites the committed
// traces (look at the difference before committing it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "move_play.h"

namespace {

namespace fs = std::filesystem;
using move_play::Mover;
using move_play::PlayFrame;

constexpr int kFrames = 300;
// Object ids in placement order (the hero is 0).
constexpr int kPatrolFlier = 1;
constexpr int kPatrolWalker = 2;
constexpr int kLedgeWalker = 3;
constexpr int kCharger = 4;
constexpr int kHomer = 5;
constexpr int kCircler = 6;
// The ledge the walker paces: columns 3..8 of the stage, 10 margin columns before it.
constexpr double kLedgeLeft = (3 + 10) * 32;
constexpr double kLedgeRight = (9 + 10) * 32;

// Hit levels 11 and 12: one and two logic steps a frame, both under the 60-dot speed limit.
constexpr int kOneStep = 11;
constexpr int kTwoSteps = 12;

fs::path ScenarioDir() {
    return fs::path(QUORVEX_SOURCE_TESTS_DIR) / "e2e/move_scenario";
}

fs::path TracePath(int steps) {
    return ScenarioDir() / ("trace_f" + std::to_string(steps) + ".jsonl");
}

rec::Json StageDoc() {
    std::ifstream in(ScenarioDir() / "stage.json");
    return rec::Json::parse(in);
}

std::vector<PlayFrame> ReadTrace(int steps) {
    std::vector<PlayFrame> frames;
    std::ifstream in(TracePath(steps));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) frames.push_back(PlayFrame::FromJson(nlohmann::json::parse(line)));
    return frames;
}

void ExpectReproduces(int hitLevel, int steps) {
    const std::vector<PlayFrame> played =
        move_play::Play("Moves.stg4_000", move_play::BuildStage(StageDoc(), hitLevel), "", kFrames);
    ASSERT_GT(played.size(), 200u) << "the stage plays";
    if (const char* update = std::getenv("QUORVEX_UPDATE_MOVE_TRACES"); update && *update) {
        std::ofstream out(TracePath(steps));
        for (const PlayFrame& f : played) out << f.ToJson().dump() << "\n";
        GTEST_SKIP() << "rewrote " << TracePath(steps);
    }
    const std::vector<PlayFrame> committed = ReadTrace(steps);
    ASSERT_EQ(played.size(), committed.size());
    for (size_t i = 0; i < played.size(); ++i) {
        // Doubles compare bit for bit: the trace keeps 17 significant digits.
        ASSERT_EQ(played[i].ToJson(), committed[i].ToJson())
            << "play frame " << played[i].playFrame;
    }
}

TEST(MoveScenario, OneStepAFrameReproducesItsTrace) {
    ExpectReproduces(kOneStep, 1);
}

TEST(MoveScenario, TwoStepsAFrameReproducesItsTrace) {
    ExpectReproduces(kTwoSteps, 2);
}

// From here on the committed traces stand for the runs (the two tests above pin them).

TEST(MoveScenario, StraightMovesTakeTheSamePositionsAtOneAndTwoStepsAFrame) {
    const std::vector<PlayFrame> one = ReadTrace(1);
    const std::vector<PlayFrame> two = ReadTrace(2);
    ASSERT_EQ(one.size(), two.size());
    double flierMin = 1e9, flierMax = -1e9, walkerMin = 1e9, walkerMax = -1e9;
    for (size_t i = 0; i < one.size(); ++i) {
        ASSERT_EQ(one[i].playFrame, two[i].playFrame);
        const Mover* f1 = one[i].Find(kPatrolFlier);
        const Mover* f2 = two[i].Find(kPatrolFlier);
        const Mover* w1 = one[i].Find(kPatrolWalker);
        const Mover* w2 = two[i].Find(kPatrolWalker);
        ASSERT_TRUE(f1 && f2 && w1 && w2);
        EXPECT_DOUBLE_EQ(f1->x, f2->x) << "flier, play frame " << one[i].playFrame;
        EXPECT_DOUBLE_EQ(f1->y, f2->y) << "flier, play frame " << one[i].playFrame;
        // On the ground only x: the landings round the height differently at each step count.
        EXPECT_DOUBLE_EQ(w1->x, w2->x) << "walker, play frame " << one[i].playFrame;
        flierMin = std::min(flierMin, f1->x), flierMax = std::max(flierMax, f1->x);
        walkerMin = std::min(walkerMin, w1->x), walkerMax = std::max(walkerMax, w1->x);
    }
    // A second at 2 and at 1.5 dots a frame each way.
    EXPECT_NEAR(flierMax - flierMin, 120.0, 1e-9);
    EXPECT_NEAR(walkerMax - walkerMin, 90.0, 1e-9);
}

TEST(MoveScenario, TheLedgeWalkerTurnsAtBothEndsOfItsLedge) {
    for (int steps : {1, 2}) {
        SCOPED_TRACE(steps);
        int turns = 0;
        int lastFace = -1;
        for (const PlayFrame& f : ReadTrace(steps)) {
            const Mover* w = f.Find(kLedgeWalker);
            ASSERT_NE(w, nullptr);
            // It turns as soon as one foot is over the drop: its left edge never gets more
            // than a few dots past either end.
            EXPECT_GE(w->x, kLedgeLeft - 8) << "play frame " << f.playFrame;
            EXPECT_LE(w->x, kLedgeRight - 8) << "play frame " << f.playFrame;
            if (lastFace >= 0 && w->face != lastFace) ++turns;
            lastFace = w->face;
        }
        EXPECT_GE(turns, 2);
    }
}

TEST(MoveScenario, ChargeHomingAndCircleLeaveTheirPlacesAndShotsFly) {
    for (int steps : {1, 2}) {
        SCOPED_TRACE(steps);
        const std::vector<PlayFrame> frames = ReadTrace(steps);
        ASSERT_FALSE(frames.empty());
        const PlayFrame& first = frames.front();
        const PlayFrame& last = frames.back();
        const Mover& hero = last.hero;
        auto distanceToHero = [&](const Mover& m) {
            return std::hypot(m.x - hero.x, m.y - hero.y);
        };
        // The charge and the homing move close in on the hero.
        for (int id : {kCharger, kHomer}) {
            EXPECT_LT(distanceToHero(*last.Find(id)), distanceToHero(*first.Find(id)) - 100)
                << "object " << id;
        }
        // The circle swings out from its place and stays within its width.
        const Mover* c0 = first.Find(kCircler);
        double farthest = 0;
        for (const PlayFrame& f : frames) {
            const Mover* c = f.Find(kCircler);
            farthest = std::max(farthest, std::hypot(c->x - c0->x, c->y - c0->y));
        }
        EXPECT_GT(farthest, 32.0);
        EXPECT_LT(farthest, 2 * 2 * 16 + 1.0) << "never farther than the circle's width";
        const bool shotsFlew = std::any_of(frames.begin(), frames.end(),
                                           [](const PlayFrame& f) { return f.shots > 0; });
        EXPECT_TRUE(shotsFlew);
    }
}

}  // namespace
