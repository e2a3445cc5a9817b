// Frames of packed pixels reach the presenter; a buffer shorter than the frame is refused; every
// frame format shows exactly the colours it always has, headless and in a real window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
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

namespace {

using platform::video::FrameFormat;
using platform::video::FrameView;

// The widening every presented frame has always had, written out pixel by pixel: the picture of
// each format must stay exactly this.
uint32_t Reference(FrameFormat format, const uint8_t* px, const uint32_t* palette) {
    uint32_t v = 0;
    switch (format) {
        case FrameFormat::Index8:
            v = palette[px[0]];
            break;
        case FrameFormat::RGB565: {
            const uint32_t p = px[0] | px[1] << 8;
            v = (((p >> 11) & 31) * 255 / 31) << 16 | (((p >> 5) & 63) * 255 / 63) << 8 |
                ((p & 31) * 255 / 31);
            break;
        }
        case FrameFormat::ARGB1555: {
            const uint32_t p = px[0] | px[1] << 8;
            v = (((p >> 10) & 31) * 255 / 31) << 16 | (((p >> 5) & 31) * 255 / 31) << 8 |
                ((p & 31) * 255 / 31);
            break;
        }
        case FrameFormat::XRGB8888:
            v = px[0] | px[1] << 8 | px[2] << 16 | static_cast<uint32_t>(px[3]) << 24;
            break;
    }
    return 0xFF000000u | (v & 0xFFFFFF);
}

// A 640 x 480 frame of `format` whose pixels run through every value of the format (every
// 16-bit word, every index; 32-bit words with junk in the top byte), rows padded by 8 bytes.
struct TestFrame {
    static constexpr int kW = 640, kH = 480;
    FrameFormat format;
    int bytes;
    std::vector<uint8_t> data;
    std::vector<uint32_t> palette = std::vector<uint32_t>(256);
    explicit TestFrame(FrameFormat f)
        : format(f),
          bytes(f == FrameFormat::Index8     ? 1
                : f == FrameFormat::XRGB8888 ? 4
                                             : 2),
          data(static_cast<size_t>((kW * bytes + 8) * kH)) {
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = static_cast<uint32_t>(i * 0x9E3779B1u) | 0xAB000000u;
        uint32_t seed = 12345;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t n = static_cast<uint32_t>(y * kW + x);
                seed = seed * 1103515245u + 12345u;
                const uint32_t value = bytes == 4 ? seed : n;
                std::memcpy(Pixel(x, y), &value, static_cast<size_t>(bytes));
            }
    }
    uint8_t* Pixel(int x, int y) {
        return data.data() + static_cast<size_t>(y * (kW * bytes + 8) + x * bytes);
    }
    FrameView View() const {
        FrameView v;
        v.pixels = data.data();
        v.width = kW;
        v.height = kH;
        v.pitch = kW * bytes + 8;
        v.format = format;
        v.palette = palette.data();
        return v;
    }
    // How many pixels of `shown` (kW x kH) differ from the reference.
    int Mismatches(const std::vector<uint32_t>& shown) {
        int bad = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                bad += shown[static_cast<size_t>(y * kW + x)] !=
                       Reference(format, Pixel(x, y), palette.data());
        return bad;
    }
};

constexpr FrameFormat kFormats[] = {FrameFormat::Index8, FrameFormat::RGB565, FrameFormat::ARGB1555,
                                    FrameFormat::XRGB8888};

TEST(PresentFrame, EveryFormatIsShownExactlyAsItHasAlwaysBeenWidened) {
    platform::video::SetHeadless(true);
    for (FrameFormat format : kFormats) {
        TestFrame frame(format);
        ASSERT_TRUE(platform::video::PresentFrame(frame.View()));
        // The frame's own memory may change after the present: the shown picture may not.
        std::fill(frame.data.begin(), frame.data.end(), uint8_t{0x5A});
        TestFrame expected(format);
        int w = 0, h = 0;
        const std::vector<uint32_t> shown = platform::video::LastFrame(&w, &h);
        ASSERT_EQ(w, TestFrame::kW);
        ASSERT_EQ(h, TestFrame::kH);
        EXPECT_EQ(expected.Mismatches(shown), 0) << static_cast<int>(format);
    }
    platform::video::SetHeadless(false);
}

// In a real window (a display is there, e.g. under xvfb-run) the window's own picture is read
// back: the same pixels, whatever the texture path of each format, and whichever renderer shows
// it (software into the window's framebuffer, or accelerated for vsync and full screen), also
// after the window switches from one to the other.
TEST(PresentFrame, TheWindowShowsEveryFormatExactly) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((driver && std::string(driver) == "dummy") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    platform::video::WindowConfig config;
    std::string error;
    if (!platform::video::OpenWindow(config, &error) || platform::video::IsHeadless())
        GTEST_SKIP() << "no window: " << error;
    struct Step {
        const char* name;
        bool vsync;
        bool fullScreen;
    };
    const Step steps[] = {{"window", false, false},
                          {"vsync", true, false},
                          {"window again", false, false},
                          {"full screen", false, true}};
    for (const Step& step : steps) {
        platform::video::SetVSync(step.vsync);
        platform::video::SetFullScreen(step.fullScreen);
        for (FrameFormat format : kFormats) {
            TestFrame frame(format);
            ASSERT_TRUE(platform::video::PresentFrame(frame.View()));
            int w = 0, h = 0;
            const std::vector<uint32_t> shown = platform::video::ReadShownFrame(&w, &h);
            if (step.fullScreen) {
                // Scaled to the screen: the logical frame is read back at the output's size.
                EXPECT_GE(w, TestFrame::kW) << step.name;
                continue;
            }
            ASSERT_EQ(w, TestFrame::kW) << step.name;
            ASSERT_EQ(h, TestFrame::kH) << step.name;
            EXPECT_EQ(frame.Mismatches(shown), 0) << step.name << " " << static_cast<int>(format);
        }
    }
    platform::video::CloseWindow();
}

}  // namespace
