#include "play/broad_phase.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCellDots = 64;
// A stage is at most a few hundred cells across; a stray object far off only makes the cells
// coarser, never drops a pair.
constexpr int kMaxCellsPerAxis = 512;

bool HasNan(const cDRect& r) {
    return std::isnan(r.left) || std::isnan(r.top) || std::isnan(r.right) || std::isnan(r.bottom);
}

// The cell of a coordinate, clamped in double before truncating so that huge or infinite
// values land in an edge cell. The mapping never decreases, so two overlapping hulls always
// share a cell.
int CellOf(double v, double origin, double size, int count) {
    const double t =
        std::clamp(std::floor((v - origin) / size), 0.0, static_cast<double>(count - 1));
    return static_cast<int>(t);
}

// The finite extent of the hulls along one axis and the cell size that keeps their count
// bounded.
void Extent(double lo, double hi, double& origin, double& size, int& count) {
    if (!(lo <= hi)) {
        origin = 0;
        size = kCellDots;
        count = 1;
        return;
    }
    origin = lo;
    size = kCellDots;
    const double span = hi - lo;
    if (!std::isfinite(span)) {
        count = 1;
        return;
    }
    if (span / size >= kMaxCellsPerAxis) size = span / (kMaxCellsPerAxis - 1);
    count = static_cast<int>(std::min<double>(std::floor(span / size) + 1, kMaxCellsPerAxis));
}

}  // namespace

BoxGrid::Span BoxGrid::Columns(double a, double b) const {
    return {CellOf(std::min(a, b), m_originX, m_cellW, m_cols),
            CellOf(std::max(a, b), m_originX, m_cellW, m_cols)};
}

BoxGrid::Span BoxGrid::Rows(double a, double b) const {
    return {CellOf(std::min(a, b), m_originY, m_cellH, m_rows),
            CellOf(std::max(a, b), m_originY, m_cellH, m_rows)};
}

void BoxGrid::Build(std::span<const GridBox> boxes) {
    m_entries.clear();
    m_cellStart.clear();
    m_seen.assign(boxes.size(), 0);
    m_queryStamp = 0;
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    const auto widen = [](double v, double& lo, double& hi) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (const GridBox& b : boxes) {
        if (!b.present || HasNan(b.rect)) continue;
        widen(b.rect.left, minX, maxX);
        widen(b.rect.right, minX, maxX);
        widen(b.rect.top, minY, maxY);
        widen(b.rect.bottom, minY, maxY);
    }
    Extent(minX, maxX, m_originX, m_cellW, m_cols);
    Extent(minY, maxY, m_originY, m_cellH, m_rows);
    const size_t cells = static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows);
    m_cellStart.assign(cells + 1, 0);
    // Two sweeps: count per cell, then file the positions in list order.
    const auto each = [&](auto file) {
        for (size_t p = 0; p < boxes.size(); ++p) {
            const GridBox& b = boxes[p];
            if (!b.present || HasNan(b.rect)) continue;
            const Span cs = Columns(b.rect.left, b.rect.right);
            const Span rs = Rows(b.rect.top, b.rect.bottom);
            for (int r = rs.first; r <= rs.last; ++r)
                for (int c = cs.first; c <= cs.last; ++c)
                    file(static_cast<size_t>(r) * static_cast<size_t>(m_cols) +
                             static_cast<size_t>(c),
                         static_cast<uint32_t>(p));
        }
    };
    each([&](size_t cell, uint32_t) { ++m_cellStart[cell + 1]; });
    for (size_t i = 1; i <= cells; ++i) m_cellStart[i] += m_cellStart[i - 1];
    m_entries.resize(m_cellStart[cells]);
    std::vector<uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    each([&](size_t cell, uint32_t p) { m_entries[fill[cell]++] = p; });
}

void BoxGrid::Query(const cDRect& query, std::vector<uint32_t>& out) const {
    out.clear();
    if (m_entries.empty() || HasNan(query)) return;
    if (++m_queryStamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_queryStamp = 1;
    }
    const Span cs = Columns(query.left, query.right);
    const Span rs = Rows(query.top, query.bottom);
    for (int r = rs.first; r <= rs.last; ++r) {
        for (int c = cs.first; c <= cs.last; ++c) {
            const size_t cell =
                static_cast<size_t>(r) * static_cast<size_t>(m_cols) + static_cast<size_t>(c);
            for (uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i) {
                const uint32_t p = m_entries[i];
                if (m_seen[p] == m_queryStamp) continue;
                m_seen[p] = m_queryStamp;
                out.push_back(p);
            }
        }
    }
    std::sort(out.begin(), out.end());
}
