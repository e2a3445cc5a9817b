#pragma once
// Choosing characters: the first of a side list that passes a filter, or the one nearest to a
// screen point. Dying characters are never found.
#include <cstdint>
#include <vector>

#include "actors/compare.h"

#include "actors/object_store.h"

class cCharaBase;

// The filter every search applies, in this order: group, dying, excluded id, invincibility
// modes 1 and 2, block characters, a comparison on a character variable.
struct CharaFilter {
    int groupFilter = 0;
    int32_t group = 0;
    int varFilter = 0;
    int32_t varIndex = 0;
    int32_t operand = 0;
    int32_t compare = 0;  // CompareKind 0..7
    int excludeIdFilter = 0;
    int excludeInvincible1 = 0;
    int excludeInvincible2 = 0;
    int excludeBlockCharas = 0;
    int32_t excludedId = 0;

    bool Passes(const cCharaBase& c) const;
};

// Search ranges of the nearest search.
enum : int { NEAREST_ALL_ONSCREEN_FIRST = 0, NEAREST_ALL = 1, NEAREST_ONSCREEN = 2 };

cCharaBase* FindChara(const std::vector<cCharaBase*>& list, const CharaFilter& filter);
cCharaBase* FindNearestChara(int32_t x, int32_t y, const std::vector<cCharaBase*>& list, int range,
                             const CharaFilter& filter);
// No filters but characters of invincibility mode 2 left out; on-screen only when the stage's
// nearest-target range setting is on.
cCharaBase* FindNearestCharaDefault(int32_t x, int32_t y, const std::vector<cCharaBase*>& list);
