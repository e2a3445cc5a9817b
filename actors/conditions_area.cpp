// The distance condition: is the hero or a target inside an area around the character, along
// one axis of the view (shapes 0..5, to the front, to the back or both ways) or within a
// circle (shape 6).
#include <cmath>

#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "actors/conditions.h"
#include "data/behaviour/cond.h"
#include "data/system/behaviour_switches.h"

namespace {

// One row per shape 0..5: the axis, which side's length follows the facing, the both-ends rule.
enum LengthRule : int { BOTH = 0, FRONT = 1, BACK = 2 };
struct ShapeRow {
    int axis;
    LengthRule rule;
};
constexpr ShapeRow kShapes[] = {{AREA_X, BOTH}, {AREA_X, FRONT}, {AREA_X, BACK},
                                {AREA_Y, BOTH}, {AREA_Y, FRONT}, {AREA_Y, BACK}};
constexpr int kShapeCircle = 6;
// Replays of files up to this version recompute only the testing character's screen box.
constexpr int32_t kOldAreaRectVersion = 781;

}  // namespace

int64_t CondAreaSize(const cEdCond& c) {
    return int64_t{c.nValue} * 16 + c.nRightIndex;
}

AreaSpan CondAreaSpan(const cCharaBase& self, const cEdCond& c) {
    AreaSpan span;
    const int shape = static_cast<int8_t>(c.nMeasure);
    if (shape == kShapeCircle) {
        span.axis = AREA_CIRCLE;
        return span;
    }
    if (shape < 0 || shape > 5) return span;
    const ShapeRow row = kShapes[shape];
    const int64_t d = CondAreaSize(c);
    const bool right = self.mv.nFacing != 0;
    int64_t low = d, high = d;
    if (row.rule == FRONT) {
        low = right ? 0 : d;
        high = right ? d : 0;
    } else if (row.rule == BACK) {
        low = right ? d : 0;
        high = right ? 0 : d;
    }
    const int64_t a = row.axis == AREA_X ? self.mv.nScrLeft : self.mv.nScrTop;
    const int64_t h = (row.axis == AREA_X ? self.mv.nCellW : self.mv.nCellH) >> 1;
    span.axis = row.axis;
    if (row.rule == BOTH && low == 0 && high == 0) {
        span.lo = a;
        span.hi = a + 2 * h;
    } else {
        span.lo = low != 0 ? a - low : a + h;
        span.hi = high != 0 ? a + 2 * h + high : a + h;
    }
    return span;
}

bool cCharaBase::TestAreaCond(const cEdCond& c) {
    const int owner = static_cast<int8_t>(c.nLeftOwner);
    cCharaBase* target = nullptr;
    if (owner == 0) {
        ObjectStore<cCharaBase>& heroes = World().Heroes();
        target = heroes.Size() > 0 ? heroes.At(0) : nullptr;
    } else if (owner >= 1 && owner <= 4) {
        target = Target(owner - 1);
    }
    if (!target) return false;

    CalcScreenRect();
    const bool oldReplay = World().PlayRulesVersion() <= kOldAreaRectVersion;
    if (!SysKeepOldAreaRect() && !oldReplay) target->CalcScreenRect();

    const AreaSpan span = CondAreaSpan(*this, c);
    bool inside = false;
    if (span.axis == AREA_X || span.axis == AREA_Y) {
        const MoverState& t = target->mv;
        const bool x = span.axis == AREA_X;
        const int64_t v = x ? t.nScrLeft : t.nScrTop;
        const int64_t u = x ? t.nScrRight : t.nScrBottom;
        const int64_t inset = x ? t.nInsetX : t.nInsetY;
        const int64_t start = v + inset;
        int64_t end = u - inset;
        // A target standing on the cell's bottom edge keeps its feet in the span.
        if (!x && !SysAreaTrimAlways() && int64_t{t.nHitH} + t.nInsetY >= t.nCellH) end = u;
        inside = span.lo <= end && start <= span.hi;
    } else if (span.axis == AREA_CIRCLE) {
        const double dx = (target->mv.dX + (target->mv.nHitW >> 1)) - (mv.dX + (mv.nHitW >> 1));
        const double dy = (target->mv.dY + (target->mv.nHitH >> 1)) - (mv.dY + (mv.nHitH >> 1));
        inside = std::sqrt(dx * dx + dy * dy) <= static_cast<double>(CondAreaSize(c));
    }
    const int cmp = static_cast<int8_t>(c.nCompare);
    if (cmp == 0) return inside;
    if (cmp == 1) return !inside;
    return false;
}
