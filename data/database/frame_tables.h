#pragma once
// Tables built once from the databases at start-up: one frame table per animation and per
// effect in the sequencer's row format, and the helper that prepares the forward and reversed
// tween states of the two tween databases.
#include <cstdint>
#include <vector>

#include "base/anime_frame_record.h"
#include "data/database/database.h"

// Value of the row that closes every animation but entry 0: not an end code of the sequencer,
// the users of the tables stop when they reach it (a request is dropped, an effect ends).
constexpr int32_t kFrameTableEnd = -4;

using FrameTable = std::vector<AnimeFrameRecord>;

extern std::vector<FrameTable> AnimeFrameTables;
extern std::vector<FrameTable> EffectFrameTables;

// Rows {cell, time x 6, lock}. Entry 0 ("no animation") has time 0 and lock 1 on every row and
// loops ({-2, 0, 1}); every other table ends with {-4, 0, 0}. An animation frame with the
// action flag locks itself and every later frame.
void BuildAnimeFrameTables(std::vector<FrameTable>& tables, const std::vector<cDbAnime>& anime);
// The same for effects, which have no action flag: lock 0 except in entry 0.
void BuildEffectFrameTables(std::vector<FrameTable>& tables, const std::vector<cDbEffect>& effect);

// Prepares one forward and one reversed tween state per entry of a tween database:
// `Inst::Prepare(n, reversed)` reads entry n of the database (forward) or of its work copy
// (reversed). The character effects' states (`InitDbWorkTableA`) and the screen effects'
// (`InitDbWorkTableB`) are built with it by their owners.
template <class Inst>
void InitDbWorkTable(std::vector<Inst>& forward, std::vector<Inst>& reverse, size_t count) {
    forward.assign(count, Inst{});
    reverse.assign(count, Inst{});
    for (size_t i = 0; i < count; ++i) {
        forward[i].Prepare(static_cast<int16_t>(i), 0);
        reverse[i].Prepare(static_cast<int16_t>(i), 1);
    }
}
