// Frames of packed pixels reach the presenter; a buffer shorter than the frame is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/video/video.h"

namespace {

TEST(PresentPixels, ShowsPackedRowsAndRefusesShortOrEmptyFrames) {
    platform::video::SetHeadless(true);
    std::vector<uint32_t> pixels(4 * 3);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x010203u * static_cast<uint32_t>(i);
    ASSERT_TRUE(platform::video::PresentPixels(pixels, 4, 3));

    // Refused: nothing is read past the buffer and the last frame stays.
    EXPECT_FALSE(platform::video::PresentPixels(std::vector<uint32_t>(4 * 3 - 1, 0xFFFFFF), 4, 3));
    EXPECT_FALSE(platform::video::PresentPixels(pixels, 0, 3));
    EXPECT_FALSE(platform::video::PresentPixels(pixels, 4, -1));

    int w = 0, h = 0;
    const std::vector<uint32_t> shown = platform::video::LastFrame(&w, &h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 3);
    ASSERT_EQ(shown.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(shown[i] & 0xFFFFFF, pixels[i]) << i;
    platform::video::SetHeadless(false);
}

}  // namespace
