#include "frontend/slot_list_draw.h"

#include <cstdio>

#include "data/record/user_file_texts.h"
#include "gfx/dd.h"
#include "gfx/font.h"

namespace {

bool ValidSlot(int n, size_t count) {
    return n >= 0 && static_cast<size_t>(n) < count;
}

}  // namespace

void DrawSlotDate(const cSlotInfo& slot, DDSURFACEDATA* sd, int x, int y) {
    if (slot.bUsed == 0) return;
    // A file that is there but does not load is neither empty nor a date: it is told apart,
    // so that nobody takes it for a free slot.
    if (slot.bUnreadable != 0) {
        SysFont[1].DrawF(sd, x, y, "%s", UnreadableSlotMark().c_str());
        return;
    }
    const SaveTime& t = slot.Time;
    SysFont[1].DrawF(sd, x, y, "%04d/%02d/%02d %02d:%02d\n", t[TIME_YEAR], t[TIME_MONTH],
                     t[TIME_DAY], t[TIME_HOUR], t[TIME_MINUTE]);
}

void DrawSlotList(DDSURFACEDATA* sd, int x, int y, const std::vector<cSlotInfo>& slots, int first,
                  int rows) {
    Font& font = SysFont[1];
    font.DrawWindow(sd, x, y, 320, rows * 16);
    for (int i = 0; i < rows; ++i) {
        const int row = y + 16 * i;
        if (i < rows - 1) DDFillRect(sd, x, row + 15, 320, 1, 240);
        const int n = first + i;
        if (!ValidSlot(n, slots.size())) break;
        font.DrawF(sd, x + 16, row, "%d", n + 1);
        DrawSlotDate(slots[static_cast<size_t>(n)], sd, x + 64, row);
    }
}
