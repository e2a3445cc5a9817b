#pragma once
// Drawing helpers of the front-end scenes.
struct DDSURFACEDATA;

// A w x h cell of `src` at (sx, sy), colour-keyed, to (x, y). Cells read from the project's
// data may lie partly or wholly beyond the bitmap: only the part inside it is drawn.
void DrawCell(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy);

// The icons of "bmp\Accessory.bmp" the menus draw.
void DrawBigCursor(int x, int y);      // 32 x 32 hand at (0, 0)
void DrawListCursor(int x, int y);     // 16 x 16 pointer at (64, 0)
void DrawSelectionMark(int x, int y);  // 16 x 16 mark at (80, 0)
