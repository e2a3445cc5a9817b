#pragma once
// Rows of the per-frame trace line that tell of an object what the play scene knows of it
// beside the object's own marked fields: whether a character acted in the last activation
// pass, whether an item that stays once taken is the hero's.
#include <cstdint>

#include "base/state_fields.h"

class cChara;
class cItemObj;

struct TracedChara {
    const cChara* chara;
    int32_t acting;

    static constexpr auto Fields() {
        return std::tuple{state::Field("chara", &TracedChara::chara).TracedInline(),
                          state::Field("acting", &TracedChara::acting).Traced("act")};
    }
};

struct TracedItem {
    const cItemObj* item;
    int32_t taken;

    static constexpr auto Fields() {
        return std::tuple{state::Field("item", &TracedItem::item).TracedInline(),
                          state::Field("taken", &TracedItem::taken).Traced()};
    }
};
