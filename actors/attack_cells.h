#pragma once
// The map cells a pass of attack steps tests for blocks. Every shot asks one to four cells a
// step, thousands a pass, and most of them hold no block. The view works a cell's index out
// itself, with the world's own clamping to the nearest edge cell, reads the cell record to
// pass over an empty cell, and asks the world only for the hit of a block (which depends on
// the block's conditions in the running scene). What the view cannot confirm about the
// world's cells when the pass starts (their layout, one array of records) it asks the world
// for every time.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "actors/actor_world.h"
#include "data/stage/definition.h"

class cScrollAxis;

class AttackCellView {
public:
    AttackCellView(ActorWorld& world, const cScrollAxis& axisX, const cScrollAxis& axisY);

    // No map to test: nothing is solid.
    bool Empty() const { return m_columns <= 0 || m_rows <= 0; }
    // A column or row kept inside the map, so that a point past the map reads the nearest
    // edge cell. Only for a view that is not empty.
    int ClampColumn(int column) const { return std::clamp(column, 0, m_columns - 1); }
    int ClampRow(int row) const { return std::clamp(row, 0, m_rows - 1); }
    // The index of a cell inside the map (clamped column and row): the world's CellIndex.
    int Index(int column, int row) const {
        return m_confirmed ? column + (row << m_shift) : m_world.CellIndex(column, row);
    }
    // Whether the cell of an index from Index is solid for a side: the world's CellHit.
    bool Solid(int index, int side) const {
        if (index < 0) return false;
        if (m_blockBytes ? m_blockBytes[index] == 0 : m_cells && m_cells[index].block.nGraphic == 0)
            return false;
        return m_world.CellHit(index, side) != 0;
    }
    bool SolidAt(int column, int row, int side) const { return Solid(Index(column, row), side); }
    // Whether any cell of columns {left, right} x rows {top, bottom} (clamped) is solid for
    // a side; each distinct cell is asked once, in the order top-left, bottom-left,
    // top-right, bottom-right.
    bool AnySolid(int left, int right, int top, int bottom, int side) const {
        if (m_blockBytes) {
            // Most steps of most shots see no block at all: one look at the four cells,
            // without a branch for each, settles them.
            const uint8_t* upper = m_blockBytes + (top << m_shift);
            const uint8_t* lower = m_blockBytes + (bottom << m_shift);
            if ((upper[left] | upper[right] | lower[left] | lower[right]) == 0) return false;
        } else if (m_cells) {
            const cMapCell* upper = m_cells + (top << m_shift);
            const cMapCell* lower = m_cells + (bottom << m_shift);
            if ((upper[left].block.nGraphic | upper[right].block.nGraphic |
                 lower[left].block.nGraphic | lower[right].block.nGraphic) == 0)
                return false;
        }
        return AskCorners(left, right, top, bottom, side);
    }

private:
    bool AskCorners(int left, int right, int top, int bottom, int side) const;

    ActorWorld& m_world;
    int m_columns;
    int m_rows;
    int m_shift;
    bool m_confirmed = false;           // the world lays its cells out as column + (row << shift)
    const cMapCell* m_cells = nullptr;  // every cell's record, when they are one array
    const uint8_t* m_blockBytes = nullptr;  // the world's byte a cell, 0 without a block
};
