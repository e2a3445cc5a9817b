#pragma once
// The ranking tables of one stage as records: five tables (score, remaining time, clear time,
// remaining HP, remaining SP) of 20 entries each. The ranking file is this record alone.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "data/record/save_object.h"

inline constexpr int32_t RANK_ENTRY_COUNT = 20;
inline constexpr int32_t RANK_TABLE_COUNT = 5;

struct cRankEntry : cSaveObject<cRankEntry> {
    int32_t bUsed = 0;
    int32_t nScore = 0;
    std::string strName;

    static constexpr auto Layout() {
        using R = cRankEntry;
        return std::tuple{rec::Num("used", &R::bUsed), rec::Num("score", &R::nScore),
                          rec::Str("name", &R::strName)};
    }
};

struct cRankTable : cSaveObject<cRankTable> {
    int32_t bHigherBetter = 0;  // 1: a larger score ranks higher
    std::vector<cRankEntry> Entries = std::vector<cRankEntry>(RANK_ENTRY_COUNT);

    static constexpr auto Layout() {
        using R = cRankTable;
        return std::tuple{rec::Num("higherBetter", &R::bHigherBetter),
                          rec::List("entries", &R::Entries, {}, 4096)};
    }
    // Cleared, with exactly 20 default entries.
    void Reset();
    // The index a score would enter at, or -1. Equal scores never displace an entry.
    int FindInsertPos(int32_t score) const;
    // Enters {used, name, score} at its place; the table keeps its length.
    void Insert(const std::string& name, int32_t score);
};

struct cRankingSet : cSaveObject<cRankingSet> {
    std::vector<cRankTable> Tables;

    cRankingSet() { Reset(); }

    static constexpr auto Layout() {
        return std::tuple{rec::List("tables", &cRankingSet::Tables, {}, 4096)};
    }
    // Five default tables; only clear time ranks the smaller value higher.
    void Reset();
    void AfterRead(const ReadContext& ctx);
};

extern cRankingSet RankingSet;
