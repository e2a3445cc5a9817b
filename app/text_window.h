#pragma once
// The small question windows of the menus: consecutive system texts of the project, one per
// 16-dot row, in a window box of font 1. With the cursor flag every row leaves a blank column
// on its left for the cursor.
#include <cstdint>

struct DDSURFACEDATA;

// System texts first .. first + count - 1 at (x, y); nothing for count 0. The window is as
// wide as the longest text (plus the cursor column) in 16-dot characters.
void DrawTextWindow(DDSURFACEDATA* dst, int x, int y, int32_t first, int32_t count, int32_t cursor);
