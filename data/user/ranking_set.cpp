#include "data/user/ranking_set.h"

cRankingSet RankingSet;

namespace {

constexpr int32_t kHigherBetter[RANK_TABLE_COUNT] = {1, 1, 0, 1, 1};

}  // namespace

void cRankTable::Reset() {
    Clear();
    Entries.assign(RANK_ENTRY_COUNT, cRankEntry());
}

int cRankTable::FindInsertPos(int32_t score) const {
    for (size_t i = 0; i < Entries.size(); ++i) {
        const cRankEntry& e = Entries[i];
        const bool worse = bHigherBetter != 0 ? e.nScore < score : e.nScore > score;
        if (e.bUsed == 0 || worse) return static_cast<int>(i);
    }
    return -1;
}

void cRankTable::Insert(const std::string& name, int32_t score) {
    cRankEntry entry;
    entry.bUsed = 1;
    entry.strName = name;
    entry.nScore = score;
    const int pos = FindInsertPos(score);
    if (pos >= 0 && static_cast<size_t>(pos) < Entries.size()) {
        Entries.insert(Entries.begin() + pos, std::move(entry));
    } else {
        Entries.push_back(std::move(entry));
    }
    Entries.pop_back();
}

void cRankingSet::Reset() {
    Clear();
    Tables.assign(RANK_TABLE_COUNT, cRankTable());
    for (size_t i = 0; i < Tables.size(); ++i) {
        Tables[i].Reset();
        Tables[i].bHigherBetter = kHigherBetter[i];
    }
}

void cRankingSet::AfterRead(const ReadContext& ctx) {
    if (ctx.version <= 180) {
        // Files of that age had fewer genres: exactly five tables, HP and SP rank high first.
        if (Tables.size() > static_cast<size_t>(RANK_TABLE_COUNT)) Tables.resize(RANK_TABLE_COUNT);
        while (Tables.size() < static_cast<size_t>(RANK_TABLE_COUNT)) {
            cRankTable table;
            table.Reset();
            Tables.push_back(std::move(table));
        }
        Tables[3].bHigherBetter = 1;
        Tables[4].bHigherBetter = 1;
    }
    // Every genre has its table and every table its 20 rows: the views index both.
    while (Tables.size() < static_cast<size_t>(RANK_TABLE_COUNT)) {
        cRankTable table;
        table.Reset();
        table.bHigherBetter = kHigherBetter[Tables.size()];
        Tables.push_back(std::move(table));
    }
    for (cRankTable& table : Tables) {
        if (table.Entries.size() < static_cast<size_t>(RANK_ENTRY_COUNT)) {
            table.Entries.resize(RANK_ENTRY_COUNT);
        }
    }
}
