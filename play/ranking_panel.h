#pragma once
// The result panel of the end-of-stage tally: one row per shown ranking genre with its label,
// its value (clear time as a time) and the rank icon where a record was reached.
#include <array>
#include <cstdint>

#include "data/system/system_tables.h"

struct DDSURFACEDATA;
struct cStageData;

using RankGenreMask = std::array<bool, RANK_GENRE_COUNT>;

// The genres a stage shows: its own ranking flags and, except for a stage started on the
// command line, the game type's.
RankGenreMask ShownRankingGenres(const cStageData& stage, int32_t gameType, bool fromCommandLine);

struct ResultPanel {
    std::array<int32_t, RANK_GENRE_COUNT> values{};
    std::array<int32_t, RANK_GENRE_COUNT> positions{-1, -1, -1, -1, -1};
    RankGenreMask shown{};
};

// The panel at (x, y); nothing when no genre is shown.
void DrawResultPanel(DDSURFACEDATA* dst, int x, int y, const ResultPanel& panel);
