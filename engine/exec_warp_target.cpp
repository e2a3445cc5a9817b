// "ワープ": by direction and distance, from a target, or to coordinates; taken back when the
// new place is outside the stage or blocked.
#include <cmath>

#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "actors/scroll_axis.h"
#include "data/behaviour/move_shot.h"
#include "data/system/behaviour_switches.h"
#include "engine/engine_host.h"
#include "engine/exec_move.h"
#include "engine/exec_warp_target.h"

namespace {

enum WarpCoords : uint8_t { COORDS_RELATIVE = 0, COORDS_ABSOLUTE = 1, COORDS_SCREEN = 2 };

void SetX(cCharaBase& c, double x) {
    c.mv.dX = x;
    c.BoundX();
}

void SetY(cCharaBase& c, double y) {
    c.mv.dY = y;
    c.BoundY();
}

// Moves by `d` in direction `dir` (diagonals by d / sqrt 2 on each axis), each axis kept in
// its range as soon as it changes.
void MoveByDir(cCharaBase& c, int dir, double d) {
    const double k = 1 / std::sqrt(2.0);
    const double dk = d * k;
    switch (dir) {
        case DIR_LEFT:
            SetX(c, c.mv.dX - d);
            break;
        case DIR_RIGHT:
            SetX(c, c.mv.dX + d);
            break;
        case DIR_UP:
            SetY(c, c.mv.dY - d);
            break;
        case DIR_DOWN:
            SetY(c, c.mv.dY + d);
            break;
        case DIR_UP_LEFT:
            SetX(c, c.mv.dX - dk);
            SetY(c, c.mv.dY - dk);
            break;
        case DIR_DOWN_LEFT:
            SetX(c, c.mv.dX - dk);
            SetY(c, c.mv.dY + dk);
            break;
        case DIR_UP_RIGHT:
            SetX(c, c.mv.dX + dk);
            SetY(c, c.mv.dY - dk);
            break;
        case DIR_DOWN_RIGHT:
            SetX(c, c.mv.dX + dk);
            SetY(c, c.mv.dY + dk);
            break;
        default:
            break;
    }
}

int AllowVertical(const cCharaBase& c) {
    return CompatWarpVerticalFlyingOnly() ? c.mv.bNoGravity : 1;
}

void WarpToPoint(cCharaBase& c, const cEdMove& m) {
    int32_t dx = m.nTargetXBlocks * 32 + m.nTargetXDots;
    int32_t dy = m.nTargetYBlocks * 32 + m.nTargetYDots;
    const bool flying = c.mv.bNoGravity != 0;
    EngineHost& host = GetEngineHost();
    const double scrollX = host.GetScrollAxis(0).dPos;
    const double scrollY = host.GetScrollAxis(1).dPos;
    switch (m.nCoordRef) {
        case COORDS_RELATIVE:
            if (c.mv.nFacing != 0) {
                if (m.bMirrorTargetX) dx = -dx;
                if (m.bMirrorTargetY) dy = -dy;
            }
            SetX(c, c.mv.dX + dx);
            SetY(c, c.mv.dY + dy);
            break;
        case COORDS_ABSOLUTE:
            if (CompatWarpCellPlacement() || !flying) {
                c.PlaceAtColumn(m.nTargetXBlocks);
                c.PlaceAtRow(m.nTargetYBlocks, 0);
                SetX(c, c.mv.dX + m.nTargetXDots);
                SetY(c, c.mv.dY + m.nTargetYDots);
            } else {
                // The character's centre on the centre of the block.
                const int marginX = World().AxisX().nMargin;
                const int marginY = World().AxisY().nMargin;
                SetX(c, (static_cast<double>(m.nTargetXBlocks) + marginX) * 32 + m.nTargetXDots -
                            c.mv.nHitW / 2 + 16.5);
                SetY(c, (static_cast<double>(m.nTargetYBlocks) + marginY) * 32 + m.nTargetYDots -
                            c.mv.nHitH / 2 + 16.5);
            }
            break;
        case COORDS_SCREEN:
            if (CompatWarpCellPlacement()) {
                SetX(c, dx + c.mv.nInsetX + scrollX);
                SetY(c, dy + c.mv.nInsetY + scrollY);
            } else {
                SetX(c, dx + scrollX - c.mv.nHitW / 2 + 16.5);
                SetY(c, flying ? dy + scrollY - c.mv.nHitH / 2 + 16.5
                               : dy + scrollY - (c.mv.nHitH - 32) + 16.5);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void WarpBody(cCharaBase& c, const cEdCommand& cmd, bool liveInput) {
    if (!cmd.move) return;
    const cEdMove& m = *cmd.move;
    c.ch.bHoldScrX = 0;
    c.ch.bHoldScrY = 0;
    const double x = c.mv.dX, y = c.mv.dY, right = c.mv.dRight, bottom = c.mv.dBottom;
    const double d = (static_cast<double>(m.nEndAngleCopy) * c.mv.nClone + m.nEndAngle) * 16;
    const int stored = liveInput ? 0 : StoredInputDir();

    if (m.nMoveMode == WARP_BY_DIRECTION) {
        MoveByDir(c, c.ResolveMoveDir(m.nDirection, liveInput, stored, 0, AllowVertical(c)), d);
    } else if (m.nMoveMode <= WARP_FROM_TARGET_LAST) {
        const cCharaBase* target = c.Target(m.nMoveMode - 1);
        if (!target) return;
        const int dir =
            target->ResolveMoveDir(m.nDirection, liveInput, stored, 0, AllowVertical(*target));
        SetX(c, target->mv.dX + (target->mv.nHitW - c.mv.nHitW) / 2.0);
        SetY(c, target->mv.dY + (target->mv.nHitH - c.mv.nHitH) / 2.0);
        MoveByDir(c, dir, d);
    } else if (m.nMoveMode == WARP_TO_POINT) {
        WarpToPoint(c, m);
    } else {
        return;
    }

    c.CalcScreenRect();
    if (!c.IsInStage(false) || GetEngineHost().IsPlaceBlocked(c)) {
        // Taken back exactly: no clamp may round the place it came from.
        c.mv.dX = x;
        c.mv.dY = y;
        c.BoundX();
        c.BoundY();
        c.mv.dX = x;
        c.mv.dY = y;
        c.mv.dRight = right;
        c.mv.dBottom = bottom;
        c.CalcScreenRect();
    } else if (!c.mv.bNoGravity) {
        c.mv.dVy = 0;
    }
    if (m.nMoveMode == WARP_TO_POINT && m.nCoordRef == COORDS_SCREEN) {
        // Drawn exactly where it was put in this frame, whatever the camera does.
        c.ch.bHoldScrX = 1;
        c.ch.bHoldScrY = 1;
        c.ch.nHoldScrX = c.mv.nScrLeft;
        c.ch.nHoldScrY = c.mv.nScrTop;
    }
}

int ExecWarp(cCharaBase& chara, cCmdInst& cmd) {
    if (cmd.pCmd) WarpBody(chara, *cmd.pCmd, false);
    return 0;
}

int ExecItemWarp(cCharaBase& taker, cEdCommand& cmd) {
    // An item's commands run outside any flow: the input direction is the live one.
    WarpBody(taker, cmd, true);
    return 0;
}
