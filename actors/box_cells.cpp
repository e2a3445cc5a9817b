#include "actors/box_cells.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCellDots = 64;
constexpr int kMaxCellsPerAxis = 512;

int CellCount(double extent) {
    if (!(extent > 0)) return 1;
    return static_cast<int>(std::min<double>(std::ceil(extent / kCellDots), kMaxCellsPerAxis));
}

}  // namespace

GridFrame::GridFrame(double width, double height)
    : m_cols(CellCount(width)), m_rows(CellCount(height)) {
    // The last cells take everything beyond the covered extent.
    m_scale[0] = m_scale[1] = 1.0 / kCellDots;
    m_lastCell[0] = m_cols - 1;
    m_lastCell[1] = m_rows - 1;
}
