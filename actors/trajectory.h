#pragma once
// The ten trajectories of a shot: one function per kind, run once per logic step before the
// acceleration and the move. They may turn the shot's own speed, re-split its acceleration or
// hand its vertical motion to gravity.
#include <array>

#include "data/shot_kinds.h"

class AttackPass;
class cAttack;

using TrajectoryFn = void (*)(cAttack& attack, AttackPass& pass);
extern const std::array<TrajectoryFn, kTrajectoryCount> TrajectoryTable;

// Runs the trajectory of the attack's kind; a kind outside the table flies straight (the
// byte is also a slash's sword type and is never repaired).
void RunTrajectory(cAttack& attack, AttackPass& pass);
// Whether RunTrajectory has anything to do for a kind in this state: straight flight and
// kinds outside the table never have, the aiming, homing and falling kinds stop once done,
// the wave never is. Most shots of a crowded stage step past it.
inline bool TrajectoryWorks(int kind, bool done) {
    return kind == TRAJ_WAVE || (kind >= TRAJ_AIM_HERO && kind < kTrajectoryCount && !done);
}

// Half blocks to trajectory steps at the attack's trajectory speed (0 for 0 half blocks or
// a shot that does not move).
int DistanceSteps(const cAttack& attack, int hbl);
