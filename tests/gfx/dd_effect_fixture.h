#pragma once
// Pictures and checks shared by the effect tests. A "tagged" picture gives every pixel its own
// palette index, so a destination pixel tells which source pixel landed on it; raw images let
// the CPU filters be compared, value for value, with the arithmetic recomputed here.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dd_fixture.h"
#include "gfx/dd_effects.h"
#include "gfx/surface_lock.h"

namespace gfxtest {

// Index of the tagged picture's pixel (x, y): 1 + x + 16 * y (at most 16 x 15 pixels).
constexpr int kTagWidth = 16;
inline int TagIndex(int x, int y) {
    return 1 + x + kTagWidth * y;
}

class EffectTest : public LayerTest {
protected:
    uint32_t Shown(int i) const { return ShownColor(Mode(), PaletteColor(i)); }

    // A keyed picture loaded from an 8-bit bitmap; index(x, y) gives each pixel (0 = transparent).
    void MakePicture(DDSURFACEDATA* sd, int w, int h, const std::function<int(int, int)>& index,
                     int memoryType = DTMEMORYTYPE_VIDEO_RT) {
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(index(x, y));
        WriteBmp8(dir_, "picture.bmp", w, h, pixels);
        ASSERT_EQ(DDCreateSurfaceFromFile(sd, "picture.bmp", 1, Mode().depth, 0, memoryType, 0, 0,
                                          0, 0, 0),
                  DDCSF_OK);
    }
    // The tagged picture, with transparent pixels where `hole` says so.
    void MakeTagged(DDSURFACEDATA* sd, int w, int h,
                    const std::function<bool(int, int)>& hole = nullptr,
                    int memoryType = DTMEMORYTYPE_VIDEO_RT) {
        MakePicture(
            sd, w, h, [&](int x, int y) { return hole && hole(x, y) ? 0 : TagIndex(x, y); },
            memoryType);
    }
    // A blank destination filled with palette index `fill`.
    void MakeTarget(DDSURFACEDATA* sd, int w, int h, int fill = 255,
                    int memoryType = DTMEMORYTYPE_VIDEO_RT) {
        ASSERT_TRUE(DDCreateSurface(sd, w, h, 0, 0, memoryType, 0, 0));
        DDFillRect(sd, 0, 0, w, h, static_cast<uint32_t>(fill));
    }

    // The tagged source pixel shown at each destination pixel (x + 16 * y), -1 where none.
    std::vector<int> Tags(DDSURFACEDATA* dst) {
        std::vector<int> out;
        std::vector<uint32_t> shown(256);
        for (int i = 0; i < 256; ++i) shown[static_cast<size_t>(i)] = Shown(i);
        for (int y = 0; y < dst->nHeight; ++y)
            for (int x = 0; x < dst->nWidth; ++x) {
                const uint32_t c = Rgb(dst, x, y);
                int found = -1;
                for (int i = 1; i < 241 && found < 0; ++i)
                    if (c == shown[static_cast<size_t>(i)]) found = i - 1;
                out.push_back(found);
            }
        return out;
    }

    static std::vector<uint32_t> RawImage(DDSURFACEDATA* sd) {
        std::vector<uint32_t> out;
        cSurfaceLock lock;
        if (!lock.Lock(sd)) return out;
        for (int y = 0; y < lock.Height(); ++y)
            for (int x = 0; x < lock.Width(); ++x) out.push_back(lock.Get(x, y));
        return out;
    }
};

// An expected tag image: blits painted as rectangle copies from a tagged picture.
struct TagCanvas {
    int width, height;
    std::vector<int> tags;
    TagCanvas(int w, int h) : width(w), height(h), tags(static_cast<size_t>(w * h), -1) {}
    // Copies the w x h rectangle at (sx, sy) of a srcW x srcH tagged picture to (x, y); keyed
    // copies skip the holes.
    void Paint(int x, int y, int w, int h, int sx, int sy, int srcW, int srcH,
               const std::function<bool(int, int)>& hole = nullptr) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int dx = x + i, dy = y + j, px = sx + i, py = sy + j;
                if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
                if (px < 0 || py < 0 || px >= srcW || py >= srcH) continue;
                if (hole && hole(px, py)) continue;
                tags[static_cast<size_t>(dy * width + dx)] = px + kTagWidth * py;
            }
    }
};

// Prints an image difference as "(x, y) got / want" for the first few pixels.
template <typename T>
::testing::AssertionResult SameImage(const std::vector<T>& got, const std::vector<T>& want,
                                     int width) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "sizes " << got.size() << " / " << want.size();
    std::string report;
    int bad = 0;
    for (size_t k = 0; k < got.size(); ++k) {
        if (got[k] == want[k]) continue;
        if (++bad <= 6)
            report += "(" + std::to_string(k % static_cast<size_t>(width)) + ", " +
                      std::to_string(k / static_cast<size_t>(width)) + ") " +
                      std::to_string(got[k]) + " / " + std::to_string(want[k]) + "; ";
    }
    if (bad == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " pixels differ: " << report;
}

}  // namespace gfxtest
