// Frames, numbers, palette tint and rotation, the screen fades, and the random helper.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "base/report_log.h"
#include "gfx/dd.h"
#include "gfx/dd_internal.h"
#include "gfx/soft_device.h"
#include "gfx/surface_lock.h"
#include "platform/text_encoding.h"

namespace {

double g_fadeOutAngle = 90.0;
double g_fadeInAngle = 0.0;

// One fade step in Direct3D: a black quad whose alpha hides the picture.
bool FadeQuadD3D(double angle) {
    const int a = static_cast<int>(std::sin(angle * std::numbers::pi / 180.0) * 255.0);
    DDSURFACEDATA* target = &BackBuffer;
    DDRedirectBackBuffer(&target);
    const float w = static_cast<float>(target->nWidth), h = static_cast<float>(target->nHeight);
    const float tw = static_cast<float>(target->nTexWidth > 0 ? target->nTexWidth : target->nWidth);
    const float th =
        static_cast<float>(target->nTexHeight > 0 ? target->nTexHeight : target->nHeight);
    const uint32_t color = static_cast<uint32_t>(255 - a) << 24;
    const D3DVERTEX v[4] = {{-0.5f, -0.5f, 0, 1, color, 0, 0},
                            {-0.5f, h - 0.5f, 0, 1, color, 0, h / th},
                            {w - 0.5f, -0.5f, 0, 1, color, w / tw, 0},
                            {w - 0.5f, h - 0.5f, 0, 1, color, w / tw, h / th}};
    return DDDrawQuadPass(target, nullptr, v, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                          D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFF);
}

void FadeDirectDraw(double angle, PALETTEENTRY* out, int first, int last, uint8_t r, uint8_t g,
                    uint8_t b, const PALETTEENTRY* in) {
    const int level = static_cast<int>(std::sin(angle * std::numbers::pi / 180.0) * 256.0);
    if (nDDBpp == 8) {
        DDTintPalette(out, first, last, level, r, g, b, in);
        if (out && first <= last) DDSetPaletteEntries(first, last - first + 1, out);
    } else if (nDDBpp == 16 || nDDBpp == 24 || nDDBpp == 32) {
        DDFade_UnPal(&BackBuffer, level, r, g, b, &FadeSD);
    }
}

// One step of a fade whose angle runs from `start` to `end` (90 to 0 out, 0 to 90 in): true when
// it has arrived, the angle then back at `start` for the next fade.
bool FadeStep(double& angle, double start, double end, PALETTEENTRY* out, int first, int last,
              uint8_t red, uint8_t green, uint8_t blue, double step, const PALETTEENTRY* in,
              bool finish) {
    if (DDIsD3D()) {
        if (finish) angle = end;
        if (!FadeQuadD3D(angle)) return false;
    } else {
        if (angle == start && nDDBpp != 8)
            DDBlt(&FadeSD, 0, 0, FadeSD.nWidth, FadeSD.nHeight, &BackBuffer, 0, 0, 0);
        if (finish) angle = end;
        FadeDirectDraw(angle, out, first, last, red, green, blue, in);
    }
    const bool rising = end > start;
    if (rising ? angle >= end : angle <= end) {
        angle = start;
        return true;
    }
    angle = rising ? std::min(angle + step, end) : std::max(angle - step, end);
    return false;
}

}  // namespace

void DDResetFades() {
    g_fadeOutAngle = 90.0;
    g_fadeInAngle = 0.0;
}

void DDDrawFrame(DDSURFACEDATA* sd, int x, int y, int w, int h, int thickness, uint32_t index) {
    DDBeginQuadBatch();
    DDFillRect(sd, x, y, w, thickness, index);
    DDFillRect(sd, x, y + h - thickness, w, thickness, index);
    DDFillRect(sd, x, y, thickness, h, index);
    DDFillRect(sd, x + w - thickness, y, thickness, h, index);
    DDFlushQuadBatch();
}

void DDBltFramed(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int thickness,
                 uint32_t index) {
    DDBlt(dst, x, y, w, h, src, 0, 0, 1);
    DDDrawFrame(dst, x - thickness, y - thickness, w + 2 * thickness, h + 2 * thickness, thickness,
                index);
}

void DDDrawNumber(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight,
                  DDSURFACEDATA* src, int srcX, int srcY, int colorKey, int32_t number,
                  int minDigits, int centre) {
    // The digit strip holds 0..9 only: a negative number is drawn as 0.
    if (number < 0) number = 0;
    int digits[12];
    int count = 1;
    for (int32_t n = number / 10; n != 0; n /= 10) ++count;
    int32_t n = number;
    for (int k = count - 1; k >= 0; --k, n /= 10) digits[k] = static_cast<int>(n % 10);
    int margin = 0;
    if (count < minDigits) {
        margin = (minDigits - count) * cellWidth;
        if (centre) margin /= 2;
    }
    for (int k = 0; k < count; ++k)
        DDBlt(dst, x + margin + k * cellWidth, y, cellWidth, cellHeight, src,
              srcX + cellWidth * digits[k], srcY, colorKey);
}

void DDTintPalette(PALETTEENTRY* out, int first, int last, int level, uint8_t red, uint8_t green,
                   uint8_t blue, const PALETTEENTRY* in) {
    if (!out || !in) return;
    first = std::max(first, 0);
    last = std::min(last, 255);
    if (first > last) return;
    const unsigned l = static_cast<unsigned>(std::clamp(level, 0, 256));
    for (int i = first; i <= last; ++i) {
        const PALETTEENTRY& s = in[i];
        out[i].peRed = static_cast<uint8_t>((red * (256 - l) + s.peRed * l) >> 8);
        out[i].peGreen = static_cast<uint8_t>((green * (256 - l) + s.peGreen * l) >> 8);
        out[i].peBlue = static_cast<uint8_t>((blue * (256 - l) + s.peBlue * l) >> 8);
        out[i].peFlags = 1;
    }
}

void DDRotatePalette(PALETTEENTRY* out, int first, int last, int count, int direction,
                     const PALETTEENTRY* in) {
    if (!out || !in || (nDDBpp != 8 && nDDBpp != 16 && nDDBpp != 32)) return;
    PALETTEENTRY copy[256];
    std::copy(in, in + 256, copy);
    std::copy(copy, copy + 256, out);
    first = std::max(first, 0);
    last = std::min(last, 255);
    if (first >= last || (direction != 0 && direction != 1)) return;
    const int size = last - first + 1;
    // A count larger than the range turns round it rather than writing outside it.
    int shift = ((count % size) + size) % size;
    if (direction == 1) shift = (size - shift) % size;
    for (int i = 0; i < size; ++i) out[first + (i + shift) % size] = copy[first + i];
}

bool DDFadeOut(PALETTEENTRY* out, int first, int last, uint8_t red, uint8_t green, uint8_t blue,
               double step, const PALETTEENTRY* in, bool finish) {
    return FadeStep(g_fadeOutAngle, 90.0, 0.0, out, first, last, red, green, blue, step, in,
                    finish);
}

bool DDFadeIn(PALETTEENTRY* out, int first, int last, uint8_t red, uint8_t green, uint8_t blue,
              double step, const PALETTEENTRY* in, bool finish) {
    return FadeStep(g_fadeInAngle, 0.0, 90.0, out, first, last, red, green, blue, step, in, finish);
}

bool DDFade_UnPal(DDSURFACEDATA* dst, int level, uint8_t red, uint8_t green, uint8_t blue,
                  DDSURFACEDATA* src) {
    if (DDIsD3D()) {
        WriteGameLog(SJ("D3DではDDFade_UnPalは未対応"));
        return true;
    }
    cSurfaceLock ld, ls;
    if (!ld.Lock(dst) || !ls.Lock(src)) return false;
    const int w = std::min(ld.Width(), ls.Width()), h = std::min(ld.Height(), ls.Height());
    const int keep = level, other = 256 - level;
    const PixelLayout& l = SurfaceLayout;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t s = ls.Get(x, y);
            if (nDDBpp == 16) {
                auto mix = [&](int shift, int max, int colour) {
                    const int c =
                        static_cast<int>((s >> shift) & static_cast<uint32_t>(max)) * 255 / max;
                    const int v = ((c * keep + colour * other) >> 8) & 0xFFFF;
                    return static_cast<uint32_t>((v * max / 255) & max) << shift;
                };
                ld.Set(x, y,
                       mix(l.nRShift, l.nRMax, red) | mix(l.nGShift, l.nGMax, green) |
                           mix(l.nBShift, l.nBMax, blue));
            } else if (nDDBpp == 32) {
                const uint32_t d = ld.Get(x, y);
                const uint32_t r = ((((s >> 16) & 255) * static_cast<uint32_t>(keep)) +
                                    red * static_cast<uint32_t>(other)) >>
                                   8;
                const uint32_t g = ((((s >> 8) & 255) * static_cast<uint32_t>(keep)) +
                                    green * static_cast<uint32_t>(other)) >>
                                   8;
                const uint32_t b = (((s & 255) * static_cast<uint32_t>(keep)) +
                                    blue * static_cast<uint32_t>(other)) >>
                                   8;
                ld.Set(x, y, (d & 0xFF000000u) | ((r & 255) << 16) | ((g & 255) << 8) | (b & 255));
            }
        }
    }
    return true;
}
