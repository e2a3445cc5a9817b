#include <gtest/gtest.h>

#include "gfx/menu_cursor.h"

namespace {
constexpr int L = 1, R = 2, U = 4, D = 8;
}

TEST(MenuCursor, GridWrapsBothAxes) {
    struct Step {
        int bits, column, row;
    };
    // 2 columns x 3 rows, cells 40 x 16 from (100, 200).
    const Step steps[] = {
        {U, 0, 2},     {D, 0, 0}, {D, 0, 1}, {L | U, 1, 0},  // left and up together move both
        {L | R, 0, 0},                                       // left wins over right
        {U | D, 0, 2},                                       // up wins over down
        {R, 1, 2},     {R, 0, 2}, {D, 0, 0},
    };
    cMenuCursor cursor;
    for (const Step& s : steps) {
        cursor.Move(s.bits, 100, 200, 40, 16, 2, 3);
        EXPECT_EQ(cursor.Top()->column, s.column);
        EXPECT_EQ(cursor.Top()->row, s.row);
        EXPECT_EQ(cursor.Top()->x, 100 + 40 * s.column);
        EXPECT_EQ(cursor.Top()->y, 200 + 16 * s.row);
    }
    // A vertical menu: no columns; a left press parks the column at -1 with no effect on x.
    cursor.Reset();
    cursor.Move(L, 50, 60, 0, 16, 0, 4);
    EXPECT_EQ(cursor.Top()->column, -1);
    EXPECT_EQ(cursor.Top()->x, 50);
    cursor.Move(R, 50, 60, 0, 16, 0, 4);
    EXPECT_EQ(cursor.Top()->column, 0);
    // Negative sizes leave the cursor alone.
    cursor.Move(D, 0, 0, 16, 16, -1, 4);
    EXPECT_EQ(cursor.Top()->row, 0);
}

TEST(MenuCursor, ListScrollsAndPages) {
    struct Step {
        int bits, paging, pos, scroll;
    };
    // 10 items, 4 visible, 16-dot rows from y 160, x 32.
    const Step steps[] = {
        {D, 0, 1, 0}, {D, 0, 2, 0}, {D, 0, 3, 0}, {D, 0, 4, 1},  // the fourth down scrolls
        {U, 0, 3, 1}, {U, 0, 2, 1}, {U, 0, 1, 1}, {R, 1, 4, 4},
        {R, 1, 7, 6}, {R, 1, 9, 6},  // at the last page: to the last item
        {D, 0, 9, 6},                // no wrap at the end
        {L, 1, 6, 3}, {L, 1, 3, 0}, {L, 1, 0, 0}, {U, 0, 0, 0},
        {R, 0, 0, 0},  // paging off: right does nothing
    };
    cMenuCursor cursor;
    int scroll = 0;
    for (const Step& s : steps) {
        cursor.MoveList(s.bits, cMenuCursor::kAxisRow, &scroll, 160, 16, 32, 4, 10, s.paging);
        EXPECT_EQ(cursor.Top()->row, s.pos);
        EXPECT_EQ(scroll, s.scroll);
        EXPECT_EQ(cursor.Top()->y, 160 + 16 * (s.pos - s.scroll));
        EXPECT_EQ(cursor.Top()->x, 32);
    }
    // Along columns, a list shorter than its view, and a view of no items at all.
    cursor.Reset();
    scroll = 0;
    cursor.MoveList(R, cMenuCursor::kAxisColumn, &scroll, 10, 20, 99, 5, 3, 1);
    EXPECT_EQ(cursor.Top()->column, 2);
    EXPECT_EQ(cursor.Top()->x, 10 + 2 * 20);
    EXPECT_EQ(cursor.Top()->y, 99);
    cursor.MoveList(D | R, cMenuCursor::kAxisRow, &scroll, 0, 16, 0, 0, 0, 1);
    EXPECT_EQ(cursor.Top()->row, 0);
    EXPECT_EQ(scroll, 0);
}

TEST(MenuCursor, StackPushAndPopModes) {
    cMenuCursor cursor;
    EXPECT_EQ(cursor.Depth(), 1u);
    EXPECT_EQ(cursor.Below(), nullptr);
    cursor.Pop(cMenuCursor::kPopZero);  // one level: nothing happens
    EXPECT_EQ(cursor.Depth(), 1u);

    *cursor.Top() = {1, 2, 3, 4};
    cursor.Push(1);  // a copy of the level below
    EXPECT_EQ(cursor.Top()->row, 2);
    ASSERT_NE(cursor.Below(), nullptr);
    cursor.Top()->row = 5;
    cursor.Top()->y = 44;
    cursor.Pop(cMenuCursor::kPopCarry);  // the sub-menu's values go down
    EXPECT_EQ(cursor.Depth(), 1u);
    EXPECT_EQ(cursor.Top()->row, 5);
    EXPECT_EQ(cursor.Top()->y, 44);

    cursor.Push(0);
    EXPECT_EQ(cursor.Top()->row, 0);
    cursor.Push(1);
    cursor.Top()->column = 9;
    cursor.Pop(cMenuCursor::kPopKeep);
    EXPECT_EQ(cursor.Top()->column, 0);
    cursor.Pop(cMenuCursor::kPopZero);
    EXPECT_EQ(cursor.Top()->row, 0);
    EXPECT_EQ(cursor.Top()->y, 0);

    cursor.Push(0);
    cursor.Push(0);
    cursor.Reset();
    EXPECT_EQ(cursor.Depth(), 1u);
    EXPECT_EQ(cursor.Below(), nullptr);
}
