#include "frontend/front_draw.h"

#include <algorithm>

#include "frontend/front_scene.h"
#include "gfx/dd.h"

void DrawCell(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy) {
    if (!dst || !src) return;
    const int left = std::max(sx, 0), top = std::max(sy, 0);
    const int right = std::min(sx + w, src->nWidth), bottom = std::min(sy + h, src->nHeight);
    if (right <= left || bottom <= top) return;
    DDBlt(dst, x + (left - sx), y + (top - sy), right - left, bottom - top, src, left, top, 1);
}

void DrawBigCursor(int x, int y) {
    DrawCell(&BackBuffer, x, y, 32, 32, &FixedSurface[FS_ACCESSORY], 0, 0);
}

void DrawListCursor(int x, int y) {
    DrawCell(&BackBuffer, x, y, 16, 16, &FixedSurface[FS_ACCESSORY], 64, 0);
}

void DrawSelectionMark(int x, int y) {
    DrawCell(&BackBuffer, x, y, 16, 16, &FixedSurface[FS_ACCESSORY], 80, 0);
}
