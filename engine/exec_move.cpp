#include "engine/exec_move.h"

#include "actors/chara_base.h"
#include "data/system/behaviour_switches.h"
#include "engine/engine_ctx.h"
#include "engine/engine_host.h"

namespace {

// "方向で指定" and "目標座標で指定".
constexpr uint8_t kModeByDirection = 0;
constexpr uint8_t kModeToPoint = 1;

const cEdMove* MoveOf(const cCmdInst& cmd) {
    return cmd.pCmd && cmd.pCmd->move ? &*cmd.pCmd->move : nullptr;
}

void ClearScreenHold(cCharaBase& chara) {
    chara.ch.bHoldScrX = 0;
    chara.ch.bHoldScrY = 0;
}

// The first call of a straight move: its velocity for the whole run.
void AimStraightMove(cCharaBase& chara, cCmdInst& cmd, const cEdMove& m) {
    cmd.bFirstDone = 1;
    // A direction that gives no velocity leaves the character still, whatever an earlier run
    // of the command moved it by.
    cmd.dVelX = 0;
    cmd.dVelY = 0;
    cmd.nFacingReq = 0;
    chara.InitMoveAngle(cmd);
    if (m.nMoveMode == kModeByDirection) {
        if (cmd.nAngle == 0)
            chara.DirToVelocity(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, cmd.dSpeed, cmd.cDir,
                                StoredInputDir());
        else
            chara.AngleDirToVelocity(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, cmd.dSpeed, cmd.cDir,
                                     cmd.nAngle, StoredInputDir());
    } else if (m.nMoveMode == kModeToPoint) {
        chara.InitMoveOffset(cmd);
        chara.VelocityToPoint(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, cmd.dSpeed, cmd.nTargetX,
                              cmd.nTargetY, m, cmd.nRest);
    }
    if (!chara.mv.bNoGravity) cmd.dVelY = 0;
}

}  // namespace

int StoredInputDir() {
    const cFlowInst* flow = CurrentCtx().flow;
    return flow ? flow->nInputDir : 0;
}

void PlayCmdSound(const cCharaBase& chara, const cCmdInst& cmd, bool onScreenOnly) {
    if (!cmd.pCmd || cmd.pCmd->nSound == 0) return;
    EngineHost& host = GetEngineHost();
    if (onScreenOnly && cmd.pCmd->bSoundRestricted && !chara.mv.bOnScreen && host.Hero() != &chara)
        return;
    host.PlayUserSound(cmd.pCmd->nSound);
}

int ExecStraightMove(cCharaBase& chara, cCmdInst& cmd) {
    const cEdMove* m = MoveOf(cmd);
    if (!m) return 0;
    ClearScreenHold(chara);
    if (!cmd.bFirstDone) {
        AimStraightMove(chara, cmd, *m);
    } else {
        if (!chara.mv.bNoGravity) cmd.dVelY = 0;
        // A character that cannot turn reverses its move when something else turned it.
        const bool modeApplies = CompatFacingReverseBothModes() || m->nMoveMode == kModeByDirection;
        if (m->bReverseWithFacing && chara.HasFixedFacing() &&
            chara.mv.nFacing != cmd.nLastFacing && modeApplies) {
            cmd.dVelX = -cmd.dVelX;
            cmd.dVelY = -cmd.dVelY;
        }
    }
    if (!CompatMoveAxisLocksIgnored()) {
        if (m->bHoldX) cmd.dVelX = 0;
        if (m->bHoldY) cmd.dVelY = 0;
    }
    chara.ApplyMoveStep(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, cmd, *m, 0);
    cmd.nLastFacing = chara.mv.nFacing;
    return 0;
}

int ExecGroundTurnMove(cCharaBase& chara, cCmdInst& cmd) {
    const cEdMove* m = MoveOf(cmd);
    if (!m || chara.mv.bNoGravity) return 0;
    ClearScreenHold(chara);
    if (chara.ch.dKnockX != 0 || chara.ch.dKnockY != 0) {
        // While knocked back the walker keeps its way and does not look for ledges.
        cmd.dVelX = chara.GetDirSign() * cmd.dSpeed;
        cmd.dVelY = 0;
        cmd.nFacingReq = 0;
    } else {
        chara.GroundTurnStep(cmd, *m);
    }
    chara.ApplyMoveStep(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, cmd, *m, 1);
    return 0;
}

int ExecCircleMove(cCharaBase& chara, cCmdInst& cmd) {
    const cEdMove* m = MoveOf(cmd);
    if (!m || cmd.nRadius == 0) return 0;
    ClearScreenHold(chara);
    if (!cmd.bFirstDone) {
        cmd.bFirstDone = 1;
        cmd.dPhase1 = cmd.nAngleFrom;
        cmd.dPhase2 = cmd.nAngleFrom;
    }
    bool clockwise = true;
    switch (cmd.cDir) {
        case 1:
            clockwise = false;
            break;
        case 2:
            clockwise = chara.mv.nFacing == 0;
            break;
        case 3:
            clockwise = chara.mv.nFacing != 0;
            break;
        default:
            break;
    }
    cmd.dVelX = 0;
    cmd.dVelY = 0;
    cmd.nFacingReq = 0;
    const double s = GetEngineHost().StepsPerFrame() * cmd.dSpeed;
    if (!m->bHoldX) cmd.dVelX = -(WaveOffsetX(cmd.nRadius, 1.0, cmd.dPhase1, s, 0) * cmd.dSpeed);
    if (chara.mv.bNoGravity && !m->bHoldY) {
        const double w = clockwise ? 270 : 90;
        cmd.dVelY = -(WaveOffsetX(cmd.nRadius, 1.0, cmd.dPhase2, s, w) * cmd.dSpeed);
    }
    chara.ApplyMoveStep(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, cmd, *m, 0);
    return 0;
}

int ExecAvoidEdgeMove(cCharaBase& chara, cCmdInst& cmd) {
    const cEdMove* m = MoveOf(cmd);
    if (!m) return 0;
    ClearScreenHold(chara);
    chara.AvoidEdgeVelocity(cmd, *m);
    if (!chara.mv.bNoGravity) cmd.dVelY = 0;
    chara.ApplyMoveStep(cmd.dVelX, cmd.dVelY, cmd.nFacingReq, cmd, *m, 0);
    ++cmd.nCount;
    return 0;
}

int ExecCancelMove(cCharaBase& chara, cCmdInst&) {
    chara.mv.dVx = 0;
    chara.mv.dVy = 0;
    chara.mv.dImpulseX = 0;
    chara.mv.dImpulseY = 0;
    chara.ch.dKnockX = 0;
    chara.ch.dKnockY = 0;
    ClearScreenHold(chara);
    // No gravity until the character's next preparation.
    chara.ch.bGravityHold = 1;
    return 0;
}

int ExecJump(cCharaBase& chara, cCmdInst& cmd) {
    ClearScreenHold(chara);
    chara.JumpStep(&cmd);
    ++cmd.nCount;
    return 0;
}
