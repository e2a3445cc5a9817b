#pragma once
// The cells of a uniform grid over the map that a box covers: the broad phase of the contact
// pass files boxes by them, and the attack step works them out for each attack as it moves it.
#include <emmintrin.h>

#include <cstddef>

#include "actors/mover.h"

// The cells a box covers; `empty` for a box with a NaN edge, which touches nothing.
struct CellSpan {
    int col0 = 0;
    int col1 = -1;
    int row0 = 0;
    int row1 = -1;
    bool Empty() const { return col1 < col0; }
};

// The cells of one pass, shared by every grid of the pass so that a box's cells are worked out
// once: 64-dot cells over the map, at most 512 a side; a box reaching past the map (or to an
// infinite coordinate) is filed in the edge cells, which keeps every touching pair in a shared
// cell.
class GridFrame {
public:
    GridFrame() = default;
    GridFrame(double width, double height);
    // Inline, always, and two axes at once: the pass works out tens of thousands a frame.
    [[gnu::always_inline]] CellSpan SpanOf(const cDRect& box) const {
        static_assert(offsetof(cDRect, top) == offsetof(cDRect, left) + sizeof(double) &&
                      offsetof(cDRect, bottom) == offsetof(cDRect, right) + sizeof(double));
        return SpanOf(_mm_loadu_pd(&box.left), _mm_loadu_pd(&box.right));
    }
    // The same for a box already in registers: (left, top) and (right, bottom).
    [[gnu::always_inline]] CellSpan SpanOf(__m128d leftTop, __m128d rightBottom) const {
        if (_mm_movemask_pd(_mm_cmpunord_pd(leftTop, rightBottom)) != 0) return {};
        // An inverted box (left past right) can still touch: its hull is filed.
        const __m128i first = Cells(_mm_min_pd(leftTop, rightBottom));
        const __m128i last = Cells(_mm_max_pd(leftTop, rightBottom));
        return {_mm_cvtsi128_si32(first), _mm_cvtsi128_si32(last),
                _mm_cvtsi128_si32(_mm_shuffle_epi32(first, 1)),
                _mm_cvtsi128_si32(_mm_shuffle_epi32(last, 1))};
    }
    int Cols() const { return m_cols; }
    int Rows() const { return m_rows; }
    bool operator==(const GridFrame& other) const {
        return m_cols == other.m_cols && m_rows == other.m_rows;
    }

private:
    // The (column, row) of a point: clamped in double before truncating, so that huge or
    // infinite coordinates land in an edge cell; the mapping never decreases, so two touching
    // hulls share a cell.
    [[gnu::always_inline]] __m128i Cells(__m128d point) const {
        const __m128d scaled = _mm_mul_pd(point, _mm_loadu_pd(m_scale));
        return _mm_cvttpd_epi32(
            _mm_min_pd(_mm_max_pd(scaled, _mm_setzero_pd()), _mm_loadu_pd(m_lastCell)));
    }
    double m_scale[2] = {1.0 / 64, 1.0 / 64};  // x, y
    double m_lastCell[2] = {0, 0};             // the last column and row
    int m_cols = 1;
    int m_rows = 1;
};
