#include "play/broad_phase.h"

#include <algorithm>
#include <array>
#include <cmath>

void BoxGrid::Build(const GridFrame& frame, std::span<const CellSpan> spans) {
    m_cols = frame.Cols();
    m_entries.clear();
    // The rows the boxes cover: only they are counted and summed, the cells above start at 0
    // and those below at the end. Most sides of a stage are empty: nothing to file at all.
    int rowMin = INT32_MAX, rowMax = -1;
    for (const CellSpan& s : spans) {
        if (s.Empty()) continue;
        rowMin = std::min(rowMin, s.row0);
        rowMax = std::max(rowMax, s.row1);
    }
    if (rowMax < 0) {
        m_cellStart.clear();
        return;
    }
    const size_t cells = static_cast<size_t>(m_cols) * static_cast<size_t>(frame.Rows());
    const size_t first = static_cast<size_t>(rowMin) * static_cast<size_t>(m_cols);
    const size_t end = static_cast<size_t>(rowMax + 1) * static_cast<size_t>(m_cols);
    m_cellStart.resize(cells + 1);
    std::fill(m_cellStart.begin(), m_cellStart.begin() + static_cast<std::ptrdiff_t>(end), 0);
    if (m_seen.size() < spans.size()) m_seen.resize(spans.size(), 0);
    const auto file = [&](size_t p, auto fn) {
        const CellSpan& s = spans[p];
        for (int r = s.row0; r <= s.row1; ++r) {
            const size_t row = static_cast<size_t>(r) * static_cast<size_t>(m_cols);
            for (int c = s.col0; c <= s.col1; ++c) fn(row + static_cast<size_t>(c));
        }
    };
    // Two sweeps: count per cell, then file the positions from the last, each cell filled
    // from its end, so that the counts become the cells' starts and every cell comes out in
    // list order.
    for (size_t p = 0; p < spans.size(); ++p) file(p, [&](size_t cell) { ++m_cellStart[cell]; });
    for (size_t i = first + 1; i < end; ++i) m_cellStart[i] += m_cellStart[i - 1];
    const uint32_t total = m_cellStart[end - 1];
    std::fill(m_cellStart.begin() + static_cast<std::ptrdiff_t>(end), m_cellStart.end(), total);
    // Emptied above, so a plain resize would allocate exactly the new total: the entries rise a
    // little at a time as boxes cross cell edges, and each new high would allocate again.
    if (total > m_entries.capacity())
        m_entries.reserve(std::max<size_t>(total, m_entries.capacity() * 2));
    m_entries.resize(total);
    for (size_t p = spans.size(); p-- > 0;) {
        file(p, [&](size_t cell) { m_entries[--m_cellStart[cell]] = static_cast<uint32_t>(p); });
    }
}

std::span<const uint32_t> BoxGrid::Query(const CellSpan& span, std::vector<uint32_t>& out) const {
    out.clear();
    if (m_entries.empty() || span.Empty()) return {};
    const size_t cols = static_cast<size_t>(span.col1 - span.col0 + 1);
    const size_t rows = static_cast<size_t>(span.row1 - span.row0 + 1);
    if (cols * rows > kMergedCells) return QueryMany(span, out);
    // A box of the usual size covers a few cells: their lists, each ascending, are merged.
    struct Run {
        const uint32_t* at;
        const uint32_t* end;
    };
    std::array<Run, kMergedCells> runs;
    size_t count = 0;
    for (int r = span.row0; r <= span.row1; ++r) {
        const size_t row = static_cast<size_t>(r) * static_cast<size_t>(m_cols);
        for (int c = span.col0; c <= span.col1; ++c) {
            const size_t cell = row + static_cast<size_t>(c);
            if (m_cellStart[cell] == m_cellStart[cell + 1]) continue;
            runs[count++] = {m_entries.data() + m_cellStart[cell],
                             m_entries.data() + m_cellStart[cell + 1]};
        }
    }
    if (count == 0) return {};
    if (count == 1) return {runs[0].at, static_cast<size_t>(runs[0].end - runs[0].at)};
    for (;;) {
        uint32_t least = UINT32_MAX;
        bool any = false;
        for (size_t i = 0; i < count; ++i) {
            if (runs[i].at == runs[i].end) continue;
            any = true;
            least = std::min(least, *runs[i].at);
        }
        if (!any) break;
        out.push_back(least);
        // A box filed in several of these cells is taken once.
        for (size_t i = 0; i < count; ++i) {
            if (runs[i].at != runs[i].end && *runs[i].at == least) ++runs[i].at;
        }
    }
    return out;
}

std::span<const uint32_t> BoxGrid::QueryMany(const CellSpan& span,
                                             std::vector<uint32_t>& out) const {
    if (++m_queryStamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_queryStamp = 1;
    }
    for (int r = span.row0; r <= span.row1; ++r) {
        const size_t row = static_cast<size_t>(r) * static_cast<size_t>(m_cols);
        for (int c = span.col0; c <= span.col1; ++c) {
            const size_t cell = row + static_cast<size_t>(c);
            for (uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i) {
                const uint32_t p = m_entries[i];
                if (m_seen[p] == m_queryStamp) continue;
                m_seen[p] = m_queryStamp;
                out.push_back(p);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}
