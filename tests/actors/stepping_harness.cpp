#include "stepping_harness.h"

#include <cstdio>

#include "actors/actor_math.h"

void SetUpChara(TestChara& c, int op, int moveType, int w, int h, double x, double y) {
    MoverInit in;
    in.id = 1;
    in.op = op;
    in.side = op == 0 ? 0 : 1;
    in.insetX = 16 - w / 2;
    in.insetY = 32 - h;
    in.hitW = w;
    in.hitH = h;
    in.cellW = 32;
    in.cellH = 32;
    in.moveType = moveType;
    c.def.nOperator = static_cast<uint8_t>(op);
    c.def.nFlight = static_cast<uint8_t>(moveType);
    c.ResetForStage(nullptr, x, y, 0);
    c.Init(in);
    c.mv.dX = x;
    c.mv.dY = y;
    c.ClampX(CLAMP_MAP);
    c.ClampY(CLAMP_MAP);
}

void SteppingHarness::Run(int steps) {
    for (int i = 0; i < steps; ++i) Step();
}

int SteppingHarness::RunUntilLanded(int limit) {
    for (int i = 0; i < limit; ++i) {
        m_landed = false;
        Step();
        if (m_landed) return m_step;
    }
    return -1;
}

void SteppingHarness::Step() {
    ++m_step;
    TestChara& c = m_chara;
    c.TickInvincible();
    c.ClearHitFlags();
    c.SavePosition();
    m_world.axisX.Step();
    m_world.axisY.Step();
    // The per-step preparation.
    // A placed character's preparation resets its horizontal speed (no carry here); a
    // character with gravity keeps its vertical speed.
    c.mv.dVx = 0;
    c.mv.bFrictionX = c.mv.bFrictionY = 1;
    if (prepare) prepare(c, m_step);
    // Horizontal: a knock-back replaces the speed, else the impulse wears down and adds.
    if (c.ch.dKnockX != 0) {
        c.mv.dVx = c.ch.dKnockX;
    } else if (c.mv.dImpulseX != 0) {
        c.ApplyFriction(c.mv.dImpulseX, c.mv.bFrictionX);
        c.mv.dVx += c.mv.dImpulseX;
    }
    c.MoveX(CLAMP_MAP);
    c.BoundX();
    // Vertical.
    c.ApplyGravityStep();
    c.ApplyVerticalSpeed();
    c.MoveY(CLAMP_MAP);
    c.BoundY();
    TestBlocksY();
    c.DecayKnockX();
    c.DecayKnockY();
    m_trace.push_back({m_step, c.mv.dX, c.mv.dY, c.mv.dVx, c.mv.dVy, c.ch.dKnockX, c.ch.dKnockY});
}

void SteppingHarness::TestBlocksY() {
    if (StandInBlocksY(m_world, m_chara)) m_landed = true;
}

bool StandInBlocksY(FakeWorld& w, cCharaBase& c) {
    bool landed = false;
    const auto solid = [&](int row) {
        return w.CellHit(w.CellIndex(c.mv.nLeftCol, row), c.mv.nSide) != 0 ||
               w.CellHit(w.CellIndex(c.mv.nRightCol, row), c.mv.nSide) != 0;
    };
    if (c.mv.dVy > 0 && solid(c.mv.nBottomRow)) {
        c.LandOnGround();
        landed = true;
    } else if (c.mv.dVy < 0 && solid(c.mv.nTopRow)) {
        c.HitCeiling();
    }
    // The cell under the feet, and the count of steps without ground.
    const int below = TruncToInt(c.mv.dBottom + 1) >> 5;
    const int foot = w.CellIndex(c.mv.nLeftCol, below);
    c.ch.nFootCell = w.CellHit(foot, c.mv.nSide) != 0 ? foot : -1;
    if (c.IsStanding()) {
        c.ch.nNoGroundSteps = 0;
    } else if (++c.ch.nNoGroundSteps >= w.stage.EightFrameSteps) {
        c.ch.bFalling = 1;
    }
    return landed;
}

std::string SteppingHarness::Format() const {
    std::string out;
    char line[256];
    for (const TraceRow& r : m_trace) {
        std::snprintf(line, sizeof line, "%d x=%.17g y=%.17g vx=%.17g vy=%.17g kx=%.17g ky=%.17g\n",
                      r.step, r.x, r.y, r.vx, r.vy, r.knockX, r.knockY);
        out += line;
    }
    return out;
}
