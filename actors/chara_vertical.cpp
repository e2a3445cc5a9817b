// The vertical part of a character's logic step: gravity, vertical knock-back, landing on a
// block and hitting one with the head, and the saved position that undoes a step.
#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "actors/flow_runner.h"
#include "data/stage/stage.h"
#include "data/system/behaviour_switches.h"

void cCharaBase::ClearHitFlags() {
    ch.bPushedLeft = ch.bPushedRight = ch.bPushedTop = ch.bPushedBottom = 0;
    ch.bPushedSide = 0;
}

void cCharaBase::ApplyGravityStep() {
    // No gravity while thrown upward by a knock-back, riding or held for this step.
    if (mv.bNoGravity || ch.bRiding || ch.bGravityHold || ch.dKnockY < 0) return;
    ApplyGravity(World().Stage().GravityPerStep);
}

int cCharaBase::IsStanding() const {
    if (ch.nFootCell >= 0 && World().CellHit(ch.nFootCell, mv.nSide) != 0) return 1;
    return ch.bRiding ? 1 : 0;
}

void cCharaBase::LandOnGround() {
    mv.dVy = 0;
    mv.dImpulseY = 0;
    ch.bPushedBottom = 1;
    ch.nNoGroundSteps = 0;
    ch.bFalling = 0;
    ch.bRiseDone = 0;
    ch.bJumping = 0;
    ch.bKnocked = 0;
    // The hero's jump step clears its own head-hit flag.
    if (mv.nOperator == 1) ch.bHeadHit = 0;
    // The bottom ends on the last dot row above the cell line it crossed.
    mv.dY -= (TruncToInt(mv.dBottom) & 31) + 1;
    BoundY();
    FlowRunner& flows = Flows();
    flows.FireTrigger(*this, TRIG_HIT_BLOCK);
    flows.FireTrigger(*this, TRIG_BLOCK_UP_DOWN);
    flows.FireTrigger(*this, TRIG_BLOCK_BELOW);
}

void cCharaBase::HitCeiling() {
    ch.bRiseDone = 1;
    ch.bJumping = 1;
    ch.bPushedTop = 1;
    ch.bHeadHit = 1;
    mv.dVy = 0;
    mv.dImpulseY = 0;
    if (!SysCeilingKeepsKnockY()) ch.dKnockY = 0;
    // The top starts on the next cell line.
    mv.dY += 32 - (TruncToInt(mv.dY) & 31);
    BoundY();
    FlowRunner& flows = Flows();
    flows.FireTrigger(*this, TRIG_HIT_BLOCK);
    flows.FireTrigger(*this, TRIG_BLOCK_UP_DOWN);
    flows.FireTrigger(*this, TRIG_BLOCK_ABOVE);
}

void cCharaBase::StopVertical(int setLanded) {
    ch.bRiding = 0;
    if (ch.dKnockY == 0) mv.dVy = 0;
    if (setLanded) ch.bLandedOnChara = 1;
}

void cCharaBase::SavePosition() {
    ch.dSavedX = mv.dX;
    ch.dSavedY = mv.dY;
    ch.dSavedRight = mv.dRight;
    ch.dSavedBottom = mv.dBottom;
}

void cCharaBase::RestorePosition() {
    mv.dX = ch.dSavedX;
    mv.dY = ch.dSavedY;
    mv.dRight = ch.dSavedRight;
    mv.dBottom = ch.dSavedBottom;
}

void cCharaBase::ApplyVerticalSpeed() {
    double& kv = ch.dKnockY;
    double& pv = ch.dPrevKnockY;
    if (kv != 0) {
        if (mv.bNoGravity) {
            mv.dVy += kv;
        } else if (kv > 0 && ((ch.nFootCell >= 0 && World().CellHit(ch.nFootCell, mv.nSide) != 0) ||
                              ch.bRiding)) {
            // A downward knock-back on firm ground ends at once.
            kv = 0;
        } else if (SysVerticalKnockFree() ||
                   pv - mv.dVy <= 1.0 / World().Stage().StepsPerFrameReal) {
            // The last step's knock-back share is replaced by this step's.
            mv.dVy = mv.dVy - pv + kv;
        }
    }
    pv = kv;
}
