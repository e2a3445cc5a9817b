// The trajectories: straight, aiming once at the hero, the nearest character of a side or the
// target, homing on one of them between two distances, the wave and the fall.
#include "actors/trajectory.h"

#include <cmath>

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/attack_pass.h"
#include "data/stage/stage.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

bool Usable(const cCharaBase* c) {
    return c && !c->ch.bDying;
}

// The velocity of the trajectory speed from the centre of the attack's screen rectangle (made
// by the caller this step) to the centre of q's, corrected for the auto-scroll.
void AimVelocity(cAttack& a, const cCharaBase& q, double& vx, double& vy) {
    int32_t dir = 0;
    a.CalcAimVelocity(vx, vy, dir, &q, a.CentreScreenX(), a.CentreScreenY(), q.CentreScreenX(),
                      q.CentreScreenY(), a.at.dTrajSpeed, a.mv.bAutoScrollSync, 1, 0);
}

// A side outside the eight lists has nobody in it.
cCharaBase* NearestOfSide(cAttack& a, AttackPass& pass, int side) {
    return pass.NearestOfSide(side, a.CentreScreenX(), a.CentreScreenY());
}

// The aiming kinds: one aim when the switch step comes.
template <int Kind>
void AimOnce(cAttack& a, AttackPass& pass) {
    AttackState& s = a.at;
    if (s.bTrajDone) return;
    if (s.nStepCount == 0) {
        s.dTrajSpeed = a.CalcTrajSpeed();
        s.nSwitchStep = DistanceSteps(a, a.shotRec.trajValues[0]);
    }
    if (s.nStepCount == s.nSwitchStep) {
        cCharaBase* q = nullptr;
        if (Kind == TRAJ_AIM_HERO) q = pass.Hero();
        // The screen rectangle is made for the search, else only for the aim.
        if (Kind == TRAJ_AIM_NEAREST || q || (Kind == TRAJ_AIM_TARGET && Usable(a.Target())))
            a.CalcScreenRect();
        if (Kind == TRAJ_AIM_NEAREST) q = NearestOfSide(a, pass, a.shotRec.trajValues[1]);
        if (Kind == TRAJ_AIM_TARGET && Usable(a.Target())) q = a.Target();
        if (q) {
            AimVelocity(a, *q, s.dOwnVx, s.dOwnVy);
            if (s.bAccelOn)
                a.SplitAccel(a.mv.dImpulseX, a.mv.dImpulseY, s.dOwnVx, s.dOwnVy, pass.stage);
        }
        s.bTrajDone = 1;
    }
    ++s.nStepCount;
}

void HomingStep(cAttack& a, AttackPass& pass, const cCharaBase& q) {
    AttackState& s = a.at;
    double vx = 0, vy = 0;
    AimVelocity(a, q, vx, vy);
    if (!s.bAccelOn) {
        s.dOwnVx = vx;
        s.dOwnVy = vy;
        return;
    }
    // With acceleration the shot turns through it, from the speed it had on the first step.
    if (s.nStepCount == s.nSwitchStep) {
        s.dOwnVx = vx;
        s.dOwnVy = vy;
    }
    a.SplitAccel(a.mv.dImpulseX, a.mv.dImpulseY, vx, vy, pass.stage);
}

// The homing kinds: homing between the start and end distances.
template <int Kind>
void Homing(cAttack& a, AttackPass& pass) {
    AttackState& s = a.at;
    if (s.bTrajDone) return;
    if (s.nStepCount == 0) {
        s.dTrajSpeed = a.CalcTrajSpeed();
        s.nSwitchStep = DistanceSteps(a, a.shotRec.trajValues[0]);
        s.nEndStep = DistanceSteps(a, a.shotRec.trajValues[1]);
    }
    if (s.nStepCount >= s.nEndStep) {
        s.bTrajDone = 1;
        ++s.nStepCount;
        return;
    }
    if (s.nStepCount >= s.nSwitchStep) {
        a.CalcScreenRect();
        cCharaBase* q = nullptr;
        if (Kind == TRAJ_HOME_HERO) q = pass.Hero();
        if (Kind == TRAJ_HOME_NEAREST) q = NearestOfSide(a, pass, a.shotRec.trajValues[2]);
        if (Kind == TRAJ_HOME_TARGET && Usable(a.Target())) q = a.Target();
        if (q) HomingStep(a, pass, *q);
    }
    ++s.nStepCount;
}

// A component that would change its sign stops at 0 instead.
double NoSignFlip(double before, double after) {
    if ((before < 0 && after > 0) || (before > 0 && after < 0)) return 0;
    return after;
}

void Wave(cAttack& a, AttackPass& pass) {
    AttackState& s = a.at;
    const double f = pass.stage.StepsPerFrameReal;
    const double speed = a.shotRec.trajValues[1];
    if (s.nStepCount == 0) {
        s.dWaveAmp = a.shotRec.trajValues[0] * 16.0;
        s.nStepCount = 1;
        // A wave of speed 0 has no phase to advance: no wave at all.
        const double start = a.shotRec.trajValues[2] + (a.mv.nFacing == 0 ? 180.0 : 0.0);
        s.dWavePhase = speed != 0 ? start / speed * f : 0;
        s.dWaveSpare = 0;
        const double h = WaveOffsetX(s.dWaveAmp, speed, s.dWavePhase, 1.0, 0.0);
        double t = std::atan2(s.dOwnVy, s.dOwnVx);
        if (t < 0) t += kTwoPi;
        const double c = (t / kRadPerDegree - 90) * kRadPerDegree;
        s.dWaveCos = std::cos(c);
        s.dWaveSin = std::sin(c);
        s.dOwnVx += h * s.dWaveCos;
        s.dOwnVy += h * s.dWaveSin;
    } else {
        const double g = WaveOffsetY(s.dWaveAmp, speed, s.dWavePhase, 1.0, 0.0, f);
        s.dOwnVx = NoSignFlip(s.dOwnVx, s.dOwnVx + g * s.dWaveCos);
        s.dOwnVy = NoSignFlip(s.dOwnVy, s.dOwnVy + g * s.dWaveSin);
    }
    if (s.bAccelOn) a.SplitAccel(a.mv.dImpulseX, a.mv.dImpulseY, s.dOwnVx, s.dOwnVy, pass.stage);
}

void Fall(cAttack& a, AttackPass&) {
    AttackState& s = a.at;
    if (s.bTrajDone) return;
    if (s.nStepCount == 0) {
        s.dTrajSpeed = a.CalcTrajSpeed();
        s.nSwitchStep = DistanceSteps(a, a.shotRec.trajValues[0]);
    }
    if (s.nStepCount >= s.nSwitchStep) {
        // Gravity takes the vertical motion over from here.
        a.mv.dVy = s.dOwnVy;
        a.mv.bNoGravity = 0;
        s.bTrajDone = 1;
    }
    ++s.nStepCount;
}

void Straight(cAttack&, AttackPass&) {}

}  // namespace

const std::array<TrajectoryFn, kTrajectoryCount> TrajectoryTable = {
    Straight, AimOnce<TRAJ_AIM_HERO>, AimOnce<TRAJ_AIM_NEAREST>, AimOnce<TRAJ_AIM_TARGET>,
    Homing<TRAJ_HOME_HERO>, Homing<TRAJ_HOME_NEAREST>, Homing<TRAJ_HOME_TARGET>,
    // Both nearest-character homings search again every step.
    Homing<TRAJ_HOME_NEAREST>, Wave, Fall};

void RunTrajectory(cAttack& attack, AttackPass& pass) {
    const int kind = attack.shotRec.nTrajectory;
    if (kind >= 0 && kind < kTrajectoryCount)
        TrajectoryTable[static_cast<size_t>(kind)](attack, pass);
}

int DistanceSteps(const cAttack& attack, int hbl) {
    if (hbl == 0 || attack.at.dTrajSpeed == 0) return 0;
    return TruncToInt(hbl * 16 / attack.at.dTrajSpeed);
}
