#include "actors/attack_cells.h"

#include <cstdint>

#include "actors/scroll_axis.h"

AttackCellView::AttackCellView(ActorWorld& world, const cScrollAxis& axisX,
                               const cScrollAxis& axisY)
    : m_world(world), m_columns(axisX.nMapBlocks), m_rows(axisY.nMapBlocks), m_shift(axisX.nShift) {
    if (Empty() || m_shift < 0 || m_shift > 30) return;
    const int64_t lastRowStart = int64_t{m_rows - 1} << m_shift;
    if (lastRowStart + m_columns - 1 > INT32_MAX) return;
    // The world clamps to its own map: its corner cells must be the view's, and its second
    // row must start where the shift says, for every index in between to agree.
    const int lastColumn = m_columns - 1, lastRow = m_rows - 1;
    const int64_t rowStep = m_rows > 1 ? int64_t{1} << m_shift : 0;
    m_confirmed = world.CellIndex(0, 0) == 0 && world.CellIndex(lastColumn, 0) == lastColumn &&
                  world.CellIndex(0, m_rows > 1 ? 1 : 0) == rowStep &&
                  world.CellIndex(0, lastRow) == lastRowStart &&
                  world.CellIndex(lastColumn, lastRow) == lastRowStart + lastColumn;
    if (!m_confirmed) return;
    const int last = static_cast<int>(lastRowStart) + lastColumn;
    const cMapCell* first = world.CellAt(0);
    if (first && world.CellAt(last) == first + last) m_cells = first;
    // A byte a cell, where the world keeps them, rather than the cells' whole block records:
    // a crowded stage's map is far bigger than the cache, its bytes are not.
    size_t count = 0;
    const uint8_t* bytes = world.CellBlockBytes(count);
    if (m_cells && bytes && count > static_cast<size_t>(last)) m_blockBytes = bytes;
}

bool AttackCellView::AskCorners(int left, int right, int top, int bottom, int side) const {
    if (SolidAt(left, top, side)) return true;
    if (bottom != top && SolidAt(left, bottom, side)) return true;
    if (right == left) return false;
    return SolidAt(right, top, side) || (bottom != top && SolidAt(right, bottom, side));
}
