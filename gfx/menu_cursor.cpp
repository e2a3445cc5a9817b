#include "gfx/menu_cursor.h"

#include <algorithm>

cMenuCursor MenuCursor;

void cMenuCursor::Retake() {
    m_pTop = &m_levels.back();
    m_pBelow = m_levels.size() >= 2 ? &m_levels[m_levels.size() - 2] : nullptr;
}

void cMenuCursor::Reset() {
    m_levels.assign(1, MenuCursorLevel{});
    Retake();
}

void cMenuCursor::Push(int mode) {
    m_levels.push_back(MenuCursorLevel{});
    Retake();
    if (mode == 1 && m_pBelow) *m_pTop = *m_pBelow;
}

void cMenuCursor::Pop(int mode) {
    if (m_levels.size() < 2) return;
    const MenuCursorLevel dropped = *m_pTop;
    m_levels.pop_back();
    Retake();
    if (mode == kPopZero)
        *m_pTop = MenuCursorLevel{};
    else if (mode == kPopCarry)
        *m_pTop = dropped;
}

void cMenuCursor::Move(int dirBits, int originX, int originY, int cellWidth, int cellHeight,
                       int columns, int rows) {
    if (columns < 0 || rows < 0) return;
    MenuCursorLevel& c = *m_pTop;
    if (dirBits & 1)
        --c.column;
    else if (dirBits & 2)
        ++c.column;
    if (dirBits & 4)
        --c.row;
    else if (dirBits & 8)
        ++c.row;
    // A vertical menu passes no columns: the column then stays 0, or -1 after a left press.
    if (c.row < 0)
        c.row = rows - 1;
    else if (c.row >= rows)
        c.row = 0;
    if (c.column < 0)
        c.column = columns - 1;
    else if (c.column >= columns)
        c.column = 0;
    c.x = originX + cellWidth * c.column;
    c.y = originY + cellHeight * c.row;
}

void cMenuCursor::MoveList(int dirBits, int axis, int* scroll, int origin, int step, int other,
                           int visible, int count, int paging) {
    MenuCursorLevel& c = *m_pTop;
    int& pos = axis == kAxisRow ? c.row : c.column;
    int first = scroll ? *scroll : 0;
    // A list shows at least one item; a page of "visible - 1" would otherwise run backwards.
    const int shown = std::max(visible, 1);
    if (dirBits & 4) {
        if (pos - first < 1) --first;
        --pos;
    } else if (dirBits & 8) {
        if (pos - first >= shown - 1) ++first;
        ++pos;
    }
    if (paging) {
        if (dirBits & 2) {
            if (first == count - shown) {
                pos = count - 1;
            } else {
                first += shown - 1;
                pos += shown - 1;
            }
        } else if (dirBits & 1) {
            if (first != 0) {
                first -= shown - 1;
                pos -= shown - 1;
            } else {
                pos = 0;
            }
        }
    }
    pos = std::max(std::min(pos, count - 1), 0);
    first = std::max(std::min(first, std::max(count - shown, 0)), 0);
    const int along = origin + step * (pos - first);
    if (axis == kAxisRow) {
        c.y = along;
        c.x = other;
    } else {
        c.x = along;
        c.y = other;
    }
    if (scroll) *scroll = first;
}
