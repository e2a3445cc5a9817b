#pragma once
// Effect blits of the drawing layer: strips, waves, the turning card, the burst, mosaic and
// blur; the blend table and the blending blits; the disc, the lens and the rotation.
//
// Every operation takes the destination and its rectangle first, then the source and its
// position, then the colour-key argument (1: transparent source pixels are not drawn), then its
// own values. They keep no state: the caller moves the value (offset, phase, level, angle...)
// each frame. Failures are silent (game log only); a failed lock draws nothing.
//
// The CPU effects (mosaic, blur, blend, alpha, lens, rotation) read the source and write the
// destination through cSurfaceLock; give them two different surfaces (the screen effects copy
// the back buffer into a work surface first).
#include <cstdint>
#include <string>

#include "gfx/dd.h"

// The 8-bit mix table: byte a * 256 + b is the palette index standing for the half-and-half mix
// of indices a and b. Loaded per colour set ("bmp\hbt\hbtNN.dat") in 8-bit DirectDraw mode.
constexpr int kBlendTableSize = 65536;
extern uint8_t BlendTable[kBlendTableSize];

// ---- Strips, waves, turning card, burst, mosaic, blur -------------------------------------
int DDBltStripShift(DDSURFACEDATA* dst, int x, int y, int w, int h, int stripSize, int offset,
                    DDSURFACEDATA* src, int sx, int sy, int colorKey, int vertical);
void DDBltWave(DDSURFACEDATA* dst, int x, int y, int w, int h, int waves, double amplitude,
               int phase, int linesPerStrip, DDSURFACEDATA* src, int sx, int sy, int colorKey,
               int vertical);
int DDBltTurnOver(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* front, int fsx,
                  int fsy, DDSURFACEDATA* back, int bsx, int bsy, int sw, int sh, int colorKey,
                  int counter, int mode);
void DDBltSplit4(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                 int offset, int colorKey);
bool DDMosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int blockSize, DDSURFACEDATA* src,
              int sx, int sy, int colorKey);
bool DDBlur(DDSURFACEDATA* dst, int x, int y, int w, int h, int radiusX, int radiusY,
            DDSURFACEDATA* src, int sx, int sy, int colorKey);

// ---- Blend table and blending blits -------------------------------------------------------
// False when the file cannot be opened or holds fewer than 65,536 bytes (the table is then left
// as it was). Direct3D needs no table: true at once.
bool DDLoadBlendTable(uint8_t* table, const std::string& file);
// The source pulled toward palette colour `color`, each level halving the distance once.
bool DDBltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                int colorKey, const PALETTEENTRY* palette, const uint8_t* blendTable, uint8_t color,
                int level);
// The source drawn translucently: alpha is the transparency (0 opaque, 255 invisible) where the
// device draws; the CPU paths always mix half and half.
bool DDBltAlpha(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                int colorKey, const uint8_t* blendTable, int alpha);
bool DDBltHalf(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
               int colorKey, const uint8_t* blendTable);
// Direct3D only: the destination's own picture multiplied by the colour at transparency alpha.
int DDChangeColor(DDSURFACEDATA* dst, int x, int y, int w, int h, int alpha, uint8_t red,
                  uint8_t green, uint8_t blue);
int DDChangeColorEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int alpha,
                    uint8_t red, uint8_t green, uint8_t blue);

// ---- Disc, lens, rotation -----------------------------------------------------------------
void DDCircleBlt(DDSURFACEDATA* dst, int cx, int cy, int halfWidth, int halfHeight, int radius,
                 int bandHeight, DDSURFACEDATA* src, int scx, int scy, int colorKey);
bool DDBltLens(DDSURFACEDATA* dst, int cx, int cy, int radius, int depth, DDSURFACEDATA* src,
               int scx, int scy, int colorKey, int clear);
// The w x h source rectangle turned by `angle` degrees (clockwise on screen) about the pivot
// (relative to the rectangle); the pivot lands on (x, y).
bool DDBltRotate(DDSURFACEDATA* dst, int x, int y, int w, int h, int pivotX, int pivotY, int angle,
                 DDSURFACEDATA* src, int sx, int sy, int colorKey);
