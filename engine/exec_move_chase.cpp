// The moves that go after a character in a target slot ("突撃移動", "誘導移動") and the turn
// toward one ("向き変更").
#include <cmath>

#include "actors/actor_math.h"
#include "actors/chara_base.h"
#include "actors/move_routines.h"
#include "data/system/behaviour_switches.h"
#include "engine/engine_host.h"
#include "engine/exec_move.h"
#include "engine/flow_step.h"

namespace {

const cEdMove* MoveOf(const cCmdInst& cmd) {
    return cmd.pCmd && cmd.pCmd->move ? &*cmd.pCmd->move : nullptr;
}

// The slot's character when it can be chased: there and not dying.
cCharaBase* LiveTarget(const cCharaBase& chara, int slot) {
    cCharaBase* target = chara.Target(slot);
    return target && !target->ch.bDying ? target : nullptr;
}

// The target's sprite centre on the screen plus the command's offsets.
void AimPoint(const cCharaBase& target, const cCmdInst& cmd, double& x, double& y) {
    x = target.CentreScreenX();
    y = target.CentreScreenY();
    target.CalcCentrePoint(x, y, cmd);
}

// The charge's direction turned by its angle, at its speed.
void TurnByAngle(cCharaBase& chara, cCmdInst& cmd) {
    const bool flying = chara.mv.bNoGravity != 0;
    if (!CompatTurnAngleLegacy()) {
        const int32_t heading = TruncToInt(std::atan2(cmd.dVelY, cmd.dVelX) / kMoveRadPerDegree);
        const double a = (heading + 180.0 + cmd.nAngle) * kMoveRadPerDegree;
        cmd.dVelX = -(std::cos(a) * cmd.dSpeed);
        if (flying) cmd.dVelY = -(std::sin(a) * cmd.dSpeed);
    } else {
        const int32_t heading = TruncToInt(std::atan2(cmd.dVelX, cmd.dVelY) / kMoveRadPerDegree);
        const double a = (heading + 90.0 + cmd.nAngle) * kMoveRadPerDegree;
        cmd.dVelX = std::cos(a) * cmd.dSpeed;
        if (flying) cmd.dVelY = -(std::sin(a) * cmd.dSpeed);
    }
}

void AimCharge(cCharaBase& chara, cCmdInst& cmd, const cEdMove& m) {
    cmd.bFirstDone = 1;
    chara.InitMoveAngle(cmd);
    chara.InitMoveOffset(cmd);
    cmd.dVelX = 0;
    cmd.dVelY = 0;
    cmd.nFacingReq = 0;
    // An empty slot or a dying target leaves the charge still for its whole run.
    cCharaBase* target = LiveTarget(chara, m.nTargetSlot);
    if (!target) return;
    double tx = 0, ty = 0;
    AimPoint(*target, cmd, tx, ty);
    const int carried = chara.mv.bAutoScrollSync;
    if (chara.mv.bNoGravity) {
        chara.StepToward(cmd, target, tx, ty, carried, 0);
    } else if (m.bHoldX) {
        cmd.dVelX = 0;
    } else {
        chara.CalcStepX(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, target, chara.CentreScreenX(), tx,
                        cmd.dSpeed, carried, 0);
    }
    if (cmd.nAngle != 0) TurnByAngle(chara, cmd);
}

// Aims a homing move at (x, y): both axes in flight, across only on the ground.
void AimHoming(cCharaBase& chara, cCmdInst& cmd, const cEdMove& m, cCharaBase& target, double x,
               double y) {
    if (chara.mv.bNoGravity) {
        chara.HomingVelocity(cmd, m, target, x, y);
    } else {
        chara.StepTowardX(cmd, &target, x, chara.mv.bAutoScrollSync, 0);
        cmd.dVelY = 0;
    }
}

}  // namespace

int ExecChargeMove(cCharaBase& chara, cCmdInst& cmd) {
    const cEdMove* m = MoveOf(cmd);
    if (!m) return 0;
    chara.ch.bHoldScrX = 0;
    chara.ch.bHoldScrY = 0;
    if (!cmd.bFirstDone)
        AimCharge(chara, cmd, *m);
    else if (!chara.mv.bNoGravity)
        cmd.dVelY = 0;
    chara.ApplyMoveStep(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, cmd, *m, 0);
    return 0;
}

int ExecHomingMove(cCharaBase& chara, cCmdInst& cmd) {
    const cEdMove* m = MoveOf(cmd);
    if (!m) return 0;
    cCharaBase* target = LiveTarget(chara, m->nTargetSlot);
    if (!target) return 0;
    if (!cmd.bFirstDone) {
        cmd.bFirstDone = 1;
        chara.InitMoveOffset(cmd);
    }
    if (!chara.mv.bNoGravity && m->bHoldX) return 0;
    chara.ch.bHoldScrX = 0;
    chara.ch.bHoldScrY = 0;
    double x = 0, y = 0;
    AimPoint(*target, cmd, x, y);
    const int32_t delay = cmd.nRadius;
    if (delay > 0) {
        // Re-aim every `delay` steps at where the target was `delay` steps before.
        const cHomingPoint now{TruncToInt(x), TruncToInt(y)};
        if (cmd.nCount == 0) {
            // The queue holds one point: the command asks the bound for it the first time.
            if (cmd.lstHoming.capacity() == 0 &&
                !AskCmdRoom(chara, cmd, static_cast<int64_t>(sizeof(cHomingPoint))))
                return 0;
            cmd.lstHoming.assign(1, now);
            AimHoming(chara, cmd, *m, *target, now.x, now.y);
        } else if (cmd.nCount % delay == 0 && !cmd.lstHoming.empty()) {
            const cHomingPoint oldest = cmd.lstHoming.front();
            AimHoming(chara, cmd, *m, *target, oldest.x, oldest.y);
            cmd.lstHoming.front() = now;
        }
    } else {
        AimHoming(chara, cmd, *m, *target, x, y);
    }
    chara.ApplyMoveStep(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, cmd, *m, 0);
    if (cmd.nCount < INT32_MAX) ++cmd.nCount;
    return 0;
}

namespace {

enum TurnChoice : int32_t {
    TURN_LEFT = 0,
    TURN_RIGHT = 1,
    TURN_TARGET_FIRST = 2,  // 2, 4, 6, 8 toward targets 1..4; 3, 5, 7, 9 away
    TURN_TARGET_LAST = 9,
    TURN_LAST_WALL = 10,
    TURN_AWAY_FROM_LAST_WALL = 11,
};

}  // namespace

int ExecTurn(cCharaBase& chara, cCmdInst& cmd) {
    if (!chara.HasFixedFacing() || !cmd.pCmd) return 0;
    if (cmd.nCount == 0) {
        PlayCmdSound(chara, cmd, false);
        const int32_t choice = cmd.pCmd->Param(0);
        if (choice == TURN_LEFT) {
            chara.mv.nFacing = 0;
        } else if (choice == TURN_RIGHT) {
            chara.mv.nFacing = 1;
        } else if (choice >= TURN_TARGET_FIRST && choice <= TURN_TARGET_LAST) {
            const cCharaBase* target = chara.Target((choice - TURN_TARGET_FIRST) / 2);
            if (!target) return 0;
            const double theirs = target->mv.dX + (target->mv.nHitW >> 1);
            const double ours = chara.mv.dX + (chara.mv.nHitW >> 1);
            int facing = theirs > ours ? 1 : 0;
            if ((choice - TURN_TARGET_FIRST) % 2 == 1) facing = 1 - facing;
            chara.mv.nFacing = facing;
        } else if (choice == TURN_LAST_WALL || choice == TURN_AWAY_FROM_LAST_WALL) {
            const int32_t side = chara.ch.nLastWallSide;
            if (side == 0 || side == 1)
                chara.mv.nFacing = choice == TURN_LAST_WALL ? side : 1 - side;
        }
    }
    ++cmd.nCount;
    if (cmd.nCount >= 6 * GetEngineHost().StepsPerFrame()) cmd.nCount = 0;
    return 0;
}
