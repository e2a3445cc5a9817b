// The hero's camera and bounds, its screen rectangle, its two movement steps and its per-step
// preparation.
#include <utility>

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "actors/scroll_axis.h"
#include "data/stage/stage.h"
#include "data/system/behaviour_switches.h"

namespace {

// Puts the hero's hit box in the middle of the view along one axis, within the scroll range.
// An auto-scrolling axis is never taken over by the hero, not even once it is held at the
// end of its range: the camera would jump back to the hero there.
void FollowOnAxis(cScrollAxis& axis, double pos, int32_t size, int32_t halfView) {
    if (axis.bAuto) return;
    axis.dPos = pos - (halfView - (size >> 1));
    if (axis.dPos < axis.nScrollMin) {
        axis.dPos = axis.nScrollMin;
    } else if (axis.nScrollMax <= axis.dPos + 2 * halfView) {
        axis.dPos = axis.nScrollMax - 2 * halfView;
    }
}

}  // namespace

int cHero::ScrollX() {
    FollowOnAxis(World().AxisX(), mv.dX, mv.nHitW, 320);
    return ClampX(mv.bNoGravity ? CLAMP_SCROLL : CLAMP_STAGE);
}

int cHero::ScrollY() {
    FollowOnAxis(World().AxisY(), mv.dY, mv.nHitH, 240);
    return ClampY(mv.bNoGravity ? CLAMP_SCROLL : CLAMP_STAGE);
}

void cHero::CalcScreenRect() {
    const cScrollAxis& ax = World().AxisX();
    const cScrollAxis& ay = World().AxisY();
    mv.nScrLeft = ax.IsAutoScrolling() ? TruncToInt(mv.dX) - TruncToInt(ax.dPos) - mv.nInsetX
                                       : TruncToInt(mv.dX - ax.dPos - mv.nInsetX);
    mv.nScrRight = mv.nScrLeft + mv.nCellW - 1;
    mv.nScrTop = ay.IsAutoScrolling() ? TruncToInt(mv.dY) - TruncToInt(ay.dPos) - mv.nInsetY
                                      : TruncToInt(mv.dY - ay.dPos - mv.nInsetY);
    mv.nScrBottom = mv.nScrTop + mv.nCellH - 1;
}

int cHero::StepX() {
    if (ch.dKnockX != 0) {
        mv.dVx = ch.dKnockX;
    } else if (mv.dImpulseX != 0) {
        ApplyFriction(mv.dImpulseX, mv.bFrictionX);
        mv.dVx += mv.dImpulseX;
    }
    const double max = World().Stage().MaxSpeedPerStep;
    if (mv.dVx > max)
        mv.dVx = max;
    else if (mv.dVx < -max)
        mv.dVx = -max;
    mv.dX += mv.dVx;
    BoundX();
    return 0;
}

int cHero::StepY() {
    ApplyVerticalSpeed();
    if (ch.dKnockY == 0 && mv.bNoGravity && mv.dImpulseY != 0) {
        ApplyFriction(mv.dImpulseY, mv.bFrictionY);
        mv.dVy += mv.dImpulseY;
    }
    const int r = MoveY(mv.bNoGravity ? CLAMP_SCROLL : CLAMP_MAP);
    BoundY();
    if (!mv.bNoGravity && (r == CLAMP_BELOW_STAGE || r == CLAMP_MAP_BOTTOM)) return CLAMP_FELL_OFF;
    return r;
}

int cHero::PreUpdate(int dying) {
    const bool floating = mv.bNoGravity != 0;
    ActorWorld& world = World();
    if (SysAutoScrollCarry()) {
        mv.dVx = floating ? world.AxisX().ScrollShare() : 0.0;
        if (floating) mv.dVy = world.AxisY().ScrollShare();
    } else {
        const bool carried = mv.bAutoScrollSync != 0;
        mv.dVx = carried ? world.AxisX().ScrollShare() : 0.0;
        if (floating) mv.dVy = carried ? world.AxisY().ScrollShare() : 0.0;
    }

    ch.bGravityHold = 0;
    hs.bJumpRan = 0;
    ch.nAnimeIndex = -1;
    ch.bHoldScrX = 0;
    ch.bHoldScrY = 0;
    hs.bDirLockReq = 0;
    hs.bButtonLockReq = 0;
    mv.bFrictionX = 1;
    mv.bFrictionY = 1;
    if (ch.nWaitTimer > 0 && --ch.nWaitTimer == 0) hs.bMoveChanged = 0;

    if (Flows().StepFlowPass(*this, dying)) return 1;

    // The flow changes of the items taken during the flows, before the flows they deleted go
    // and the groups they ended are released. Moved out first: they may queue more.
    if (!pendingItemCmds.empty()) {
        std::vector<cEdCommand> changes = std::move(pendingItemCmds);
        pendingItemCmds.clear();
        Flows().ApplyDeferredFlowChanges(*this, changes);
    }
    Flows().EndFlowPass(*this);

    if (ch.nAnimeIndex >= 0) {
        anime.ChangePattern(ch.nAnimeIndex, 1);
    } else if (mv.dImpulseX == 0 && mv.dImpulseY == 0) {
        anime.ChangePattern(StillPattern(floating), 1);
    }
    if (!hs.bJumpRan) {
        hs.nHoldCount = 0;
        hs.bJumpReady = 1;
        ch.bHeadHit = 0;
    }
    return ch.nHp <= 0 ? 1 : 0;
}
