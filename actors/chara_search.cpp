#include "actors/chara_search.h"

#include <cstdlib>

#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "data/stage/stage.h"

bool CharaFilter::Passes(const cCharaBase& c) const {
    if (groupFilter && c.def.nCharaId != group) return false;
    if (c.ch.bDying) return false;
    if (excludeIdFilter && c.mv.nObjId == excludedId) return false;
    if (excludeInvincible1 && c.def.nInvincible == 1) return false;
    if (excludeInvincible2 && c.def.nInvincible == 2) return false;
    if (excludeBlockCharas && c.def.bBlockChara) return false;
    if (varFilter) {
        // A variable number from a command that no character has matches nobody.
        if (varIndex < 0 || static_cast<size_t>(varIndex) >= c.vars.size()) return false;
        if (!CompareByKind(c.vars[static_cast<size_t>(varIndex)], operand, compare)) return false;
    }
    return true;
}

cCharaBase* FindChara(const std::vector<cCharaBase*>& list, const CharaFilter& filter) {
    for (size_t i = 0; i < list.size(); ++i) {
        cCharaBase* c = list[i];
        if (c && filter.Passes(*c)) return c;
    }
    return nullptr;
}

namespace {

int64_t Distance(const cCharaBase& c, int32_t x, int32_t y) {
    return std::llabs(int64_t{c.CentreScreenX()} - x) + std::llabs(int64_t{c.CentreScreenY()} - y);
}

// The nearest that passes, among those whose on-screen flag is `onScreen` (any: -1).
cCharaBase* Nearest(int32_t x, int32_t y, const std::vector<cCharaBase*>& list,
                    const CharaFilter& filter, int onScreen) {
    cCharaBase* best = nullptr;
    int64_t bestDistance = INT32_MAX;
    for (size_t i = 0; i < list.size(); ++i) {
        cCharaBase* c = list[i];
        if (!c || !c->mv.bActive) continue;
        if (onScreen >= 0 && (c->mv.bOnScreen != 0) != (onScreen != 0)) continue;
        if (!filter.Passes(*c)) continue;
        const int64_t d = Distance(*c, x, y);
        // Strictly nearer only: of equal distances the earlier one stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

}  // namespace

cCharaBase* FindNearestChara(int32_t x, int32_t y, const std::vector<cCharaBase*>& list, int range,
                             const CharaFilter& filter) {
    switch (range) {
        case NEAREST_ALL_ONSCREEN_FIRST:
            if (cCharaBase* c = Nearest(x, y, list, filter, 1)) return c;
            return Nearest(x, y, list, filter, 0);
        case NEAREST_ALL:
            return Nearest(x, y, list, filter, -1);
        case NEAREST_ONSCREEN:
            return Nearest(x, y, list, filter, 1);
        default:
            return nullptr;
    }
}

cCharaBase* FindNearestCharaDefault(int32_t x, int32_t y, const std::vector<cCharaBase*>& list) {
    CharaFilter filter;
    filter.excludeInvincible2 = 1;
    const int range =
        World().Stage().nContactOption != 0 ? NEAREST_ONSCREEN : NEAREST_ALL_ONSCREEN_FIRST;
    return FindNearestChara(x, y, list, range, filter);
}
