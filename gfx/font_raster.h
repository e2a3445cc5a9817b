#pragma once
// Glyph images written into surface pixels, standing in for GDI's TextOut (DirectDraw: every
// pixel on or off, in the font's palette colour) and the Direct3D font's sprite (coverage as
// alpha at 32 bits, blended over what is there; one alpha bit at 16 bits).
#include "gfx/dd_types.h"
#include "platform/text/text_face.h"

// The glyph kind the running back end draws.
platform::GlyphMode GlyphModeForLayer();

// Draws `glyph` with its pen origin at (x, y) of `target` (the top-left of the character
// cell) in palette colour `colorIndex`, clipped to the surface.
void PutGlyph(DDSURFACEDATA* target, int x, int y, const platform::GlyphImage& glyph,
              int colorIndex);
