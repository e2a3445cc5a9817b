#pragma once
// Drawing helpers the box display and the condition areas share.
#include <cstdint>

struct DDSURFACEDATA;

// Whether boxes and areas keep their plain colour: at 8 bits per pixel in DirectDraw the
// palette itself cycles when the project asks for it.
bool SteadyBoxColour();
// The colour of a box or area with its blink: colour + (counter >> 3) unless steady.
int32_t BlinkColour(int32_t colour, int32_t counter);
// One box in a display style: 1 filled, 2 a one-dot frame; other styles draw nothing.
void DrawStyledBox(DDSURFACEDATA* target, int x, int y, int w, int h, int style, int32_t colour);
