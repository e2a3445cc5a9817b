// Setting up a shot or slash and its motion: the launch speed per step, acceleration, the
// range and lifetime counted in logic steps, the auto-scroll carry, the moves, the clamp to
// the map, the block test, and the step of an attack in the play frame's order.
#include <algorithm>
#include <cmath>

#include "actors/actor_geometry.h"
#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/attack_pass.h"
#include "actors/scroll_axis.h"
#include "actors/trajectory.h"
#include "data/behaviour/command_kinds.h"
#include "data/database/database.h"
#include "data/stage/stage.h"
#include "data/system/behaviour_switches.h"

namespace {

// Pattern 0 holds the first cell (a slash draws its sword frames instead); pattern 1
// alternates the two cells of a shot.
constexpr AnimeFrameRecord kHoldRow[] = {{0, 1, 0}, {kAnimeEndHold, 0, 0}};
constexpr AnimeFrameRecord kShotRow[] = {{0, 4, 0}, {1, 4, 0}, {kAnimeEndLoop, 0, 0}};
constexpr const AnimeFrameRecord* kAttackPatterns[] = {kHoldRow, kShotRow, nullptr};

double StepsPerFrame() {
    return World().Stage().StepsPerFrameReal;
}

// The first frame of a sword type, or null when the type or its frames do not exist.
const cDbSwordFrame* FirstSwordFrame(int type) {
    const auto& types = Database.SwordType;
    if (type < 0 || static_cast<size_t>(type) >= types.size()) return nullptr;
    const auto& frames = types[static_cast<size_t>(type)].Frames;
    return frames.empty() ? nullptr : &frames.front();
}

int ScaleOf(const cEdShot& shot) {
    return shot.nSize <= 0 ? 1 : shot.nSize;
}

}  // namespace

int AttackSide(const cCharaBase* owner, const cEdShot& shot) {
    return shot.bShooterSide && owner ? owner->mv.nSide : shot.nSide;
}

double cAttack::CalcTrajSpeed() const {
    return (shotRec.nSpeed + mv.nClone * shotRec.nSpeedCopy) * 0.1 / StepsPerFrame();
}

void cAttack::Init(int32_t id, cCharaBase* owner, int cmdKind, const cEdShot& shot,
                   const ShotLaunch& launch) {
    const double f = StepsPerFrame();
    shotRec = shot;
    if (shotRec.nSize <= 0) shotRec.nSize = 1;
    const int scale = ScaleOf(shotRec);
    const int ownerFacing = owner ? owner->mv.nFacing : 0;
    const int facing = launch.dVx > 0 ? 1 : (launch.dVx < 0 ? 0 : ownerFacing);

    int32_t w = 16, h = 16;
    const bool slash = cmdKind == CCMD_SWORD;
    if (slash) {
        // A sword type without frames makes a slash of no size that ends on its first step.
        const cDbSwordFrame* frame = FirstSwordFrame(shotRec.nTrajectory);
        w = frame ? frame->nWidth : 0;
        h = frame ? frame->nHeight : 0;
    }
    at = AttackState{};
    at.bShot = slash ? 0 : 1;
    at.nWielderId = owner ? owner->mv.nObjId : 0;
    hitIds.clear();

    anime.SetPatternTable(kAttackPatterns);
    MoverInit in;
    in.id = id;
    in.op = owner ? owner->mv.nOperator : 0;
    in.player = owner ? owner->mv.nPlayer : 0;
    in.side = shotRec.nSide;
    in.value = shotRec.nGraphic;
    in.animeSet = 0;  // the attack's own two patterns
    in.pattern = slash ? 0 : 1;
    in.hitW = w;
    in.hitH = h;
    in.cellW = 16;
    in.cellH = 16;
    in.facing = facing;
    in.moveType = 1;
    in.clone = launch.nVolley;
    cMover::Init(in);
    mv.nSide = AttackSide(owner, shotRec);

    if (slash) {
        at.nBaseBoxInsetX = at.nBaseBoxInsetY = 0;
        at.nBaseBoxW = w;
        at.nBaseBoxH = h;
    } else {
        const ActorGeometry geometry(World().Stage());
        const BoxSize box = mv.nOperator == 0 ? geometry.PlayerShot() : geometry.ComputerShot();
        at.nBaseBoxInsetX = 8 - box.w / 2;
        at.nBaseBoxInsetY = 8 - box.h / 2;
        at.nBaseBoxW = box.w;
        at.nBaseBoxH = box.h;
    }
    at.nBoxInsetX = at.nBaseBoxInsetX;
    at.nBoxInsetY = at.nBaseBoxInsetY;
    at.nBoxW = at.nBaseBoxW;
    at.nBoxH = at.nBaseBoxH;
    SetScale(scale, 1, 0);

    mv.dX = launch.nX;
    ClampX();
    mv.dY = launch.nY;
    ClampY(CLAMP_MAP);

    at.dOwnVx = launch.dVx / f;
    at.dOwnVy = launch.dVy / f;
    if (shotRec.bAccelOn) {
        at.bAccelOn = 1;
        at.dAccel = (shotRec.nAccel + mv.nClone * shotRec.nAccelCopy) * 0.1 / f;
        SplitAccel(mv.dImpulseX, mv.dImpulseY, launch.dVx, launch.dVy);
    } else {
        at.bAccelOn = 0;
        at.dAccel = 0;
        mv.dImpulseX = mv.dImpulseY = 0;
    }
    mv.dVx = mv.dVy = 0;
    mv.bAutoScrollSync = shotRec.bAutoScrollSync;

    const int32_t steps = World().Stage().StepsPerFrame;
    if (shotRec.bLifeOn) {
        at.nLifeSteps = ClampToInt(static_cast<int64_t>(launch.nLife) * steps * 6);
    }
    if (shotRec.bRangeOn) {
        const double v = std::max(0.0, launch.nRange * 16.0 - mv.nHitW);
        const double s = std::fabs(launch.dSpeed) / f;
        if (v > 0 && s > 0) {
            at.nRangeSteps = TruncToInt(v / s);
        } else {
            at.nRangeSteps = steps;
            if (TruncToInt(f * s) > mv.nHitW) at.nRangeSteps = TruncToInt(mv.nHitW / s);
        }
        if (at.nRangeSteps < steps) {
            // Covered within one frame: the speed is cut to cover exactly the range in one.
            const double sum = std::fabs(launch.dVx) + std::fabs(launch.dVy);
            at.dOwnVx = sum != 0 ? (v / f) * launch.dVx / sum : 0;
            at.dOwnVy = sum != 0 ? (v / f) * launch.dVy / sum : 0;
            at.nRangeSteps = steps;
        }
    }
    at.nStepCount = at.nFrame = at.nSwitchStep = at.nEndStep = at.bTrajDone = 0;

    // Only the aiming and homing trajectories that follow the record's target keep it.
    cCharaBase* target = nullptr;
    if (owner && (slash || shotRec.nTrajectory == TRAJ_AIM_TARGET ||
                  shotRec.nTrajectory == TRAJ_HOME_TARGET)) {
        target = owner->Target(shotRec.nAttackSlot);
    }
    SetTarget(target);
    SetOwner(owner);
    at.bDead = 0;
    at.bNotifyOwner = shotRec.bHitReport;
    at.nFlowFilter = static_cast<int8_t>(shotRec.nHitReportFlow);
}

void cAttack::SplitAccel(double& outX, double& outY, double vx, double vy) const {
    SplitAccel(outX, outY, vx, vy, World().Stage());
}

void cAttack::SplitAccel(double& outX, double& outY, double vx, double vy,
                         const cStageData& stage) const {
    // Per second to per step, as PerSecToPerStep turns it.
    const double f = stage.StepsPerFrameReal;
    const double a = at.dAccel / f / 60;
    if (vx == 0 && vy == 0) {
        outX = outY = 0;
    } else if (vx == 0) {
        outX = 0;
        outY = vy < 0 ? -a : a;
    } else if (vy == 0) {
        outX = vx < 0 ? -a : a;
        outY = 0;
    } else {
        const double n = std::sqrt(vx * vx + vy * vy);
        outX = vx / n * at.dAccel / f / 60;
        outY = vy / n * at.dAccel / f / 60;
    }
}

int cAttack::Update() {
    AttackPass pass(World());
    return Update(pass);
}

int cAttack::Update(AttackPass& pass) {
    if (!at.bShot) return SwordStep();
    // The carry of the auto-scroll.
    double carryX = 0, carryY = 0;
    if (!SysAutoScrollCarry() && mv.bAutoScrollSync) {
        carryX = pass.axisX.ScrollShare();
        carryY = pass.axisY.ScrollShare();
    }
    mv.dVx = carryX;
    if (mv.bNoGravity) mv.dVy = carryY;

    if (TrajectoryWorks(shotRec.nTrajectory, at.bTrajDone != 0)) RunTrajectory(*this, pass);

    if (at.bAccelOn) {
        at.dOwnVx += mv.dImpulseX;
        if (mv.bNoGravity)
            at.dOwnVy += mv.dImpulseY;
        else
            mv.dVy += mv.dImpulseY;
    }
    mv.dVx += at.dOwnVx;
    if (mv.bNoGravity) mv.dVy += at.dOwnVy;

    if (shotRec.bLifeOn) {
        if (at.nLifeSteps <= 0) return 1;
        --at.nLifeSteps;
    }
    if (mv.dVx != 0) mv.nFacing = mv.dVx > 0 ? 1 : 0;
    if (shotRec.bRangeOn) {
        if (at.nRangeSteps > 0) {
            --at.nRangeSteps;
            return 0;
        }
        if (!shotRec.bStopAtRange) return 1;
        // Stopped for good: only the carry moves it on.
        at.dOwnVx = at.dOwnVy = 0;
        shotRec.nTrajectory = TRAJ_STRAIGHT;
        mv.dVx = carryX;
        mv.dVy = carryY;
    }
    return 0;
}

void cAttack::MoveX() {
    MoveX(AttackPass(World()));
}

void cAttack::MoveY() {
    MoveY(AttackPass(World()));
}

void cAttack::MoveX(const AttackPass& pass) {
    // The step's acceleration goes in once more here, as it always did.
    if (mv.dImpulseX != 0) mv.dVx += mv.dImpulseX;
    if (mv.dVx == 0) return;
    const double max = pass.stage.MaxSpeedPerStep;
    mv.dVx = std::clamp(mv.dVx, -max, max);
    mv.dX += mv.dVx;
    ClampX(pass.axisX);
}

void cAttack::MoveY(const AttackPass& pass) {
    if (mv.dImpulseY != 0) mv.dVy += mv.dImpulseY;
    if (mv.dVy == 0) return;
    const double max = pass.stage.MaxSpeedPerStep;
    if (mv.dVy > max)
        mv.dVy = max;
    else if (mv.dVy < -max)
        mv.dVy = -max;
    mv.dY += mv.dVy;
    // The move's map clamp; clamping once more, as the move always did, changes nothing.
    ClampYToMap(pass.axisY);
}

void cAttack::ClampYToMap(const cScrollAxis& axis) {
    const int32_t h = mv.nHitH;
    const bool pushBack = h < axis.nMargin * 32;
    if (mv.dY < 0) {
        if (pushBack) mv.dY = 0;
    } else if (mv.dY + h - 1 >= axis.nMapDots) {
        if (pushBack) mv.dY = axis.nMapDots - h;
    }
    SetEdgesY();
}

void cAttack::UpdateHitBoxX() {
    box.left = TruncToInt(mv.dX) + at.nBoxInsetX;
    box.right = box.left + at.nBoxW - 1;
}

void cAttack::UpdateHitBoxY() {
    box.top = TruncToInt(mv.dY) + at.nBoxInsetY;
    box.bottom = box.top + at.nBoxH - 1;
}

void cAttack::SetEdgesX() {
    mv.dRight = mv.nHitW + mv.dX - 1.0;
    const int32_t left = TruncToInt(mv.dX);
    box.left = left + at.nBoxInsetX;  // as UpdateHitBoxX
    box.right = box.left + at.nBoxW - 1;
    mv.nLeftCol = left >> 5;
    mv.nRightCol = TruncToInt(mv.dRight) >> 5;
}

void cAttack::SetEdgesY() {
    mv.dBottom = mv.nHitH + mv.dY - 1.0;
    const int32_t top = TruncToInt(mv.dY);
    box.top = top + at.nBoxInsetY;  // as UpdateHitBoxY
    box.bottom = box.top + at.nBoxH - 1;
    mv.nTopRow = top >> 5;
    mv.nBottomRow = TruncToInt(mv.dBottom) >> 5;
}

int cAttack::ClampX() {
    return ClampX(World().AxisX());
}

int cAttack::ClampX(const cScrollAxis& axis) {
    const int32_t w = mv.nHitW;
    const bool pushBack = w < axis.nMargin * 32;
    int result = CLAMP_INSIDE;
    if (mv.dX < 0) {
        if (pushBack) {
            mv.dX = 0;
            result = CLAMP_MAP_EDGE;
        }
    } else if (mv.dX + w - 1 >= axis.nMapDots && pushBack) {
        mv.dX = axis.nMapDots - w;
        result = CLAMP_MAP_EDGE;
    }
    SetEdgesX();
    return result;
}

void cAttack::ResetHitBoxes(int scale) {
    at.nBoxInsetX = scale * at.nBaseBoxInsetX;
    at.nBoxInsetY = scale * at.nBaseBoxInsetY;
    at.nBoxW = scale * at.nBaseBoxW;
    at.nBoxH = scale * at.nBaseBoxH;
    ClampX();
    ClampY(CLAMP_MAP);
}

void cAttack::AdjustForResize(int scaleNew, int scaleOld, int /*flag*/) {
    if (scaleNew == scaleOld) return;
    // The vertical centre stays.
    mv.dY -= (scaleNew - scaleOld) * (mv.nBaseHitH / 2);
    ClampY(CLAMP_MAP);
}

bool cAttack::HitsBlock() const {
    return HitsBlock(AttackPass(World()));
}

namespace {

// Whether an attack wider than a block touches a solid one: a grid of points 32 dots apart
// over the hit box, its far edges included, so no block between two corners is missed.
// Neighbouring points mostly share a cell: its hit is asked once. Out of line, so that the
// common narrow test stays small.
[[gnu::noinline]] bool GridHitsBlock(const AttackCellView& cells, const MoverState& mv) {
    int lastIndex = -1;
    auto solidAt = [&](int column, int row) {
        const int index = cells.Index(cells.ClampColumn(column), cells.ClampRow(row));
        if (index == lastIndex || index < 0) return false;
        lastIndex = index;
        return cells.Solid(index, mv.nSide);
    };
    const int32_t w = mv.nHitW, h = mv.nHitH;
    for (int32_t dy = 0;; dy += 32) {
        const int32_t row = dy < h - 1 ? dy : h - 1;
        for (int32_t dx = 0;; dx += 32) {
            const int32_t col = dx < w - 1 ? dx : w - 1;
            if (solidAt(TruncToInt(mv.dX + col) >> 5, TruncToInt(mv.dY + row) >> 5)) return true;
            if (col == w - 1) break;
        }
        if (row == h - 1 || h <= 0) break;
    }
    return false;
}

}  // namespace

bool cAttack::HitsBlock(const AttackPass& pass) const {
    if (shotRec.bPassBlocks == 1) return false;
    const AttackCellView& cells = pass.cells;
    if (cells.Empty()) return false;
    if (mv.nHitW > 32) return GridHitsBlock(cells, mv);
    // The corner cells: a narrow attack has them in one or two columns and one or two rows.
    // A corner past the map reads the nearest edge cell.
    return cells.AnySolid(cells.ClampColumn(mv.nLeftCol), cells.ClampColumn(mv.nRightCol),
                          cells.ClampRow(mv.nTopRow), cells.ClampRow(mv.nBottomRow), mv.nSide);
}

// Every call of the step that this file defines is made in place: thousands of shots take
// it every step.
[[gnu::flatten]] bool StepAttack(AttackPass& pass, cAttack& attack, bool firstSubStep) {
    if (attack.Update(pass) == 1) {
        EraseAttack(attack);
        return true;
    }
    attack.ApplyGravity(pass.stage.GravityPerStep);
    attack.MoveY(pass);
    attack.MoveX(pass);
    if (firstSubStep) {
        const auto& rules = pass.stage.screenOut;
        const cEdScreenOut& rule = attack.mv.nOperator == 0 ? rules[3] : rules[4];
        if (attack.IsOutOfArea(rule)) {
            EraseAttack(attack);
            return true;
        }
    }
    if (attack.HitsBlock(pass)) {
        EraseAttack(attack);
        return true;
    }
    return false;
}
