#pragma once
// The sizes of the tables that records refer to by number: the databases (for the repairs of
// database references) and the two palettes (for the repairs of palette references). The
// tables' owners fill the process-wide instance; tests and tools pass their own. A table
// whose size is unknown is not used for repairs, so a record read without its project (the
// data tool, a fixture) keeps its references as stored.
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

struct cEdBlock;
struct cEdChara;
struct cEdItem;

// The definition lists of one palette (the common palette, or the stage palette of the stage
// in play or being read). Null lists: the palette is unknown and its references are left
// alone.
struct PaletteView {
    const std::vector<cEdBlock>* blocks = nullptr;
    const std::vector<cEdChara>* charas = nullptr;
    const std::vector<cEdItem>* items = nullptr;

    bool Known() const { return blocks && charas && items; }
    int32_t NumBlocks() const;
    int32_t NumCharas() const;
    int32_t NumItems() const;
};

struct DataRefs {
    DbCounts db;
    PaletteView common;  // the common palette
    PaletteView stage;   // the stage palette of the stage in play
};

// The process-wide references, known once their owners gave them: the database loader stores
// the database sizes, the global common palette and the loaded stage give their lists as they
// are made. Nothing here depends on those owners.
DataRefs& GlobalDataRefs();

// Entry counts of a palette, -1 when it is unknown.
inline int32_t CountBlocks(const PaletteView& view) {
    return view.Known() ? view.NumBlocks() : -1;
}
inline int32_t CountCharas(const PaletteView& view) {
    return view.Known() ? view.NumCharas() : -1;
}
inline int32_t CountItems(const PaletteView& view) {
    return view.Known() ? view.NumItems() : -1;
}

// True when `value` is a valid index into a table of `count` entries (an unsigned test, so a
// negative value is out of range).
constexpr bool IndexInRange(int64_t value, int64_t count) {
    return value >= 0 && value < count;
}

// True when `index` is outside a list of `count` entries; false for an unknown list (-1).
constexpr bool OutsideKnown(int64_t index, int32_t count) {
    return count >= 0 && !IndexInRange(index, count);
}
