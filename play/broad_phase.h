#pragma once
// The broad phase of the contact pass: uniform grids over the boxes of the side lists, keyed by
// list position. A query gives every position whose box may touch the query box, ascending, so
// that the caller runs its pair test on them in list order: the grid only leaves out pairs the
// pair test would have skipped, and the order of triggers, sounds and removals stays that of a
// walk through the whole list.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "actors/box_cells.h"

class BoxGrid {
public:
    // Files the positions of the non-empty spans (one per list position).
    void Build(const GridFrame& frame, std::span<const CellSpan> spans);
    // The positions filed in the cells of `span`, ascending and each once: a view of one
    // cell's entries, or of `out` where several cells were merged.
    std::span<const uint32_t> Query(const CellSpan& span, std::vector<uint32_t>& out) const;
    bool Empty() const { return m_entries.empty(); }
    // Calls `take(position)` for every entry filed in the cells of `span`, cell by cell: a
    // box filed in several of them comes once per cell. For a caller that keeps only the few
    // entries that pass its own test, then sorts them, rather than merging every cell's list.
    template <class Take>
    void VisitCells(const CellSpan& span, Take take) const {
        if (m_entries.empty()) return;
        for (int r = span.row0; r <= span.row1; ++r) {
            const size_t row = static_cast<size_t>(r) * static_cast<size_t>(m_cols);
            for (int c = span.col0; c <= span.col1; ++c) {
                const size_t cell = row + static_cast<size_t>(c);
                for (uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i)
                    take(m_entries[i]);
            }
        }
    }

private:
    // Up to this many cells a query merges the cells' ascending lists; more are gathered and
    // sorted.
    static constexpr size_t kMergedCells = 6;
    std::span<const uint32_t> QueryMany(const CellSpan& span, std::vector<uint32_t>& out) const;

    int m_cols = 0;
    std::vector<uint32_t> m_cellStart;     // cols * rows + 1 offsets into m_entries
    std::vector<uint32_t> m_entries;       // positions, cell by cell, ascending in each cell
    mutable std::vector<uint32_t> m_seen;  // per position: the query that took it last
    mutable uint32_t m_queryStamp = 0;
};
