// Cells named by the project's data are drawn only where they lie inside their bitmap.
#include <gtest/gtest.h>

#include "frontend/front_draw.h"
#include "gfx/font_test_layer.h"

namespace {

class DrawCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartTestLayer(kLayerModes[2]));
        ASSERT_TRUE(
            DDCreateSurface(&src_, 64, 32, 1, DDMEMORY_SYSTEM, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        ASSERT_TRUE(
            DDCreateSurface(&dst_, 100, 100, 1, DDMEMORY_SYSTEM, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        DDFillRect(&src_, 0, 0, 64, 32, 50);
        DDFillRect(&dst_, 0, 0, 100, 100, 16);
    }
    void TearDown() override {
        DDReleaseSurface(&src_);
        DDReleaseSurface(&dst_);
        StopTestLayer();
    }
    int Painted() {
        const uint32_t ink = FillValue(50);
        int n = 0;
        for (uint32_t pixel : Pixels(&dst_)) n += pixel == ink ? 1 : 0;
        return n;
    }
    DDSURFACEDATA src_, dst_;
};

TEST_F(DrawCellTest, ACellHalfBeyondTheBitmapDrawsItsInsideHalf) {
    DrawCell(&dst_, 10, 10, 32, 32, &src_, 48, 16);
    EXPECT_EQ(Painted(), 16 * 16);
    // The part inside keeps its place in the cell.
    EXPECT_EQ(PixelAt(&dst_, 10, 10), FillValue(50));
    EXPECT_EQ(PixelAt(&dst_, 26, 10), FillValue(16));
    EXPECT_EQ(PixelAt(&dst_, 10, 26), FillValue(16));
}

TEST_F(DrawCellTest, CellsWhollyOutsideDrawNothing) {
    DrawCell(&dst_, 0, 0, 32, 32, &src_, 64, 0);
    DrawCell(&dst_, 0, 0, 32, 32, &src_, 0, 32 * 9);
    DrawCell(&dst_, 0, 0, 32, 32, &src_, -32, 0);
    EXPECT_EQ(Painted(), 0);
    DrawCell(&dst_, 0, 0, 32, 32, &src_, -16, -16);
    EXPECT_EQ(Painted(), 16 * 16);
    EXPECT_EQ(PixelAt(&dst_, 16, 16), FillValue(50));
}

}  // namespace
