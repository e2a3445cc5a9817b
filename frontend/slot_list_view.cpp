#include "frontend/slot_list_view.h"

#include <algorithm>

#include "data/user/save_slots.h"
#include "frontend/front_draw.h"
#include "frontend/slot_list_draw.h"
#include "gfx/dd.h"
#include "gfx/menu_cmd.h"
#include "gfx/menu_cursor.h"

namespace {

constexpr int kShownSlots = 10;

int SlotCount() {
    return static_cast<int>(SlotList.size());
}

}  // namespace

void SlotListView::Open(int row, int x, int y) {
    LoadSlotList();
    m_nX = x;
    m_nY = y;
    MenuCursorLevel& cursor = *MenuCursor.Top();
    cursor.row = std::clamp(row, 0, std::max(SlotCount() - 1, 0));
    m_nFirst = cursor.row;
    // A zero move places the cursor and keeps the first row inside the list.
    MenuCursor.MoveList(0, cMenuCursor::kAxisRow, &m_nFirst, m_nY, kCmdRowHeight, m_nX, Rows(),
                        SlotCount(), 1);
}

bool SlotListView::Move(int dirBits) {
    MenuCursor.MoveList(dirBits, cMenuCursor::kAxisRow, &m_nFirst, m_nY, kCmdRowHeight, m_nX,
                        Rows(), SlotCount(), 1);
    return (dirBits & 15) != 0;
}

void SlotListView::DrawList() const {
    DrawSlotList(&BackBuffer, m_nX, m_nY, SlotList, m_nFirst, Rows());
}

void SlotListView::Draw() const {
    DrawList();
    const MenuCursorLevel& cursor = *MenuCursor.Top();
    DrawListCursor(cursor.x, cursor.y);
}

int SlotListView::Row() const {
    return MenuCursor.Top()->row;
}

int SlotListView::Rows() const {
    return std::min(kShownSlots, SlotCount());
}
