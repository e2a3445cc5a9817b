// A placed character's per-step preparation, its wake-up rules and its jump step.
#include "actors/actor_world.h"
#include "actors/chara.h"
#include "actors/flow_runner.h"
#include "actors/scroll_axis.h"
#include "base/guarded_access.h"
#include "data/behaviour/flow.h"
#include "data/stage/stage.h"
#include "data/system/behaviour_switches.h"

namespace {
// "一度範囲かグループが真になると、以後無条件で成立": once awake, always in range.
constexpr uint8_t kAppearStaysAwake = 1;
}  // namespace

int cChara::TestActivationRange(std::vector<uint8_t>& groupFlags) {
    if (IsInView(pc.bSkipRangeX != 0, pc.bSkipRangeY != 0)) {
        pc.bInRange = 1;
        if (def.bGroupFlagOnActive) cVector::At(groupFlags, def.nGroupNumber) = 1;
        return 1;
    }
    pc.bInRange = 0;
    return 0;
}

int cChara::TestAppearance(const std::vector<uint8_t>& groupFlags) {
    const bool gravity = !mv.bNoGravity;
    const bool wake = pc.bInRange ||
                      (def.bGroupFlagOnActive && cVector::At(groupFlags, def.nGroupNumber)) ||
                      (gravity && ch.bJumping) || (gravity && pc.bWoken && ch.bFalling);
    if (!wake) return 0;
    pc.bWoken = 1;
    if (def.nAppearRule == kAppearStaysAwake) {
        pc.bSkipRangeX = 1;
        pc.bSkipRangeY = 1;
    }
    CalcScreenRect();
    return 1;
}

int cChara::PreUpdate(int dying) {
    // Carried along by the auto-scroll only when synchronised and the project carries no one.
    const bool carried = !SysAutoScrollCarry() && mv.bAutoScrollSync;
    mv.dVx = carried ? World().AxisX().ScrollShare() : 0.0;
    if (mv.bNoGravity) mv.dVy = carried ? World().AxisY().ScrollShare() : 0.0;

    ch.bGravityHold = 0;
    mv.bFrictionX = 1;
    mv.bFrictionY = 1;
    if (ch.nWaitTimer > 0) --ch.nWaitTimer;
    ch.nAnimeIndex = -1;
    ch.bHoldScrX = 0;
    ch.bHoldScrY = 0;

    // The flow pass starts the due command animations, runs the flows (only the death flows
    // while dying), removes deleted flows and frees ended groups; 1 when it stopped early.
    if (Flows().RunFlowPass(*this, dying)) return 1;

    // Every row of a set's motions is locked, so the stand patterns are forced.
    if (ch.nAnimeIndex >= 0) {
        anime.ChangePattern(ch.nAnimeIndex, 1);
    } else if (mv.dImpulseX == 0 && mv.dImpulseY == 0) {
        anime.ChangePattern(StillPattern(mv.bNoGravity), 1);
    }
    return ch.nHp <= 0 ? 1 : 0;
}

void cChara::TakeOff(cCmdInst& cmd, bool alwaysSound) {
    cmd.bJumped = 1;
    const cEdCommand* c = cmd.pCmd;
    if (c && c->nSound != 0 && (alwaysSound || !c->bSoundRestricted || mv.bOnScreen))
        World().PlayUserSound(c->nSound);
    mv.dVy = cmd.dSpeed;
    ch.bJumping = 1;
    ch.bRiseDone = 1;
    ch.bRiding = 0;
}

void cChara::JumpStep(cCmdInst* cmd) {
    if (!cmd) return;
    const bool canTakeOff = !ch.bFalling && !ch.bHeadHit && !ch.bKnocked && ch.nNoGroundSteps == 0;
    if (SysJumpAnytime()) {
        // Old projects: a jump whenever on firm ground, for as long as the command runs.
        if (canTakeOff) TakeOff(*cmd, true);
        return;
    }
    if (!cmd->bJumped) {
        if (canTakeOff) {
            TakeOff(*cmd, false);
        } else if (cmd->nCount >= 4 * World().Stage().StepsPerFrame) {
            // Four frames without firm ground: the jump is given up.
            cmd->bJumped = 1;
            ch.bHeadHit = 0;
            ch.bKnocked = 0;
            cmd->nRest = 0;
        }
        return;
    }
    if (IsStanding()) {
        ch.bHeadHit = 0;
        ch.bKnocked = 0;
        cmd->nRest = 0;
    }
}

ItemIconSpot cChara::ItemIcon() {
    ItemIconSpot spot;
    if (!item.bHasItem || !mv.bOnScreen || def.bTransparent || item.obj.def.bTransparent)
        return spot;
    ++pc.nIconCounter;
    if (pc.nIconCounter >= 96) pc.nIconCounter = 0;
    if (pc.nIconCounter >= 64) {
        // The carried item is held at size 1: its cell is one block whatever size the
        // definition would place it at.
        constexpr int32_t itemCell = 32;
        spot.bShow = true;
        spot.x = mv.nScrLeft + (mv.nCellW >> 1) - (itemCell >> 2);
        spot.y = mv.nScrTop - (itemCell >> 1);
    }
    return spot;
}
