#pragma once
// What arrangement changed in the palette items "アイテムの取得" ran in one stage: for each item
// (palette and number), its own records of the commands changed, by place in its list. The
// palettes stay as loaded, so the next stage, or this one started again, runs them as written;
// within the stage a change stays from one run of the item to the next. The play scene keeps
// one and starts it empty with every stage.
#include <cstdint>
#include <deque>

#include "actors/item_cmd_edits.h"
#include "base/state_fields.h"
#include "data/behaviour/flow.h"

struct TakenItemEdits {
    int32_t nPalette = 0;  // 0 common, 1 the stage's
    int32_t nIndex = 0;
    cCommandList source;  // the item's list, whose places the records are
    cItemCmdEdits edits;

    static constexpr auto Fields() {
        using T = TakenItemEdits;
        return std::tuple{state::Field("palette", &T::nPalette), state::Field("index", &T::nIndex),
                          // The palette's own list, as loaded.
                          state::Skip("source", &T::source), state::Field("edits", &T::edits)};
    }
};

struct TakenItems {
    // A deque: the records of one item stay where they are while another item joins (a run
    // of an item holds its records while it gets another item).
    std::deque<TakenItemEdits> items;

    // The records of item (palette, index) whose list is `commands`; empty at first, and again
    // when the item's list is no longer the one they were made for.
    cItemCmdEdits& For(int32_t palette, int32_t index, const cCommandList& commands);

    static constexpr auto Fields() { return std::tuple{state::Field("items", &TakenItems::items)}; }
};
