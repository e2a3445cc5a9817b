// The slot list drawn with the real fonts on a headless drawing layer: the window box, the
// row lines, slot numbers and save dates, and where the list ends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/system_ini.h"
#include "frontend/slot_list_draw.h"
#include "gfx/font_test_layer.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"

namespace {

const std::string kGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr uint32_t kBack = 16;

void MakeTarget(DDSURFACEDATA* sd, int w, int h) {
    ASSERT_TRUE(DDCreateSurface(sd, w, h, 1, DDMEMORY_VIDEO, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillRect(sd, 0, 0, w, h, kBack);
}

class SlotDrawTest : public ::testing::TestWithParam<LayerMode> {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartTestLayer(GetParam()));
        DDSURFACEDATA* box = &FixedSurface[FS_WINDOW];
        ASSERT_TRUE(DDCreateSurface(box, 640, 480, 1, DDMEMORY_VIDEO, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        DDFillRect(box, 0, 0, 640, 480, 20);
        ASSERT_TRUE(SysFont[1].Create(kGothic, 0, 16, 16, 16, 241, box, 1, 240, nullptr, 0));
    }
    void TearDown() override { StopTestLayer(); }
};

std::vector<cSlotInfo> ThreeSlots() {
    std::vector<cSlotInfo> slots(3);
    slots[0].bUsed = 1;
    slots[0].Time = {2024, 3, 0, 9, 7, 5, 0, 0};
    slots[2].bUsed = 1;
    slots[2].bUnreadable = 1;
    return slots;
}

}  // namespace

TEST_P(SlotDrawTest, RowsShowNumbersAndDatesUntilTheListEnds) {
    Font& font = SysFont[1];
    const std::vector<cSlotInfo> slots = ThreeSlots();
    DDSURFACEDATA got, want;
    MakeTarget(&got, 400, 120);
    MakeTarget(&want, 400, 120);
    // Rows for slots 2 .. 6 of a three-slot list: two rows of slots, then the list ends.
    DrawSlotList(&got, 10, 20, slots, 1, 5);

    font.DrawWindow(&want, 10, 20, 320, 80);
    DDFillRect(&want, 10, 35, 320, 1, 240);
    font.Draw(&want, 26, 20, "2");
    DDFillRect(&want, 10, 51, 320, 1, 240);
    font.Draw(&want, 26, 36, "3");
    // A slot whose file is there but does not load says so where the date would be: it must
    // never look like a free slot to be saved over.
    font.Draw(&want, 74, 36, SJ("読み込めません"));
    DDFillRect(&want, 10, 67, 320, 1, 240);  // the row that ends the list keeps its line
    int w = 0;
    std::string first;
    // The width is known only once the pixels are taken: take them before counting.
    std::vector<uint32_t> gotPixels = Pixels(&got, &w);
    EXPECT_EQ(CountDiffs(gotPixels, Pixels(&want), w, &first), 0) << first;
    // The separator is palette colour 240 across the whole width, not under the last row.
    EXPECT_EQ(PixelAt(&got, 10, 35), PixelAt(&got, 329, 35));
    EXPECT_EQ(PixelAt(&got, 10, 35), FillValue(240));
    EXPECT_NE(PixelAt(&got, 200, 83), FillValue(240));

    // The first slot with its date, in the list's first row.
    DDFillRect(&got, 0, 0, 400, 120, kBack);
    DDFillRect(&want, 0, 0, 400, 120, kBack);
    DrawSlotList(&got, 0, 0, slots, 0, 1);
    font.DrawWindow(&want, 0, 0, 320, 16);
    font.Draw(&want, 16, 0, "1");
    font.Draw(&want, 64, 0, "2024/03/09 07:05\n");
    gotPixels = Pixels(&got, &w);
    EXPECT_EQ(CountDiffs(gotPixels, Pixels(&want), w, &first), 0) << first;
    DDReleaseSurface(&got);
    DDReleaseSurface(&want);
}

TEST_P(SlotDrawTest, EmptySlotsStayBlankAndDamagedOnesAreMarkedInTheGamesLanguage) {
    // The mark is this player's own text: it follows the "English" setting as the dialogs do.
    struct Language {
        int32_t english;
        const char* mark;  // UTF-8
    };
    const Language languages[] = {{0, "読み込めません"}, {1, "Unreadable"}};
    const int32_t setting = SystemSettings.nEnglish;
    for (const Language& language : languages) {
        SCOPED_TRACE(language.mark);
        SystemSettings.nEnglish = language.english;
        std::vector<cSlotInfo> slots = ThreeSlots();
        DDSURFACEDATA target, marked;
        MakeTarget(&target, 200, 20);
        MakeTarget(&marked, 200, 20);
        const std::vector<uint32_t> blank = Pixels(&target);
        DrawSlotDate(slots[1], &target, 0, 0);  // empty slot: nothing
        EXPECT_EQ(Pixels(&target), blank);
        DrawSlotDate(slots[2], &target, 0, 0);  // unreadable slot: the mark, not a date
        SysFont[1].Draw(&marked, 0, 0, platform::Utf8ToCp932(language.mark));
        EXPECT_NE(Pixels(&target), blank);
        EXPECT_EQ(Pixels(&target), Pixels(&marked));
        DDFillRect(&target, 0, 0, 200, 20, kBack);
        DrawSlotDate(slots[0], &target, 0, 0);
        EXPECT_NE(Pixels(&target), blank);
        EXPECT_NE(Pixels(&target), Pixels(&marked));
        DDReleaseSurface(&marked);
        DDReleaseSurface(&target);
    }
    SystemSettings.nEnglish = setting;
}

INSTANTIATE_TEST_SUITE_P(Modes, SlotDrawTest,
                         ::testing::Values(kLayerModes[0], kLayerModes[2], kLayerModes[4]),
                         LayerModeName);

// The slot list on a full frame, saved for looking at when QUORVEX_SCREENSHOT_DIR names a
// folder; skipped otherwise.
TEST(SlotDrawScreenshot, SlotListFrame) {
    const char* dir = std::getenv("QUORVEX_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set QUORVEX_SCREENSHOT_DIR to save the frame";
    const LayerMode mode = kLayerModes[4];
    ASSERT_TRUE(StartTestLayer(mode));
    const auto colour = [](int i, uint8_t r, uint8_t g, uint8_t b) {
        PaletteTable[i] = BasePaletteTable[i] = PALETTEENTRY{r, g, b, 0};
    };
    colour(16, 16, 24, 64);
    colour(240, 200, 200, 220);
    colour(241, 255, 255, 255);
    colour(20, 30, 40, 120);
    DDSURFACEDATA* box = &FixedSurface[FS_WINDOW];
    ASSERT_TRUE(DDCreateSurface(box, 640, 480, 1, DDMEMORY_VIDEO, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillRect(box, 0, 0, 640, 480, 20);
    ASSERT_TRUE(SysFont[1].Create(kGothic, 0, 16, 16, 16, 241, box, 1, 240, nullptr, 0));
    std::vector<cSlotInfo> slots(SLOT_COUNT);
    slots[0].bUsed = 1;
    slots[0].Time = {2024, 3, 0, 9, 7, 5, 0, 0};
    slots[1].bUsed = 1;
    slots[1].Time = {2025, 12, 0, 31, 23, 59, 0, 0};
    slots[3].bUsed = 1;
    slots[3].bUnreadable = 1;
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 16);
    DrawSlotList(&BackBuffer, 160, 100, slots, 0, 8);
    DrawSlotList(&BackBuffer, 160, 260, slots, 95, 8);
    DDFlip(60, 0, 0);
    std::string error;
    EXPECT_TRUE(platform::video::SaveFrameBmp(std::string(dir) + "/slot_list.bmp", &error))
        << error;
    StopTestLayer();
}
