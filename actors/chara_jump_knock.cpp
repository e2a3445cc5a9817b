// Jump speeds for a height under the stage's gravity, and knock-back: an impact in half
// blocks turned into two speeds that lose 1/f a step.
#include <cmath>

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/chara_base.h"
#include "data/stage/stage.h"

double cCharaBase::JumpSpeed(double heightDots) const {
    const cStageData& stage = World().Stage();
    const double g = stage.GravityPerStep;
    const double under = g * (8 * heightDots + g);
    // No gravity, or a height below the ground, has no jump that reaches it.
    if (!(g > 0) || !(under >= 0)) return 0;
    double s0 = (-g - std::sqrt(under)) / 2;
    if (mv.nOperator == 0) s0 *= (0.99 - 0.025 * stage.StageGravity);
    return s0;
}

int32_t cCharaBase::StepsToApex(double s0) const {
    const cStageData& stage = World().Stage();
    const double g = stage.GravityPerStep;
    if (!(g > 0)) return stage.StepsPerFrame;
    return TruncToInt(stage.StepsPerFrameReal - s0 / g);
}

int32_t cCharaBase::JumpDuration(int32_t hbl) const {
    const int32_t f = World().Stage().StepsPerFrame;
    return StepsToApex(JumpSpeedForHeight(hbl)) / f / 6 + 1;
}

namespace {

// The speed whose decay by 1/f a step covers 16 x |share| dots, with the share's sign.
double StartSpeed(double share, double f) {
    if (share == 0) return 0;
    const double v = (std::sqrt(1 + 128 * std::fabs(share) * f) - 1) / (2 * f);
    return share < 0 ? -v : v;
}

bool Opposite(double a, double b) {
    return std::fabs(a) > 1e-8 && std::fabs(b) > 1e-8 && ((a < 0) != (b < 0));
}

}  // namespace

void CalcStartSpeed(double& outX, double& outY, int32_t q, double dx, double dy) {
    if (q == 0) return;
    const double s = std::fabs(dx) + std::fabs(dy);
    if (s == 0) {
        outX = outY = 0;
        return;
    }
    const double f = World().Stage().StepsPerFrameReal;
    outX = StartSpeed(q * dx / s, f);
    outY = StartSpeed(q * dy / s, f);
}

void cCharaBase::ApplyKnockBack(int32_t p, double dx, double dy) {
    if (p == 0) return;
    const int32_t r = def.nImpactResist;
    int32_t q;
    if (p < 0) {
        q = p + r;
        if (q < -20) q = -20;
        if (q > 0) q = 0;
    } else {
        q = p - r;
        if (q < 0) q = 0;
        if (q > 20) q = 20;
    }
    CalcStartSpeed(ch.dKnockX, ch.dKnockY, q, dx, dy);
    if (Opposite(mv.dImpulseX, ch.dKnockX)) mv.dImpulseX = 0;
    if (Opposite(mv.dImpulseY, ch.dKnockY)) mv.dImpulseY = 0;
    if (Opposite(mv.dVy, ch.dKnockY)) mv.dVy = 0;
    ch.bKnocked = 1;
}

void cCharaBase::KnockBackFromChara(const cCharaBase& a) {
    const cStageData& stage = World().Stage();
    double dy = a.mv.dVy;
    // A walker's own falling speed does not push; only a real drop does.
    if (a.def.nFlight == 0 && a.mv.dVy < stage.EightFrameSteps * stage.GravityPerStep) dy = 0;
    ApplyKnockBack(a.def.nBodyImpact, a.mv.dVx, dy);
}

void cCharaBase::KnockBackFromAttack(const cAttack& t) {
    if (!t.at.bShot) {
        ApplyKnockBack(t.shotRec.nImpact, t.GetDirSign(), 0);
    } else {
        ApplyKnockBack(t.shotRec.nImpact, t.mv.dVx, t.mv.dVy);
    }
}

namespace {
void Decay(double& v) {
    if (v == 0) return;
    const double step = 1.0 / World().Stage().StepsPerFrameReal;
    if (v > 0) {
        v -= step;
        if (v < 0) v = 0;
    } else {
        v += step;
        if (v > 0) v = 0;
    }
}
}  // namespace

void cCharaBase::DecayKnockX() {
    Decay(ch.dKnockX);
}

void cCharaBase::DecayKnockY() {
    Decay(ch.dKnockY);
}
