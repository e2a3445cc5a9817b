// Steering a movable object toward a point on the screen, with the intercept that meets a
// point while the screen scrolls by itself, and the sine-wave helpers of the wave moves.
#include <cmath>

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/flow_state.h"
#include "actors/mover.h"
#include "actors/scroll_axis.h"
#include "data/stage/stage.h"
#include "data/system/behaviour_switches.h"

namespace {

// The move record's flags that steering reads.
struct SteerFlags {
    bool snap = false;         // put the object onto the point on arrival
    bool secondSpeed = false;  // inertial move: no screen rectangle refresh before the snap
    bool noX = false;
    bool noY = false;
};

SteerFlags FlagsOf(const cCmdInst& cmd) {
    SteerFlags f;
    if (cmd.pCmd && cmd.pCmd->move) {
        const cEdMove& m = *cmd.pCmd->move;
        f.snap = m.bStopOnArrival != 0;
        f.secondSpeed = m.bAccelOn != 0;
        f.noX = m.bHoldX != 0;
        f.noY = m.bHoldY != 0;
    }
    return f;
}

int DirOf(double vx) {
    return vx < 0 ? 1 : (vx > 0 ? 2 : 0);
}

}  // namespace

void cMover::CalcCentrePoint(double& outX, double& outY, const cCmdInst& cmd) const {
    const SteerFlags f = FlagsOf(cmd);
    const double x = CentreScreenX() + cmd.nTargetX;
    const double y = CentreScreenY() + cmd.nTargetY;
    if (f.noY) {
        outX = x;
    } else if (f.noX) {
        outY = y;
    } else {
        outX = x;
        outY = y;
    }
}

int cMover::CalcAimVelocity(double& vx, double& vy, int32_t& dir, const cMover* target, double fx,
                            double fy, double tx, double ty, double s, int carried,
                            int straightFlee, int testArrival) const {
    vx = vy = 0;
    const double dx = tx - fx;
    const double dy = ty - fy;
    const double sx = World().AxisX().ScrollShare();
    const double sy = World().AxisY().ScrollShare();
    const bool carry = SysAutoScrollCarry();
    const bool targetSync = target && target->mv.bAutoScrollSync;
    if (s < 0 && !straightFlee) {
        // Diagonal flight away from the point.
        const double a = -(s * std::sqrt(0.5));
        vx = fx >= tx ? a : -a;
        vy = fy >= ty ? a : -a;
        dir = DirOf(vx);
        if (carry) {
            vx += sx;
            vy += sy;
        } else if (target && ((!carried && targetSync) || (carried && !targetSync))) {
            vx -= sx;
            vy -= sy;
        }
        return 0;
    }
    double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0) d = 1;
    vx = s * dx / d;
    vy = s * dy / d;
    if (carry) {
        vx += sx;
        vy += sy;
    } else if (target) {
        if (!targetSync) {
            vx -= sx;
            vy -= sy;
        } else if (!carried && (sx != 0 || sy != 0)) {
            // Intercept: the speed that meets the point where the scrolling screen takes it.
            const double u = std::sqrt(vx * vx + vy * vy);
            const double cross = dx * sy - dy * sx;
            if (std::fabs(dy) >= std::fabs(dx)) {
                if (dy == 0) return 0;
                const double w = dx * dx / (dy * dy) + 1;
                const double b = (2 * sy * dx * dx - 2 * dx * dy * sx) / (dy * dy);
                const double k = cross * cross / (dy * dy) - u * u;
                const double disc = b * b - 4 * w * k;
                if (disc < 0) return 0;
                const double r = (-b - std::sqrt(disc)) / (2 * w);
                vy = dy < 0 ? r : -r;
                if (sy - vy == 0) return 0;
                const double t = (fy - ty) / (sy - vy);
                if (t == 0) return 0;
                vx = (dx + t * sx) / t;
            } else {
                const double w = dy * dy / (dx * dx) + 1;
                const double b = (2 * sx * dy * dy - 2 * dx * dy * sy) / (dx * dx);
                const double k = cross * cross / (dx * dx) - u * u;
                const double disc = b * b - 4 * w * k;
                if (disc < 0) return 0;
                const double r = (-b - std::sqrt(disc)) / (2 * w);
                vx = dx < 0 ? r : -r;
                if (sx - vx == 0) return 0;
                const double t = (fx - tx) / (sx - vx);
                if (t == 0) return 0;
                vy = (dy + t * sy) / t;
            }
        }
    }
    dir = DirOf(vx);
    if (testArrival) return std::fabs(dx) <= std::fabs(s) && std::fabs(dy) <= std::fabs(s) ? 1 : 0;
    return 0;
}

int cMover::StepToward(cCmdInst& cmd, cMover* target, double tx, double ty, int carried,
                       int testArrival) {
    const int arrived =
        CalcAimVelocity(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, target, CentreScreenX(),
                        CentreScreenY(), tx, ty, cmd.dSpeed, carried, 0, testArrival);
    const SteerFlags f = FlagsOf(cmd);
    if (arrived && f.snap) {
        if (!f.secondSpeed) {
            CalcScreenRect();
            if (target) target->CalcScreenRect();
        }
        MoveToCmd(static_cast<int32_t>(tx), static_cast<int32_t>(ty), &cmd);
    }
    return arrived;
}

int cMover::CalcStepX(double& speed, double& other, int32_t& dir, const cMover* target, double from,
                      double to, double s, int carried, int testArrival) const {
    if (from >= to) {
        dir = 1;
        speed = -s;
    } else {
        dir = 2;
        speed = s;
    }
    if (!carried && target && target->mv.bAutoScrollSync && SysAutoScrollCarry()) {
        speed += World().AxisX().ScrollShare();
    }
    other = 0;
    if (testArrival) return std::fabs(speed) > std::fabs(from - to) ? 1 : 0;
    return 0;
}

int cMover::CalcStepY(double& speed, double& other, int32_t& dir, const cMover* target, double from,
                      double to, double s, int carried, int testArrival) const {
    speed = from >= to ? -s : s;
    dir = 0;
    if (!carried && target && target->mv.bAutoScrollSync && SysAutoScrollCarry()) {
        speed += World().AxisY().ScrollShare();
    }
    other = 0;
    if (testArrival) return std::fabs(speed) > std::fabs(from - to) ? 1 : 0;
    return 0;
}

int cMover::StepTowardX(cCmdInst& cmd, cMover* target, double tx, int carried, int testArrival) {
    const int arrived = CalcStepX(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, target, CentreScreenX(), tx,
                                  cmd.dSpeed, carried, testArrival);
    const SteerFlags f = FlagsOf(cmd);
    if (arrived && f.snap) {
        if (!f.secondSpeed) {
            CalcScreenRect();
            if (target) target->CalcScreenRect();
        }
        MoveCentreXCmd(static_cast<int32_t>(tx), &cmd);
    }
    return arrived;
}

int cMover::StepTowardY(cCmdInst& cmd, cMover* target, double ty, int carried, int testArrival) {
    const int arrived = CalcStepY(cmd.dVelY, cmd.dVelX, cmd.nFacingReq, target, CentreScreenY(), ty,
                                  cmd.dSpeed, carried, testArrival);
    const SteerFlags f = FlagsOf(cmd);
    if (arrived && f.snap) {
        if (!f.secondSpeed) {
            CalcScreenRect();
            if (target) target->CalcScreenRect();
        }
        MoveCentreYCmd(static_cast<int32_t>(ty), &cmd);
    }
    return arrived;
}

namespace {

void AdvancePhase(double& phase, double step, double f) {
    phase += step;
    if (phase >= 360 * f) phase -= 360 * f;
}

}  // namespace

double WaveOffsetX(double a, double freq, double& phase, double phaseStep, double offset) {
    const double f = World().Stage().StepsPerFrameReal;
    const double k = freq * kRadPerDegree;
    const double result = a * k * std::cos(k * (phase / f + offset)) / f;
    AdvancePhase(phase, phaseStep, f);
    return result;
}

double WaveOffsetY(double a, double freq, double& phase, double phaseStep, double offset,
                   double f) {
    const double k = freq * kRadPerDegree;
    const double result = -(a * k * k * std::sin(k * (phase / f + offset))) / (f * f);
    AdvancePhase(phase, phaseStep, f);
    return result;
}
