// Building a placed character, its boxes and bounds, and its two movement steps.
#include "actors/chara.h"

#include "actors/actor_geometry.h"
#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/chara_boxes.h"
#include "actors/flow_runner.h"
#include "actors/scroll_axis.h"

namespace {

// Appearance mode ("画面内", "X座標のみ画面内", "Y座標のみ画面内", "全範囲"): which axes the
// activation-range test skips.
struct RangeSkipRow {
    int32_t skipX;
    int32_t skipY;
};
constexpr RangeSkipRow kRangeSkip[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

void SetWholeBox(CharaBox& box, int32_t w, int32_t h) {
    box.nInsetX = box.nBaseInsetX = 0;
    box.nInsetY = box.nBaseInsetY = 0;
    box.nW = box.nBaseW = w;
    box.nH = box.nBaseH = h;
}

}  // namespace

void cChara::Init(int32_t id, const cEdChara& d, const cEdItem* itemDef, double startX,
                  double startY, int16_t clone, int32_t itemId) {
    cEdChara own = d;
    if (own.nSize == 0) own.nSize = 1;
    ResetForStage(&own, startX, startY, clone);

    const ActorGeometry g(World().Stage());
    const bool floating = IsFloatingType(def.nFlight);
    // A block character's hit box is its whole cell.
    MoverInit in = def.bBlockChara
                       ? MoverInitFor(id, {32, 32}, false)
                       : MoverInitFor(id, g.CharaHit(floating), g.CharaHitBottomAligned(floating));
    in.facing = def.nFacing;
    in.moveType = def.nFlight;
    in.clone = clone;
    cMover::Init(in);

    if (def.bBlockChara) {
        SetWholeBox(body, 0, 0);
        SetWholeBox(shot, 32, 32);
    } else {
        SetBodyByHitRange(def.nHitRange, {g.CharaShotBox(), g.ComputerShot(), g.CharaBody(floating),
                                          g.CharaBodyBottomAligned(floating)});
        SetHitInsets(shot, 0, g.CharaShotBox().w, g.CharaShotBox().h);
    }
    SetScale(def.nSize, 1, 1);

    pc = CharaPlacedState{};
    item.bHasItem = 0;
    item.obj.CopyFrom(cItemObj{});
    if (itemDef) {
        item.obj.Init(itemId, *itemDef, 1);
        item.bHasItem = 1;
    } else {
        item.obj.def.nGraphic = 0;
    }
    const RangeSkipRow skip = def.nActiveRange < 4 ? kRangeSkip[def.nActiveRange] : kRangeSkip[0];
    pc.bSkipRangeX = skip.skipX;
    pc.bSkipRangeY = skip.skipY;
    anime.SetPattern(mv.bNoGravity ? PATTERN_STAND : PATTERN_WALK, 1);
    Flows().SetupFlows(*this, def.flows, 0, 0);
}

void cChara::ResetHitBoxes(int scale) {
    if (def.bBlockChara) {
        SetWholeBox(body, mv.nHitW, mv.nHitH);
        SetWholeBox(shot, mv.nHitW, mv.nHitH);
    } else {
        ScaleBox(body, scale);
        ScaleBox(shot, scale);
    }
    BoundX();
    BoundY();
}

void cChara::PlaceAtTile(int column, int row) {
    PlaceInCell((static_cast<double>(column) + World().AxisX().nMargin) * 32 + 0.5,
                (static_cast<double>(row) + World().AxisY().nMargin) * 32);
}

void cChara::PlaceInCell(double left, double top) {
    mv.dX = left + mv.nBaseInsetX;
    mv.dY = top + mv.nBaseInsetY;
    // The size correction of a resize from 1: the centre stays, the feet stay on the cell.
    SetScale(def.nSize, 1, 1);
    BoundX();
    BoundY();
}

int cChara::BoundX() {
    return ClampX(CLAMP_MAP);
}

int cChara::BoundY() {
    return ClampY(CLAMP_MAP);
}

int cChara::StepX() {
    if (ch.dKnockX != 0) {
        // A knock-back drives the step alone; the own impulse waits, unworn.
        mv.dVx = ch.dKnockX;
    } else if (mv.dImpulseX != 0) {
        ApplyFriction(mv.dImpulseX, mv.bFrictionX);
        mv.dVx += mv.dImpulseX;
    }
    const int r = MoveX(CLAMP_MAP);
    // The move's own map clamp moves the character only when it answers "map edge"; any
    // other answer leaves a place that a second clamp would leave as it is.
    if (r == CLAMP_MAP_EDGE) BoundX();
    return r == CLAMP_MAP_EDGE ? CLAMP_CHARA_MAP_EDGE : r;
}

int cChara::StepY() {
    ApplyVerticalSpeed();
    if (ch.dKnockY == 0 && mv.bNoGravity && mv.dImpulseY != 0) {
        ApplyFriction(mv.dImpulseY, mv.bFrictionY);
        mv.dVy += mv.dImpulseY;
    }
    const int r = MoveY(CLAMP_MAP);
    // As in StepX: only a push back at the map's top or bottom moved the character.
    if (r == CLAMP_MAP_EDGE || r == CLAMP_MAP_BOTTOM) BoundY();
    if (mv.bNoGravity) {
        if (r == CLAMP_MAP_EDGE || r == CLAMP_MAP_BOTTOM) return CLAMP_FLOAT_MAP_EDGE;
    } else if (r == CLAMP_BELOW_STAGE || r == CLAMP_MAP_BOTTOM) {
        return CLAMP_FELL_OFF;
    }
    return r;
}
