#include "actors/mover.h"

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/scroll_axis.h"
#include "actors/world_axes.h"
#include "data/stage/stage.h"

namespace {

struct MoveTypeRow {
    int32_t noGravity;
    uint8_t blockMode;
};
// "飛行": OFF; ON passing blocks; ON stopped by blocks; ON destroyed by blocks.
constexpr MoveTypeRow kMoveTypes[] = {
    {0, BLOCK_STOP}, {1, BLOCK_PASS}, {1, BLOCK_STOP}, {1, BLOCK_DESTROY}};

}  // namespace

void cMover::Init(const MoverInit& in) {
    mv.nObjId = in.id;
    mv.nOperator = in.op;
    mv.nPlayer = in.player;
    mv.nSide = in.side;
    mv.nValue1 = in.value;
    mv.nInsetX = mv.nBaseInsetX = in.insetX;
    mv.nInsetY = mv.nBaseInsetY = in.insetY;
    mv.nHitW = mv.nBaseHitW = in.hitW;
    mv.nHitH = mv.nBaseHitH = in.hitH;
    mv.nCellW = mv.nBaseCellW = in.cellW;
    mv.nCellH = mv.nBaseCellH = in.cellH;
    mv.nFacing = in.facing != 0 ? 1 : 0;
    mv.nClone = in.clone;
    if (in.animeSet >= 0) anime.SetPattern(in.pattern, 1);
    mv.dVx = mv.dVy = 0;
    mv.dImpulseX = mv.dImpulseY = 0;
    mv.bActive = 0;
    mv.bOnScreen = 0;
    mv.bPassedOnce = 0;
    SetMoveType(in.moveType);
}

void cMover::SetMoveType(int moveType) {
    if (moveType < 0 || moveType > 3) return;
    mv.bNoGravity = kMoveTypes[moveType].noGravity;
    mv.nBlockMode = kMoveTypes[moveType].blockMode;
}

void cMover::CopyBase(const cMover& other) {
    mv = other.mv;
    anime = other.anime;
}

void cMover::SetScale(int scaleNew, int scaleOld, int flag) {
    if (scaleNew == scaleOld) return;
    mv.nHitW = scaleNew * mv.nBaseHitW;
    mv.nHitH = scaleNew * mv.nBaseHitH;
    mv.nInsetX = scaleNew * mv.nBaseInsetX;
    mv.nInsetY = scaleNew * mv.nBaseInsetY;
    mv.nCellW = scaleNew * mv.nBaseCellW;
    mv.nCellH = scaleNew * mv.nBaseCellH;
    // The horizontal centre stays where it was.
    mv.dX -= (scaleNew - scaleOld) * (mv.nBaseHitW >> 1);
    ClampX(CLAMP_MAP);
    AdjustForResize(scaleNew, scaleOld, flag);
    ResetHitBoxes(scaleNew);
}

void cMover::FinishClampX() {
    mv.dRight = mv.nHitW + mv.dX - 1.0;
    UpdateHitBoxX();
    mv.nLeftCol = TruncToInt(mv.dX) >> 5;
    mv.nRightCol = TruncToInt(mv.dRight) >> 5;
}

void cMover::FinishClampY() {
    mv.dBottom = mv.nHitH + mv.dY - 1.0;
    UpdateHitBoxY();
    mv.nTopRow = TruncToInt(mv.dY) >> 5;
    mv.nBottomRow = TruncToInt(mv.dBottom) >> 5;
}

int cMover::ClampX(int mode) {
    const cScrollAxis& axis = InstalledAxisX();
    const int32_t w = mv.nHitW;
    const double r = mv.dX + w - 1;
    int result = CLAMP_INSIDE;
    switch (mode) {
        case CLAMP_SCROLL:
            if (mv.dX < axis.nScrollMin)
                mv.dX = axis.nScrollMin;
            else if (r >= axis.nScrollMax)
                mv.dX = axis.nScrollMax - w;
            break;
        case CLAMP_STAGE:
            if (mv.dX < axis.nStageStart)
                mv.dX = axis.nStageStart;
            else if (r >= axis.nStageEnd)
                mv.dX = axis.nStageEnd - w;
            else if (mv.dX < axis.nScrollMin || r >= axis.nScrollMax)
                result = CLAMP_OUT_OF_SCROLL;
            break;
        case CLAMP_MAP:
            if (mv.dX < 0) {
                mv.dX = 0;
                result = CLAMP_MAP_EDGE;
            } else if (r >= axis.nMapDots) {
                mv.dX = axis.nMapDots - w;
                result = CLAMP_MAP_EDGE;
            } else if (mv.dX < axis.nStageStart || r >= axis.nStageEnd) {
                result = CLAMP_OUT_OF_STAGE;
            } else if (mv.dX < axis.nScrollMin || r >= axis.nScrollMax) {
                result = CLAMP_OUT_OF_SCROLL;
            }
            break;
        default:
            break;
    }
    FinishClampX();
    return result;
}

int cMover::ClampY(int mode) {
    const cScrollAxis& axis = InstalledAxisY();
    const int32_t h = mv.nHitH;
    const double b = mv.dY + h - 1;
    int result = CLAMP_INSIDE;
    switch (mode) {
        case CLAMP_SCROLL:
            if (mv.dY < axis.nScrollMin)
                mv.dY = axis.nScrollMin;
            else if (b >= axis.nScrollMax)
                mv.dY = axis.nScrollMax - h;
            break;
        case CLAMP_STAGE:
            if (mv.dY < axis.nStageStart)
                mv.dY = axis.nStageStart;
            else if (b >= axis.nStageEnd)
                mv.dY = axis.nStageEnd - h;
            else if (mv.dY < axis.nScrollMin)
                result = CLAMP_OUT_OF_SCROLL;
            else if (b >= axis.nScrollMax)
                result = CLAMP_BELOW_SCROLL;
            break;
        case CLAMP_MAP: {
            // Only objects shorter than the margin are pushed back at the map's top and
            // bottom; a taller one stays where it is.
            const bool pushBack = h < axis.nMargin * 32;
            if (mv.dY < 0) {
                if (pushBack) {
                    mv.dY = 0;
                    result = CLAMP_MAP_EDGE;
                }
            } else if (b >= axis.nMapDots) {
                if (pushBack) {
                    mv.dY = axis.nMapDots - h;
                    result = CLAMP_MAP_BOTTOM;
                }
            } else if (mv.dY < axis.nStageStart) {
                result = CLAMP_OUT_OF_STAGE;
            } else if (b >= axis.nStageEnd) {
                result = CLAMP_BELOW_STAGE;
            } else if (mv.dY < axis.nScrollMin) {
                result = CLAMP_OUT_OF_SCROLL;
            } else if (b >= axis.nScrollMax) {
                result = CLAMP_BELOW_SCROLL;
            }
            break;
        }
        default:
            break;
    }
    FinishClampY();
    return result;
}

int cMover::MoveX(int mode) {
    const double max = World().Stage().MaxSpeedPerStep;
    if (mv.dVx > max)
        mv.dVx = max;
    else if (mv.dVx < -max)
        mv.dVx = -max;
    mv.dX += mv.dVx;
    const int result = ClampX(mode);
    return result >= CLAMP_OUT_OF_SCROLL && result <= CLAMP_MAP_EDGE ? result : CLAMP_INSIDE;
}

int cMover::MoveY(int mode) {
    const double max = World().Stage().MaxSpeedPerStep;
    if (mv.dVy > max)
        mv.dVy = max;
    else if (mv.dVy < -max)
        mv.dVy = -max;
    mv.dY += mv.dVy;
    // Every vertical code passes, the bottom ones included: the character steps turn a fall
    // below the stage into their "fell off" result.
    const int result = ClampY(mode);
    return result >= CLAMP_OUT_OF_SCROLL && result <= CLAMP_MAP_BOTTOM ? result : CLAMP_INSIDE;
}

void cMover::ApplyFriction(double& speed, int enabled) const {
    if (!enabled || speed == 0) return;
    if (speed > 0) {
        speed -= mv.dFriction;
        if (speed < 0) speed = 0;
    } else {
        speed += mv.dFriction;
        if (speed > 0) speed = 0;
    }
}

void cMover::CalcScreenRect() {
    const cScrollAxis& ax = InstalledAxisX();
    const cScrollAxis& ay = InstalledAxisY();
    if (!mv.bNoGravity) {
        mv.nScrLeft = TruncToInt(mv.dX - mv.nInsetX - TruncToInt(ax.dPos));
    } else if (ax.IsAutoScrolling()) {
        mv.nScrLeft = mv.bAutoScrollSync ? TruncToInt(mv.dX - ax.dPos) - mv.nInsetX
                                         : TruncToInt(mv.dX - mv.nInsetX - TruncToInt(ax.dPos));
    } else {
        mv.nScrLeft = TruncToInt(mv.dX) - TruncToInt(ax.dPos) - mv.nInsetX;
    }
    mv.nScrRight = mv.nScrLeft + mv.nCellW - 1;
    if (!mv.bNoGravity) {
        mv.nScrTop = TruncToInt(mv.dY - mv.nInsetY - TruncToInt(ay.dPos));
    } else if (ay.IsAutoScrolling()) {
        // One dot lower than the other forms, whatever the sync flag says.
        mv.nScrTop = TruncToInt(mv.dY - ay.dPos) - mv.nInsetY + 1;
    } else {
        mv.nScrTop = TruncToInt(mv.dY) - TruncToInt(ay.dPos) - mv.nInsetY;
    }
    mv.nScrBottom = mv.nScrTop + mv.nCellH - 1;
}

bool cMover::IsOnScreen() const {
    const double sx = InstalledAxisX().dPos;
    const double sy = InstalledAxisY().dPos;
    return mv.dRight >= sx && sx + 640 > mv.dX && mv.dBottom >= sy && sy + 480 > mv.dY;
}

bool cMover::IsInView(bool skipX, bool skipY) const {
    if (!skipX) {
        const double sx = InstalledAxisX().dPos;
        if (!(mv.dRight >= sx && sx + 640 > mv.dX)) return false;
    }
    if (skipY) return true;
    const double sy = InstalledAxisY().dPos;
    return mv.dBottom >= sy && sy + 480 > mv.dY;
}

bool cMover::IsInStage(bool wholeMap) const {
    const cScrollAxis& ax = World().AxisX();
    const cScrollAxis& ay = World().AxisY();
    if (wholeMap) {
        return mv.dX >= 0 && mv.dRight < ax.nMapDots && mv.dY >= 0 && mv.dBottom < ay.nMapDots;
    }
    return ax.nStageStart <= mv.dX && mv.dRight < ax.nStageEnd && ay.nStageStart <= mv.dY &&
           mv.dBottom < ay.nStageEnd;
}

bool cMover::IsOutOfArea(const cEdScreenOut& rule) const {
    if (mv.bOnScreen) return false;
    const cScrollAxis& ax = World().AxisX();
    const cScrollAxis& ay = World().AxisY();
    // Margins come from the file: the sums are made in doubles, so no margin overflows.
    if (rule.flags[0] && TruncToInt(ax.dPos - rule.margins[0] * 32.0) >= mv.dRight) return true;
    if (rule.flags[1] && TruncToInt(ax.dPos + rule.margins[1] * 32.0 + 640) <= mv.dX) return true;
    if (rule.flags[3] && TruncToInt(ay.dPos + rule.margins[3] * 32.0 + 480) <= mv.dY) return true;
    if (rule.flags[2] && TruncToInt(ay.dPos - rule.margins[2] * 32.0) >= mv.dBottom) return true;
    return mv.dX <= 0 || mv.dRight >= ax.nMapDots - 1 || mv.dY <= 0 ||
           mv.dBottom >= ay.nMapDots - 1;
}

int cMover::HitsBlock() const {
    ActorWorld& world = World();
    // Tall or wide objects reach past the map: their corners read the nearest edge cell.
    const int corners[4][2] = {{mv.nLeftCol, mv.nTopRow},
                               {mv.nLeftCol, mv.nBottomRow},
                               {mv.nRightCol, mv.nTopRow},
                               {mv.nRightCol, mv.nBottomRow}};
    for (const auto& c : corners) {
        const int index = MapCellIndex(c[0], c[1]);
        if (index >= 0 && world.CellHit(index, mv.nSide) != 0) return 1;
    }
    return 0;
}
