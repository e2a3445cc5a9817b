// Pixel buffers start zero in every format and from either source of memory, also when they
// are made again over a buffer that held pixels, from the other source (their memory is not
// written before use, so the zero must come from the allocation itself), and copies keep every
// byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/pixel_buffer.h"

namespace {

bool AllZero(const PixelBuffer& p) {
    return std::all_of(p.data.begin(), p.data.end(), [](uint8_t b) { return b == 0; });
}

TEST(PixelBufferTest, AllocatedZeroOverDirtyMemoryInEveryFormat) {
    struct Case {
        PixelFormat format;
        int pitchOf3;  // bytes per row of a 3-pixel row, rounded up to 4
    };
    const Case cases[] = {{PixelFormat::Index8, 4},
                          {PixelFormat::R5G6B5, 8},
                          {PixelFormat::A1R5G5B5, 8},
                          {PixelFormat::X8R8G8B8, 12},
                          {PixelFormat::A8R8G8B8, 12}};
    for (const auto& [c, firstPages] : {std::pair{cases[0], PixelPages::Heap},
                                        {cases[0], PixelPages::FreshPages},
                                        {cases[1], PixelPages::Heap},
                                        {cases[2], PixelPages::FreshPages},
                                        {cases[3], PixelPages::Heap},
                                        {cases[3], PixelPages::FreshPages},
                                        {cases[4], PixelPages::FreshPages}}) {
        SCOPED_TRACE(static_cast<int>(c.format));
        SCOPED_TRACE(static_cast<int>(firstPages));
        PixelBuffer p;
        PixelPages pages = firstPages;
        // Same size again, smaller, larger and large ones (fresh pages come from the system at
        // that size), each from the other source than the one before.
        for (const auto& [w, h] :
             {std::pair{3, 5}, {3, 5}, {2, 2}, {3, 9}, {1500, 700}, {1500, 700}, {3, 5}}) {
            pages = pages == PixelPages::Heap ? PixelPages::FreshPages : PixelPages::Heap;
            ASSERT_TRUE(p.Allocate(c.format, w, h, pages));
            EXPECT_EQ(p.data.size(), static_cast<size_t>(p.pitch) * static_cast<size_t>(h));
            if (w == 3) {
                EXPECT_EQ(p.pitch, c.pitchOf3);
            }
            EXPECT_TRUE(AllZero(p)) << w << " x " << h;
            std::fill(p.data.begin(), p.data.end(), uint8_t{0xA5});
        }
        const PixelBuffer copy = p;
        EXPECT_EQ(copy.data, p.data);
        p.Release();
        EXPECT_TRUE(p.Empty());
        EXPECT_FALSE(p.Allocate(c.format, 0, 4));
        EXPECT_TRUE(p.Empty());
    }
}

}  // namespace
