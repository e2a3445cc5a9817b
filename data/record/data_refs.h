#pragma once
// The sizes of the tables that records refer to by number: the databases (for the repairs of
// database references) and the two palettes (for the repairs of palette references). The
// database loader and the stage loader fill the process-wide instance; tests and tools pass
// their own. A table whose size is unknown is not used for repairs, so a record read without
// its project (the data tool, a fixture) keeps its references as stored.
#include <cstdint>
#include <vector>

struct DbCounts {
    bool bKnown = false;  // false: no databases loaded, database references are left alone
    int32_t nAnime = 0;
    int32_t nAnimeSet = 0;
    int32_t nBmpCharaExc = 0;
    int32_t nCharaEffect = 0;
    int32_t nEffect = 0;
    int32_t nScrEffect = 0;
    int32_t nPicture = 0;
    int32_t nSound = 0;
    int32_t nBgm = 0;
    int32_t nSwordType = 0;
    // Frame times (tenths of a second) of every sword type, in frame order.
    std::vector<std::vector<int32_t>> swordFrameTimes;
};

struct PaletteCounts {
    bool bKnown = false;  // false: palette references are left alone
    int32_t nBlocks = 0;
    int32_t nCharas = 0;
    int32_t nItems = 0;
};

struct DataRefs {
    DbCounts db;
    PaletteCounts common;  // the common palette
    PaletteCounts stage;   // the stage palette of the stage in play
};

// The process-wide references; loaders update them as tables load.
DataRefs& GlobalDataRefs();

// True when `value` is a valid index into a table of `count` entries (an unsigned test, so a
// negative value is out of range).
constexpr bool IndexInRange(int64_t value, int64_t count) { return value >= 0 && value < count; }
