#pragma once
// The broad phase of the contact pass: a uniform grid over the boxes of one side list, keyed by
// list position. A query gives every position whose box may touch the query box, ascending, so
// that the caller runs its pair test on them in list order: the grid only leaves out pairs the
// pair test would have skipped, and the order of triggers, sounds and removals stays that of a
// walk through the whole list.
#include <cstdint>
#include <span>
#include <vector>

#include "actors/mover.h"

// One entry of a side list for the grid; an absent one (a removed object) is left out.
struct GridBox {
    cDRect rect;
    bool present = false;
};

class BoxGrid {
public:
    // Sorts the boxes into cells of about 64 dots; a box with a NaN edge touches nothing and is
    // left out. Boxes may be inverted (left above right): their hull is filed.
    void Build(std::span<const GridBox> boxes);
    // The positions whose box may touch `query`, ascending and each once, into `out`.
    void Query(const cDRect& query, std::vector<uint32_t>& out) const;
    bool Empty() const { return m_entries.empty(); }

private:
    struct Span {
        int first = 0;
        int last = -1;
    };
    Span Columns(double a, double b) const;
    Span Rows(double a, double b) const;

    double m_originX = 0;
    double m_originY = 0;
    double m_cellW = 64;
    double m_cellH = 64;
    int m_cols = 0;
    int m_rows = 0;
    std::vector<uint32_t> m_cellStart;     // m_cols * m_rows + 1 offsets into m_entries
    std::vector<uint32_t> m_entries;       // positions, cell by cell
    mutable std::vector<uint32_t> m_seen;  // per position: the query that took it last
    mutable uint32_t m_queryStamp = 0;
};
