#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program/window_placement.h"
#include "support/app_folder.h"

namespace {

using quorvex::test::AppFolder;

std::string Int32s(std::initializer_list<int32_t> values) {
    std::string bytes;
    for (int32_t value : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
    return bytes;
}

TEST(WindowPlacement, FileIsOneRecordOfFiveMembers) {
    AppFolder folder;
    folder.MakeDir("user_data");
    cWindowPlacement placement;
    placement.Set(120, 80, 640, 480, 1);
    ASSERT_TRUE(placement.SaveToFile("user_data\\Window.dat"));
    EXPECT_EQ(folder.ReadFile("user_data/Window.dat"), Int32s({842, 5, 120, 80, 640, 480, 1, 0}));

    cWindowPlacement loaded;
    ASSERT_TRUE(loaded.LoadFromFile("user_data\\Window.dat"));
    EXPECT_EQ(loaded.m_nX, 120);
    EXPECT_EQ(loaded.m_nHeight, 480);
    EXPECT_EQ(loaded.m_bMaximized, 1);
}

TEST(WindowPlacement, DamagedFilesLeaveThePlacementAlone) {
    AppFolder folder;
    const std::string files[] = {
        "",                                      // empty
        Int32s({842, 5, 1, 2}),                  // cut short
        Int32s({843, 5, 1, 2, 3, 4, 0, 0}),      // newer than this program
        Int32s({842, 99999, 1, 2, 3, 4, 0, 0}),  // count beyond the bytes
    };
    for (const std::string& bytes : files) {
        folder.WriteFile("Window.dat", bytes);
        cWindowPlacement placement;
        placement.Set(7, 7, 7, 7, 0);
        EXPECT_FALSE(placement.Load("Window.dat")) << bytes.size();
        EXPECT_EQ(placement.m_nX, 7);
        EXPECT_EQ(placement.m_nWidth, 7);
    }
    cWindowPlacement missing;
    EXPECT_FALSE(missing.Load("none.dat"));
}

TEST(WindowPlacement, ClampKeepsTheWindowUsableAndOnTheScreen) {
    struct Case {
        int32_t x, y, w, h, maximized;
        int32_t wantX, wantY, wantW, wantH, wantMaximized;
    };
    // Screen area (0, 0) 1920 x 1080.
    const Case cases[] = {
        {100, 100, 640, 480, 0, 100, 100, 640, 480, 0},
        {-50, -9, 640, 480, 0, 0, 0, 640, 480, 0},
        {5000, 4000, 640, 480, 1, 1280, 600, 640, 480, 1},  // wholly back on the screen
        {10, 10, 0, -5, 7, 10, 10, 100, 100, 1},            // unusable sizes
        {10, 10, 99999, 99999, 0, 0, 0, 1920, 1080, 0},
    };
    for (const Case& c : cases) {
        cWindowPlacement placement;
        placement.Set(c.x, c.y, c.w, c.h, c.maximized);
        placement.ClampToScreen(0, 0, 1920, 1080);
        EXPECT_EQ(placement.m_nX, c.wantX) << c.x;
        EXPECT_EQ(placement.m_nY, c.wantY) << c.y;
        EXPECT_EQ(placement.m_nWidth, c.wantW) << c.w;
        EXPECT_EQ(placement.m_nHeight, c.wantH) << c.h;
        EXPECT_EQ(placement.m_bMaximized, c.wantMaximized);
    }
    cWindowPlacement offset;
    offset.Set(0, 0, 640, 480, 0);
    offset.ClampToScreen(1920, 0, 1280, 1024);  // a second display to the right
    EXPECT_EQ(offset.m_nX, 1920);
}

}  // namespace
