// The user's files (save slots, the challenge save, options, ranking tables) may be damaged or
// edited by hand: any bytes must give a load or a clear failure, never a crash; what loads is
// within the ranges the scenes index with, and saves and loads again. The first byte picks
// the reader; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/user/option_data.h"
#include "data/user/ranking_set.h"
#include "data/user/user_data.h"

namespace {

template <class R>
bool Load(const uint8_t* data, size_t size, R& record) {
    return ReadDataBytes(data, size, "fuzz.dat", {},
                         [&](DataReader& in) { rec::ReadRecord(in, record); })
        .Ok();
}

template <class R>
void SaveAndReload(R& record) {
    const std::vector<uint8_t> saved = record.ToFileBytes();
    R again;
    if (!Load(saved.data(), saved.size(), again)) std::abort();
}

void CheckProgress(const uint8_t* data, size_t size) {
    cUserData r;
    if (!Load(data, size, r)) return;
    if (r.HeroStatus.empty() || r.CarryStored.size() < 25 || r.ClearFlags.size() < 1000 ||
        r.Variables.size() < 1001)
        std::abort();
    if (r.nGenre < 0 || r.nGenre > 4 || r.nSlot < -1 || r.nSlot > 98 || r.nChallengeOpen < 1)
        std::abort();
    SaveAndReload(r);
}

void CheckOptions(const uint8_t* data, size_t size) {
    cOptionData o;
    if (!Load(data, size, o)) return;
    if (o.nColorSet < 0 || o.nColorSet > 23 || o.nSeLevel < 0 || o.nSeLevel > 10 ||
        o.nRankMode < 0 || o.nRankMode > 3 || o.strFixedName.size() > 6)
        std::abort();
    SaveAndReload(o);
}

void CheckRanking(const uint8_t* data, size_t size) {
    cRankingSet set;
    if (!Load(data, size, set)) return;
    if (set.Tables.size() < 5) std::abort();
    for (cRankTable& table : set.Tables) {
        if (table.Entries.size() < 20) std::abort();
        table.Insert("abc", 10);
    }
    SaveAndReload(set);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t kind = data[0] % 3;
    ++data;
    --size;
    switch (kind) {
        case 0:
            CheckProgress(data, size);
            break;
        case 1:
            CheckOptions(data, size);
            break;
        default:
            CheckRanking(data, size);
            break;
    }
    return 0;
}
