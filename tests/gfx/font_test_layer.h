#pragma once
// A headless drawing layer in one of the five modes, with a known palette, for font tests;
// and an oracle that places glyph images where the layout rules put them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gfx/dd.h"
#include "gfx/font.h"
#include "gfx/surface_lock.h"
#include "platform/text_encoding.h"

struct LayerMode {
    const char* name;
    int d3d;
    int depth;
};

inline void PrintTo(const LayerMode& mode, std::ostream* os) {
    *os << mode.name;
}

inline const LayerMode kLayerModes[] = {
    {"DD8", 0, 8}, {"DD16", 0, 16}, {"DD32", 0, 32}, {"D3D16", 1, 16}, {"D3D32", 1, 32},
};

inline std::string LayerModeName(const ::testing::TestParamInfo<LayerMode>& info) {
    return info.param.name;
}

// Entry 0 is the transmit colour (255, 0, 255); the others are distinct.
inline PALETTEENTRY TestPaletteColour(int i) {
    if (i == 0) return {255, 0, 255, 0};
    return {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
            static_cast<uint8_t>(i * 7 % 256), 0};
}

inline bool StartTestLayer(const LayerMode& mode) {
    if (!DDInit(mode.d3d, 640, 480, mode.depth, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable,
                FIXED_SURFACE_COUNT))
        return false;
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY e = TestPaletteColour(i);
        if (!mode.d3d && mode.depth == 16) {
            // The 16-bit DirectDraw table holds channels in the surface's own ranges.
            e.peRed = static_cast<uint8_t>(e.peRed * SurfaceLayout.nRMax / 255);
            e.peGreen = static_cast<uint8_t>(e.peGreen * SurfaceLayout.nGMax / 255);
            e.peBlue = static_cast<uint8_t>(e.peBlue * SurfaceLayout.nBMax / 255);
        }
        PaletteTable[i] = e;
        BasePaletteTable[i] = e;
    }
    DDSetTransmit(255, 0, 255);
    return true;
}

inline void StopTestLayer() {
    for (Font& f : SysFont) f.Release();
    for (DDSURFACEDATA& s : DigitSheet) DDReleaseSurface(&s);
    for (DDSURFACEDATA& s : FixedSurface) DDReleaseSurface(&s);
    DDRelease();
}

// A surface's raw pixels, row by row.
inline std::vector<uint32_t> Pixels(DDSURFACEDATA* sd, int* w = nullptr, int* h = nullptr) {
    cSurfaceLock lock;
    std::vector<uint32_t> out;
    if (!lock.Lock(sd)) return out;
    for (int y = 0; y < lock.Height(); ++y)
        for (int x = 0; x < lock.Width(); ++x) out.push_back(lock.Get(x, y));
    if (w) *w = lock.Width();
    if (h) *h = lock.Height();
    return out;
}

inline uint32_t PixelAt(DDSURFACEDATA* sd, int x, int y) {
    cSurfaceLock lock;
    if (!lock.Lock(sd)) return 0xDEADBEEF;
    return lock.Get(x, y);
}

// The value a fill with palette index `index` leaves in a surface like `like`.
inline uint32_t FillValue(uint32_t index, int memoryType = DTMEMORYTYPE_VIDEO_RT) {
    DDSURFACEDATA probe;
    DDCreateSurface(&probe, 1, 1, 1, DDMEMORY_VIDEO, memoryType, 0, 0);
    DDFillRect(&probe, 0, 0, 1, 1, index);
    const uint32_t v = PixelAt(&probe, 0, 0);
    DDReleaseSurface(&probe);
    return v;
}

// Where the layout puts characters: one cell per character, the single-byte offset of
// (cell width / 8, line height / 16 - 1), the bracket shift of the proportional face.
struct PlacedGlyph {
    platform::Cp932Code code;
    int x, y;  // pen origin of the glyph image
};

inline std::vector<PlacedGlyph> ExpectedPlacement(const Font& font, int x, int y,
                                                  const std::string& text) {
    std::vector<PlacedGlyph> out;
    const int cw = font.m_nCellWidth, lh = font.m_nLineHeight;
    const bool shiftBrackets = font.m_strFace == SJ("ＭＳ Ｐゴシック") && !font.m_bCentre;
    int column = 0, line = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = platform::Cp932CharLength(text, pos);
        const platform::Cp932Code code = platform::Cp932CharAt(text, pos);
        pos += len;
        if (code == '\n') {
            column = 0;
            line += lh;
            continue;
        }
        if (code != ' ' && code != 0x8140) {
            int gx = x + column, gy = y + line;
            if (font.m_bCentre) {
                gx += cw / 2 - const_cast<Font&>(font).Face()->Advance(code) / 2;
                gy += lh / 2 - font.Face()->Height() / 2;
            } else if (len == 1) {
                gx += cw / 8;
                gy += lh / 16 - 1;
            }
            const std::string brackets = "(){}" + SJ("（）｛｝");
            bool bracket = false;
            for (size_t b = 0; b < brackets.size(); b += platform::Cp932CharLength(brackets, b))
                bracket |= platform::Cp932CharAt(brackets, b) == code;
            if (shiftBrackets && bracket) gx += cw / 4;
            out.push_back({code, gx, gy});
        }
        column += cw;
    }
    return out;
}

// Paints the two-level ink of the placed glyphs with `ink` over `pixels` (w x h).
inline void PaintExpected(std::vector<uint32_t>& pixels, int w, int h, Font& font,
                          const std::vector<PlacedGlyph>& glyphs, uint32_t ink) {
    for (const PlacedGlyph& g : glyphs) {
        const auto& image = font.Face()->Glyph(g.code, platform::GlyphMode::Mono);
        for (int j = 0; j < image.height; ++j)
            for (int i = 0; i < image.width; ++i) {
                const int px = g.x + image.left + i, py = g.y + image.top + j;
                if (image.At(i, j) >= 128 && px >= 0 && py >= 0 && px < w && py < h)
                    pixels[static_cast<size_t>(py) * w + px] = ink;
            }
    }
}

// The number of pixels that differ, and the first of them for the failure message.
inline int CountDiffs(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w,
                      std::string* first) {
    int diffs = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (diffs++ == 0 && first) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "(%d, %d): %08X vs %08X", static_cast<int>(i % w),
                          static_cast<int>(i / w), a[i], b[i]);
            *first = buf;
        }
    }
    return diffs +
           static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}
