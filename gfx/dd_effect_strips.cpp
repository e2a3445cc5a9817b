// Effects built from plain blits: strips sliding apart, sine waves, the turning card and the
// four-quarter burst. Each goes into one unsorted sprite batch so the device draws it in few
// calls; in DirectDraw the blits draw at once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "gfx/dd_effects.h"

namespace {}  // namespace

int DDBltStripShift(DDSURFACEDATA* dst, int x, int y, int w, int h, int stripSize, int offset,
                    DDSURFACEDATA* src, int sx, int sy, int colorKey, int vertical) {
    if (stripSize == 0) return DDBlt(dst, x, y, w, h, src, sx, sy, colorKey);
    if (stripSize < 0) return 0;
    DDBeginSpriteBatch(0);
    const int extent = vertical ? w : h;
    // Odd strips first, then even ones: where they overlap the even strips lie on top.
    for (int parity = 1; parity >= 0; --parity) {
        for (int64_t start = int64_t{parity} * stripSize; start < extent;
             start += 2 * int64_t{stripSize}) {
            const int at = static_cast<int>(start);
            const int size = static_cast<int>(std::min<int64_t>(stripSize, extent - start));
            const int shift = parity ? -offset : offset;
            if (vertical) {
                DDBlt(dst, x + at, y + shift, size, h, src, sx + at, sy, colorKey);
            } else {
                DDBlt(dst, x + shift, y + at, w, size, src, sx, sy + at, colorKey);
            }
        }
    }
    return DDFlushSpriteBatch();
}

void DDBltWave(DDSURFACEDATA* dst, int x, int y, int w, int h, int waves, double amplitude,
               int phase, int linesPerStrip, DDSURFACEDATA* src, int sx, int sy, int colorKey,
               int vertical) {
    if (linesPerStrip <= 0) return;
    const int lines = vertical ? w : h;
    if (lines <= 0) return;
    const double step = 360.0 / lines;
    DDBeginSpriteBatch(0);
    for (int64_t k = 0; k * linesPerStrip < lines; ++k) {
        const int at = static_cast<int>(k * linesPerStrip);
        const int size = static_cast<int>(std::min<int64_t>(linesPerStrip, lines - at));
        // The first strip already has one strip's step of the wave.
        const double degrees =
            waves * (phase + static_cast<double>((k + 1) * linesPerStrip) * step);
        const int shift =
            static_cast<int>(amplitude * std::sin(degrees * std::numbers::pi / 180.0));
        if (vertical) {
            DDBlt(dst, x + at, y + shift, size, h, src, sx + at, sy, colorKey);
        } else {
            DDBlt(dst, x + shift, y + at, w, size, src, sx, sy + at, colorKey);
        }
    }
    DDFlushSpriteBatch();
}

int DDBltTurnOver(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* front, int fsx,
                  int fsy, DDSURFACEDATA* back, int bsx, int bsy, int sw, int sh, int colorKey,
                  int counter, int mode) {
    if (mode != 0 && mode != 1) return 0;
    const int extent = mode == 0 ? w : h;
    const int half = extent >> 1;
    // A card one pixel thin has no half to squeeze: it shows its front unchanged.
    if (half <= 0) return DDBltCore(dst, x, y, w, h, front, fsx, fsy, sw, sh, colorKey);
    // v runs 0 .. half - 1 and back: a triangle wave of period 2 * half.
    const int v = (counter / half) % 2 == 0 ? counter % half : half - counter % half - 1;
    // The face changes each time the card is at its thinnest.
    const int64_t turns = (int64_t{counter} + half) / extent;
    const bool showBack = turns % 2 != 0;
    DDSURFACEDATA* src = showBack ? back : front;
    const int sx = showBack ? bsx : fsx, sy = showBack ? bsy : fsy;
    if (mode == 0) return DDBltCore(dst, x + v, y, w - 2 * v, h, src, sx, sy, sw, sh, colorKey);
    return DDBltCore(dst, x, y + v, w, h - 2 * v, src, sx, sy, sw, sh, colorKey);
}

void DDBltSplit4(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                 int offset, int colorKey) {
    DDBeginSpriteBatch(0);
    const int w2 = w >> 1, h2 = h >> 1;
    DDBlt(dst, x - offset, y - offset, w2, h2, src, sx, sy, colorKey);
    DDBlt(dst, x + w2 + offset, y - offset, w2, h2, src, sx + w2, sy, colorKey);
    DDBlt(dst, x - offset, y + h2 + offset, w2, h2, src, sx, sy + h2, colorKey);
    DDBlt(dst, x + w2 + offset, y + h2 + offset, w2, h2, src, sx + w2, sy + h2, colorKey);
    DDFlushSpriteBatch();
}
