#pragma once
// The menu cursor shared by every menu: a stack of cursor levels, so that a sub-menu opens on
// top of a menu and closes again. The top level moves on a wrap-around grid or along a
// scrolling list, driven by the pad's direction bits (1 left, 2 right, 4 up, 8 down).
#include <cstddef>
#include <cstdint>
#include <vector>

struct MenuCursorLevel {
    int32_t column = 0;
    int32_t row = 0;
    int32_t x = 0;  // pixels
    int32_t y = 0;
};

class cMenuCursor {
public:
    // MoveList's axis: the list runs down the rows (1) or along the columns (0).
    static constexpr int kAxisColumn = 0;
    static constexpr int kAxisRow = 1;
    // Pop's modes: zero the uncovered level, keep it, or give it the dropped level's values.
    static constexpr int kPopZero = 0;
    static constexpr int kPopKeep = 1;
    static constexpr int kPopCarry = 2;

    cMenuCursor() { Reset(); }

    void Reset();
    // A new top level: a copy of the level below (mode 1) or zeroed (any other mode).
    void Push(int mode);
    // Drops the top level when there are two or more (see kPop*).
    void Pop(int mode);
    // Grid movement with wrap-around; negative columns or rows leave the cursor alone.
    void Move(int dirBits, int originX, int originY, int cellWidth, int cellHeight, int columns,
              int rows);
    // List movement along one axis with the first visible item kept in `scroll`; no wrap.
    // With paging, right and left move by a page of (visible - 1) items.
    void MoveList(int dirBits, int axis, int* scroll, int origin, int step, int other, int visible,
                  int count, int paging);

    MenuCursorLevel* Top() { return m_pTop; }
    const MenuCursorLevel* Top() const { return m_pTop; }
    MenuCursorLevel* Below() { return m_pBelow; }
    size_t Depth() const { return m_levels.size(); }

private:
    void Retake();

    MenuCursorLevel* m_pTop = nullptr;
    MenuCursorLevel* m_pBelow = nullptr;    // null with one level
    std::vector<MenuCursorLevel> m_levels;  // index 0 at the bottom
};

// The one cursor all menus share; it lives for the whole process.
extern cMenuCursor MenuCursor;
