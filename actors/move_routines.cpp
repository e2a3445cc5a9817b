// The shared arithmetic of the move commands: a move record's angle and target offset for this
// character, its direction code resolved against the facing and the input, the velocity of a
// direction, an angle or a target point, and the common step that turns the character, adds
// the velocity and asks for the moving or still animation.
#include <cmath>

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "actors/move_routines.h"
#include "actors/scroll_axis.h"
#include "app/input.h"
#include "data/behaviour/move_shot.h"

namespace {

// Diagonal codes fold onto their horizontal direction when a move may not go vertically.
int FoldDiagonal(int code) {
    if (code == DIR_UP_LEFT || code == DIR_DOWN_LEFT) return DIR_LEFT;
    if (code == DIR_UP_RIGHT || code == DIR_DOWN_RIGHT) return DIR_RIGHT;
    return code;
}

constexpr double kFacingDeadZone = 1e-8;

constexpr int32_t kRankMoving = 2;
constexpr int32_t kRankStill = 1;

}  // namespace

int GetInputDirChannel(const cInput& input) {
    for (int channel = 0; channel < cInput::kDirLists; ++channel)
        if (input.m_aDirEvents[static_cast<size_t>(channel)][0].bPressed) return channel;
    return 0;
}

int LiveInputDirChannel() {
    return GetInputDirChannel(World().Pad());
}

int32_t ArrivalSteps(double distance, double speed) {
    return TruncToInt(distance / speed);
}

void cCharaBase::InitMoveAngle(cCmdInst& cmd) const {
    if (!cmd.pCmd || !cmd.pCmd->move) return;
    const cEdMove& m = *cmd.pCmd->move;
    int64_t angle = m.nAngle + int64_t{mv.nClone} * m.nAngleCopy;
    if (m.bMirrorAngle && def.nFacing != 0) angle = 360 - angle;
    // Only the upper side is reduced: a negative angle stays as it is.
    if (angle >= 360) angle %= 360;
    cmd.nAngle = static_cast<int32_t>(angle);
}

void cCharaBase::InitMoveOffset(cCmdInst& cmd) const {
    if (!cmd.pCmd || !cmd.pCmd->move) return;
    const cEdMove& m = *cmd.pCmd->move;
    cmd.nTargetX = m.nTargetXBlocks * 32 + m.nTargetXDots;
    cmd.nTargetY = m.nTargetYBlocks * 32 + m.nTargetYDots;
    if (def.nFacing != 0) {
        if (m.bMirrorTargetX) cmd.nTargetX = -cmd.nTargetX;
        if (m.bMirrorTargetY) cmd.nTargetY = -cmd.nTargetY;
    }
}

int cCharaBase::ResolveMoveDir(int code, int liveInput, int storedInput, int choiceFlag,
                               int keepDiagonals) const {
    const bool right = mv.nFacing != 0;
    int out = code;
    switch (code) {
        case DIR_FRONT:
            out = right ? DIR_RIGHT : DIR_LEFT;
            break;
        case DIR_BACK:
            out = right ? DIR_LEFT : DIR_RIGHT;
            break;
        case DIR_FRONT_Y:
            out = right ? DIR_DOWN : DIR_UP;
            break;
        case DIR_BACK_Y:
            out = right ? DIR_UP : DIR_DOWN;
            break;
        case DIR_INPUT: {
            // Only an input direction folds its diagonals: a diagonal code asked for in the
            // record stands.
            const int channel = liveInput ? LiveInputDirChannel() : storedInput;
            out = ToDirCode(channel, choiceFlag, mv.nFacing, World().PlayRulesVersion());
            if (!keepDiagonals) out = FoldDiagonal(out);
            break;
        }
        default:
            break;
    }
    return out;
}

void cCharaBase::DirToVelocity(double& vx, double& vy, int32_t& facingReq, double v, int code,
                               int storedInput) const {
    const bool floating = mv.bNoGravity != 0;
    const int dir = ResolveMoveDir(code, 0, storedInput, 0, floating);
    const double d = v / std::sqrt(2.0);
    int32_t req = 0;
    switch (dir) {
        case DIR_LEFT:
            vx = -v;
            req = 1;
            break;
        case DIR_RIGHT:
            vx = v;
            req = 2;
            break;
        case DIR_UP:
            if (floating) vy = -v;
            break;
        case DIR_DOWN:
            if (floating) vy = v;
            break;
        case DIR_UP_LEFT:
        case DIR_DOWN_LEFT:
            vx = -d;
            if (floating) vy = dir == DIR_UP_LEFT ? -d : d;
            req = 1;
            break;
        case DIR_UP_RIGHT:
        case DIR_DOWN_RIGHT:
            vx = d;
            if (floating) vy = dir == DIR_UP_RIGHT ? -d : d;
            req = 2;
            break;
        default:
            return;
    }
    if (!HasFixedFacing() && req != 0) facingReq = req;
}

void cCharaBase::AngleDirToVelocity(double& vx, double& vy, int32_t& facingReq, double v, int code,
                                    double extraAngle, int storedInput) const {
    const bool floating = mv.bNoGravity != 0;
    const int dir = ResolveMoveDir(code, 0, storedInput, 0, floating);
    const int base = DirCodeAngle(dir);
    if (base < 0) return;
    const double a = (base + extraAngle) * kMoveRadPerDegree;
    vx = -std::cos(a) * v;
    if (floating) vy = -std::sin(a) * v;
    if (HasFixedFacing()) return;
    if (dir == DIR_LEFT || dir == DIR_UP_LEFT || dir == DIR_DOWN_LEFT) facingReq = 1;
    if (dir == DIR_RIGHT || dir == DIR_UP_RIGHT || dir == DIR_DOWN_RIGHT) facingReq = 2;
}

void cCharaBase::VelocityToPoint(double& vx, double& vy, int32_t& facingReq, double v, int32_t tx,
                                 int32_t ty, const cEdMove& m, int32_t& rest) const {
    const cScrollAxis& ax = World().AxisX();
    const cScrollAxis& ay = World().AxisY();
    const double cx = mv.nScrLeft + mv.nHitW / 2 + ax.dPos;
    const double cy = mv.nScrTop + mv.nHitH / 2 + ay.dPos;
    auto delta = [](int mode, int32_t target, double placed, double centre,
                    const cScrollAxis& axis) {
        switch (mode) {
            case 0:
                return target + placed - centre;
            case 1:
                return static_cast<double>(target);
            case 2:
                return static_cast<double>(axis.nMargin) * 32 + target + 16 - centre;
            case 3:
                return target + 16 + axis.dPos - centre;
            default:
                return 0.0;
        }
    };
    const double dx = m.bUseX ? delta(m.nCoordRef, tx, ch.dStartX, cx, ax) : 0.0;
    const double dy = m.bUseY ? delta(m.nCoordRef, ty, ch.dStartY, cy, ay) : 0.0;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0) {
        vx = 0;
        vy = 0;
    } else {
        vx = m.bHoldX ? 0.0 : dx / d * v;
        vy = m.bHoldY ? 0.0 : dy / d * v;
    }
    if (!HasFixedFacing()) {
        facingReq = vx < -kFacingDeadZone ? 1 : (vx > kFacingDeadZone ? 2 : 0);
    }
    if (!m.bStepsToTarget || v == 0) return;
    // A tiny speed makes the quotient exceed any step count: it saturates.
    rest = ArrivalSteps(d, v);
    if (m.bStopOnArrival && rest < 1) {
        if (m.bUseX && !m.bHoldX) {
            vx = 0;
            facingReq = 0;
        }
        if (m.bUseY && !m.bHoldY) vy = 0;
    }
}

int cCharaBase::ApplyMoveStep(double vx, double vy, int32_t facingReq, cCmdInst& cmd,
                              const cEdMove& m, int force) {
    if ((!HasFixedFacing() || force) && !m.bKeepFacing) {
        if (facingReq == 1) mv.nFacing = 0;
        if (facingReq == 2) mv.nFacing = 1;
    }
    if (m.bAccelOn) {
        // Inertia: the velocity pushes the impulse, harder or softer when it turns round, up
        // to the second speed.
        auto push = [&](double vel, double& impulse, int32_t& friction, double limit) {
            double a = PerSecToPerStep(vel);
            if ((impulse < 0 && vel > 0) || (impulse > 0 && vel < 0))
                a *= m.dBraking;
            else
                friction = 0;
            impulse += a;
            if (impulse > limit) impulse = limit;
            if (impulse < -limit) impulse = -limit;
        };
        const double limit = cmd.dSpeed2;
        push(vx, mv.dImpulseX, mv.bFrictionX, limit);
        push(vy, mv.dImpulseY, mv.bFrictionY, limit);
    } else {
        mv.dVx += vx;
        mv.dVy += vy;
    }
    const int32_t rankNow = ch.nAnimeIndex >= 0 ? ch.nAnimeRank : 0;
    int32_t pattern = -1, rank = 0;
    if (m.nAnimeMode == 0) {
        pattern = mv.bNoGravity ? PATTERN_FLY : PATTERN_WALK;
        rank = kRankMoving;
    } else if (m.nAnimeMode == 1) {
        pattern = StillPattern(mv.bNoGravity);
        rank = kRankStill;
    }
    if (pattern >= 0 && rank >= rankNow) {
        ch.nAnimeIndex = pattern;
        ch.nAnimeRank = rank;
        return rank;
    }
    return rankNow;
}
