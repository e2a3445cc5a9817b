#include <gtest/gtest.h>

#include <vector>

#include "platform/png_file.h"
#include "support/temp_dir.h"

TEST(PngFile, PixelsReadBackAsWritten) {
    quorvex::test::TempDir dir(false);
    std::vector<uint32_t> pixels(7 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(i * 0x0A0B0C) & 0xFFFFFFu;
    pixels[0] = 0xAB123456;  // the top byte is not stored
    ASSERT_TRUE(platform::WritePngFile(dir / "a.png", pixels, 7, 3));
    std::vector<uint32_t> read;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ReadPngFile(dir / "a.png", read, &width, &height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 3);
    ASSERT_EQ(read.size(), pixels.size());
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i], 0xFF000000u | (pixels[i] & 0xFFFFFFu)) << i;
    EXPECT_EQ(dir.ReadFile("a.png").substr(1, 3), "PNG");
}

TEST(PngFile, FailuresSayWhy) {
    quorvex::test::TempDir dir(false);
    std::string error;
    EXPECT_FALSE(platform::WritePngFile(dir / "no/such/folder/a.png", {0, 0}, 1, 2, &error));
    EXPECT_NE(error.find("a.png"), std::string::npos) << error;
    EXPECT_FALSE(platform::WritePngFile(dir / "b.png", {0}, 1, 2, &error));  // too few pixels
    dir.WriteFile("c.png", "not a picture");
    std::vector<uint32_t> read;
    EXPECT_FALSE(platform::ReadPngFile(dir / "c.png", read, nullptr, nullptr, &error));
    EXPECT_NE(error.find("c.png"), std::string::npos) << error;
}
