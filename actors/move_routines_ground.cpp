// The move routines that look at the stage around the character: turning round at a wall or a
// ledge, homing in on a target, and coming back onto the screen from beyond its edge.
#include <cmath>

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "actors/scroll_axis.h"
#include "data/behaviour/move_shot.h"
#include "data/system/behaviour_switches.h"

void cCharaBase::GroundTurnStep(cCmdInst& cmd, const cEdMove& /*m*/) {
    const bool right = mv.nFacing != 0;
    cmd.dVelY = 0;
    cmd.nFacingReq = 0;
    cmd.dVelX = cmd.dSpeed * (right ? 1 : -1);

    if (ch.bWallBump) {
        cmd.nFacingReq = right ? 1 : 2;
        const double old = cmd.dVelX;
        cmd.dVelX = -old;
        // A block character that bumped us may move on: follow its movement since the bump.
        if (const cCharaBase* bumped =
                ch.nBumpedId >= 0 ? FindCharaByObjId(ch.nBumpedId) : nullptr) {
            const double d = bumped->mv.dX - ch.dBumpedX;
            cmd.dVelX = ((right && d < 0) || (!right && d > 0)) ? -old + 2 * d : -old + d;
        }
        ch.bWallBump = 0;
        return;
    }

    // The cells one row below the feet; the world keeps the row and columns inside the map,
    // so a character at the map edge probes the edge cells rather than another row's.
    const int row = TruncToInt(mv.dBottom + 1.1) / 32;
    const int left = World().CellIndex(mv.nLeftCol, row);
    const int rightCell = World().CellIndex(mv.nRightCol, row);
    if (left < 0 || rightCell < 0) return;
    const bool leftSolid = World().CellHit(left, mv.nSide) != 0;
    const bool rightSolid = World().CellHit(rightCell, mv.nSide) != 0;
    if (leftSolid == rightSolid) return;
    bool turnLeft = leftSolid;
    // A walker with a negative speed backs along: its ledge is on the other side.
    if (!CompatGroundTurn() && cmd.dSpeed < 0) turnLeft = !turnLeft;
    cmd.nFacingReq = turnLeft ? 1 : 2;
}

void cCharaBase::HomingVelocity(cCmdInst& cmd, const cEdMove& m, cCharaBase& target, double tx,
                                double ty) {
    const int carried = mv.bAutoScrollSync;
    if (!m.bHoldX && !m.bHoldY) {
        StepToward(cmd, &target, tx, ty, carried, 0);
    } else if (m.bHoldY && !m.bHoldX) {
        StepTowardX(cmd, &target, tx, carried, 0);
    } else if (m.bHoldX && !m.bHoldY) {
        StepTowardY(cmd, &target, ty, carried, 0);
    } else {
        cmd.dVelX = 0;
        cmd.dVelY = 0;
        cmd.nFacingReq = 0;
    }
}

namespace {

struct EdgeDirs {
    bool left = false, right = false, up = false, down = false;
};

EdgeDirs EdgeDirsOf(int code) {
    EdgeDirs d;
    d.left = code == DIR_LEFT || code == DIR_UP_LEFT || code == DIR_DOWN_LEFT;
    d.right = code == DIR_RIGHT || code == DIR_UP_RIGHT || code == DIR_DOWN_RIGHT;
    d.up = code == DIR_UP || code == DIR_UP_LEFT || code == DIR_UP_RIGHT;
    d.down = code == DIR_DOWN || code == DIR_DOWN_LEFT || code == DIR_DOWN_RIGHT;
    return d;
}

// One axis: toward the far screen edge (`towardLow`: left or up) when the character lies
// beyond the other edge. `low` and `high` are the character's screen edges on this axis.
double EdgeAxisVelocity(const cScrollAxis& axis, bool towardLow, bool towardHigh, int32_t low,
                        int32_t high, double speed) {
    const int32_t farEdge = axis.nView - 32;  // 608 across, 448 down
    if (!axis.IsAutoScrolling()) {
        if (towardLow && low > farEdge) return -speed;
        if (towardHigh && high < 32) return speed;
        return 0;
    }
    const double c = axis.dAutoSpeed;
    const double widen = std::fabs(c + 1);
    const double end = static_cast<double>(axis.nMapDots) - axis.nView;
    if (towardLow && low > farEdge - widen && axis.dPos > 0 && axis.dPos + c <= end)
        return c - speed;
    if (towardHigh && high < widen + 32 && axis.dPos + c > 0 && axis.dPos < end) return c + speed;
    return 0;
}

}  // namespace

void cCharaBase::AvoidEdgeVelocity(cCmdInst& cmd, const cEdMove& m) const {
    const EdgeDirs d = EdgeDirsOf(ResolveDirCode(m.nDirection, mv.nFacing));
    cmd.dVelX =
        EdgeAxisVelocity(World().AxisX(), d.left, d.right, mv.nScrLeft, mv.nScrRight, cmd.dSpeed);
    cmd.dVelY =
        EdgeAxisVelocity(World().AxisY(), d.up, d.down, mv.nScrTop, mv.nScrBottom, cmd.dSpeed);
}
