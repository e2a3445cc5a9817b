// A set of surfaces loaded at once: the pictures are made into surfaces on helper threads, yet
// every surface, every game-log line and every failure comes out as if the entries were made
// one after another in their order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/report_log.h"
#include "base/worker_thread.h"
#include "gfx/bitmap_file.h"
#include "gfx/dd.h"
#include "platform/video/video.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace {

using quorvex::test::ScriptedDialogs;
using quorvex::test::TempDir;

constexpr int kPictures = 12;

std::vector<std::string> g_logLines;
void KeepLogLine(const std::string& line) {
    g_logLines.push_back(line);
}

std::string Bytes(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// Picture i: (40 + 8 i) x 24, every pixel its own colour, so a surface made from the wrong
// picture, a row or a column out of place shows.
std::string Picture(int i) {
    const int w = 40 + 8 * i, h = 24;
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * w + x)] =
                static_cast<uint32_t>((i * 20) << 16 | (y * 9) << 8 | (x * 5 & 255));
    return Bytes(EncodeBitmap24(w, h, px));
}

std::string PictureName(int i) {
    return "bmp\\p" + std::to_string(i) + ".bmp";
}

DDSURFACEFILE PictureEntry(const std::string& file, int mirror = 0, int optional = 0) {
    DDSURFACEFILE e;
    e.szFile = file;
    e.nColorKey = 1;
    e.nMirrorWidth = mirror;
    e.nOptional = optional;
    return e;
}

int CreateEntry(DDSURFACEDATA* sd, const DDSURFACEFILE& e) {
    return DDCreateSurfaceFromFile(sd, e.szFile, e.nColorKey, nDDBpp, e.nMemory, e.nMemoryType,
                                   e.nAlias, e.nIndexMap, e.nMirrorWidth, e.nMirrorHeight, 0);
}

std::vector<uint8_t> PixelsOf(DDSURFACEDATA* sd) {
    const PixelBuffer* p = DDSurfacePixels(sd);
    if (!p) return {};
    return std::vector<uint8_t>(p->data.begin(), p->data.end());
}

class LoadSurfacesTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        for (int i = 0; i < kPictures; ++i)
            dir_.WriteFile("bmp/p" + std::to_string(i) + ".bmp", Picture(i));
        platform::video::SetHeadless(true);
        ASSERT_TRUE(DDInit(0, 640, 480, GetParam(), 0, 1, 1, 60, 0, surfaces_, table_, kCount));
        previousTap_ = SetGameLogTap(&KeepLogLine);
        g_logLines.clear();
    }
    void TearDown() override {
        SetGameLogTap(previousTap_);
        for (DDSURFACEDATA& sd : surfaces_) DDReleaseSurface(&sd);
        DDRelease();
    }

    // What the table's entry n gives from its picture now.
    std::vector<uint8_t> MadeNow(int n) {
        DDSURFACEDATA alone;
        EXPECT_EQ(CreateEntry(&alone, table_[n]), DDCSF_OK);
        std::vector<uint8_t> pixels = PixelsOf(&alone);
        DDReleaseSurface(&alone);
        return pixels;
    }
    // Pictures 0 .. count - 1 as they were written, or each replaced by the one `shift` after it.
    void WritePictures(int count, int shift) {
        for (int n = 0; n < count; ++n)
            dir_.WriteFile("bmp/p" + std::to_string(n) + ".bmp", Picture(n + shift));
    }

    // Entries 0 .. count - 1 made from pictures 0 .. count - 1, every other one with mirror
    // cells; the records a worker makes them ahead from.
    std::vector<DDEntryRecord> UsePictureEntries(int count) {
        std::vector<DDEntryRecord> records;
        for (int n = 0; n < count; ++n) {
            table_[n] = PictureEntry(PictureName(n), n % 2 ? 16 : 0);
            records.push_back({n, table_[n]});
        }
        return records;
    }
    // Loads entries 0 .. count - 1 at once.
    bool LoadEntries(int count) {
        std::vector<int> entries;
        for (int n = 0; n < count; ++n) entries.push_back(n);
        return DDLoadSurfaces(surfaces_, entries.data(), count);
    }

    static constexpr int kCount = 2 * kPictures + 4;
    TempDir dir_;
    DDSURFACEDATA surfaces_[kCount];
    DDSURFACEFILE table_[kCount];
    GameLogTap previousTap_ = nullptr;
};

TEST_P(LoadSurfacesTest, EverySurfaceIsTheOneMadeAlone) {
    // Each picture plain and in mirrored cells, then the first ones again as later entries.
    std::vector<int> entries;
    for (int i = 0; i < kPictures; ++i) {
        table_[2 * i] = PictureEntry(PictureName(i));
        table_[2 * i + 1] = PictureEntry(PictureName(i), 16);
    }
    for (int i = 0; i < 4; ++i) table_[2 * kPictures + i] = PictureEntry(PictureName(i));
    for (int n = 0; n < kCount; ++n) entries.push_back(n);
    // An entry listed twice is made twice, the second time over the first.
    entries.push_back(3);
    ASSERT_TRUE(DDLoadSurfaces(surfaces_, entries.data(), static_cast<int>(entries.size())));
    EXPECT_TRUE(g_logLines.empty());

    for (int n = 0; n < kCount; ++n) {
        SCOPED_TRACE(n);
        const DDSURFACEFILE& e = table_[n];
        DDSURFACEDATA alone;
        ASSERT_EQ(CreateEntry(&alone, e), DDCSF_OK);
        EXPECT_EQ(surfaces_[n].nWidth, alone.nWidth);
        EXPECT_EQ(surfaces_[n].nHeight, alone.nHeight);
        EXPECT_EQ(surfaces_[n].strFile, e.szFile);
        EXPECT_EQ(surfaces_[n].nMirrorWidth, e.nMirrorWidth);
        EXPECT_EQ(PixelsOf(&surfaces_[n]), PixelsOf(&alone));
        DDReleaseSurface(&alone);
    }
}

TEST_P(LoadSurfacesTest, AFailedPictureStopsTheLoadWithItsLinesInEntryOrder) {
    dir_.WriteFile("bmp/broken.bmp", "this is not a picture\n");
    // Loaded, a missing optional picture (passed over, its lines written), a broken required
    // one (the load stops, naming it), then entries the load never reaches.
    const std::vector<DDSURFACEFILE> list = {
        PictureEntry(PictureName(0)),     PictureEntry("bmp\\missing.bmp", 0, 1),
        PictureEntry(PictureName(1), 16), PictureEntry("bmp\\broken.bmp"),
        PictureEntry(PictureName(2)),     PictureEntry("bmp\\missing2.bmp", 0, 1),
        PictureEntry(PictureName(3), 16),
    };
    std::vector<int> entries;
    for (size_t n = 0; n < list.size(); ++n) {
        table_[n] = list[n];
        entries.push_back(static_cast<int>(n));
    }
    ScriptedDialogs dialogs({"ok"});
    EXPECT_FALSE(DDLoadSurfaces(surfaces_, entries.data(), static_cast<int>(entries.size())));
    EXPECT_NE(dialogs.Transcript().find("bmp\\broken.bmp の読み込みに失敗！"), std::string::npos)
        << dialogs.Transcript();
    for (int n : {0, 2}) EXPECT_FALSE(PixelsOf(&surfaces_[n]).empty()) << n;
    for (int n : {1, 3, 4, 5, 6}) EXPECT_TRUE(PixelsOf(&surfaces_[n]).empty()) << n;

    // The lines of the missing picture come whole before those of the broken one, and nothing
    // of the entries after it.
    ASSERT_GE(g_logLines.size(), 4u);
    size_t missing = g_logLines.size(), broken = g_logLines.size();
    for (size_t i = 0; i < g_logLines.size(); ++i) {
        if (g_logLines[i] == "bmp\\missing.bmp") missing = i;
        if (g_logLines[i] == "bmp\\broken.bmp") broken = i;
        EXPECT_EQ(g_logLines[i].find("missing2"), std::string::npos) << g_logLines[i];
    }
    EXPECT_EQ(missing, 0u);
    EXPECT_LT(missing + 1, broken) << "the missing picture's reason follows its name";
    EXPECT_LT(broken, g_logLines.size());
}

// Surfaces made ahead on a worker are the load's own: once made, the load takes them even with
// their pictures gone. The load takes only what it would have made itself: a surface made for
// another record, or before the display's colour 0 changed, is made again from the picture as it
// is now; one dropped, or not begun before a stop, is never taken.
TEST_P(LoadSurfacesTest, SurfacesMadeAheadAreTakenOnlyWhereTheLoadWouldMakeThemSo) {
    constexpr int kEntries = 6;
    const std::vector<DDEntryRecord> records = UsePictureEntries(kEntries);
    const auto makeAhead = [&](const std::atomic<bool>* stop = nullptr) {
        cThread worker("test worker");
        ASSERT_TRUE(worker.Start([&] { DDMakeSurfacesAhead(records, stop); }));
        worker.Wait();
    };
    const auto made = [&](int n) { return MadeNow(n); };
    const auto load = [&] { return LoadEntries(kEntries); };
    std::vector<std::vector<uint8_t>> before;
    for (int n = 0; n < kEntries; ++n) before.push_back(made(n));
    // The pictures as they were, or each replaced by the next one's: a surface taken shows the
    // picture it was made of, one made again the new one.
    const auto writePictures = [&](int shift) { WritePictures(kEntries, shift); };
    const auto replacePictures = [&] { writePictures(1); };

    makeAhead();
    for (int n = 0; n < kEntries; ++n)
        std::filesystem::remove(dir_ / ("bmp/p" + std::to_string(n) + ".bmp"));
    ASSERT_TRUE(load());
    for (int n = 0; n < kEntries; ++n) EXPECT_EQ(PixelsOf(&surfaces_[n]), before[n]) << n;
    EXPECT_TRUE(g_logLines.empty());
    // Nothing made ahead is kept past the load that took it.
    ScriptedDialogs dialogs({"ok"});
    EXPECT_FALSE(load());

    // Another record for entry 1 (no mirror cells) and the same for the rest.
    writePictures(0);
    makeAhead();
    replacePictures();
    table_[1].nMirrorWidth = 0;
    ASSERT_TRUE(load());
    EXPECT_EQ(PixelsOf(&surfaces_[1]), made(1));
    EXPECT_NE(PixelsOf(&surfaces_[1]), before[1]);
    for (int n : {0, 2, 3, 4, 5}) EXPECT_EQ(PixelsOf(&surfaces_[n]), before[n]) << n;
    table_[1].nMirrorWidth = 16;

    // Colour 0 changed since: every surface made again.
    writePictures(0);
    makeAhead();
    replacePictures();
    const PALETTEENTRY colourZero = PaletteTable[0];
    PaletteTable[0].peRed = static_cast<uint8_t>(colourZero.peRed ^ 1);
    ASSERT_TRUE(load());
    for (int n = 0; n < kEntries; ++n) EXPECT_EQ(PixelsOf(&surfaces_[n]), made(n)) << n;
    PaletteTable[0] = colourZero;

    // Dropped, or stopped before anything was begun: nothing taken.
    writePictures(0);
    makeAhead();
    DDDropSurfacesMadeAhead();
    replacePictures();
    ASSERT_TRUE(load());
    for (int n = 0; n < kEntries; ++n) EXPECT_EQ(PixelsOf(&surfaces_[n]), made(n)) << n;
    const std::atomic<bool> stopped{true};
    makeAhead(&stopped);
    writePictures(0);
    ASSERT_TRUE(load());
    for (int n = 0; n < kEntries; ++n) EXPECT_EQ(PixelsOf(&surfaces_[n]), before[n]) << n;
}

// Surfaces a load makes from records of its own (a stage's character sheets, after the fixed
// entries) are made ahead too: the fixed load leaves them for that load, which takes each one
// made from its record, however many ask for the same; a record asked differently is made again,
// and the one it left waits for a later load. One taken or dropped is not taken again.
TEST_P(LoadSurfacesTest, SurfacesMadeAheadForALoadOfRecordsWaitForItPastTheFixedLoad) {
    constexpr int kEntries = 3;
    std::vector<DDEntryRecord> records = UsePictureEntries(kEntries);
    // Pictures 3 and 4 plain, picture 3 a second time and picture 4 with mirror cells.
    const std::vector<DDSURFACEFILE> own = {
        PictureEntry(PictureName(3)), PictureEntry(PictureName(4)), PictureEntry(PictureName(3)),
        PictureEntry(PictureName(4), 16)};
    for (const DDSURFACEFILE& rec : own) records.push_back({kNoFixedEntry, rec});
    const auto makeAhead = [&] {
        cThread worker("test worker");
        ASSERT_TRUE(worker.Start([&] { DDMakeSurfacesAhead(records); }));
        worker.Wait();
    };
    const auto madeNow = [](const DDSURFACEFILE& rec) {
        DDSURFACEDATA alone;
        EXPECT_EQ(CreateEntry(&alone, rec), DDCSF_OK);
        std::vector<uint8_t> pixels = PixelsOf(&alone);
        DDReleaseSurface(&alone);
        return pixels;
    };
    // Loads `files` as the play scene loads its sheets; the results, and the pixels made.
    const auto loadOwn = [](std::vector<DDSURFACEFILE> files, std::vector<int>* codes) {
        std::vector<DDSURFACEDATA> surfaces(files.size());
        std::vector<DDSurfaceJob> jobs;
        for (size_t i = 0; i < files.size(); ++i) jobs.push_back({&surfaces[i], &files[i]});
        codes->assign(files.size(), -1);
        DDCreateSurfacesFromFiles(jobs, [&](size_t i, int code) { (*codes)[i] = code; });
        std::vector<std::vector<uint8_t>> pixels;
        for (DDSURFACEDATA& sd : surfaces) pixels.push_back(PixelsOf(&sd));
        DDReleaseSurfaces(surfaces);
        return pixels;
    };
    std::vector<std::vector<uint8_t>> before;
    for (const DDSURFACEFILE& rec : own) before.push_back(madeNow(rec));

    makeAhead();
    for (int n = 0; n < 5; ++n)
        std::filesystem::remove(dir_ / ("bmp/p" + std::to_string(n) + ".bmp"));
    ASSERT_TRUE(LoadEntries(kEntries));
    std::vector<int> codes;
    // The last one asks for picture 4 without mirror cells: not the one made, so made now, from
    // a picture that is gone.
    std::vector<DDSURFACEFILE> asked = own;
    asked[3].nMirrorWidth = 0;
    std::vector<std::vector<uint8_t>> pixels = loadOwn(asked, &codes);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(codes[i], DDCSF_OK) << i;
        EXPECT_EQ(pixels[i], before[i]) << i;
    }
    EXPECT_NE(codes[3], DDCSF_OK);
    // Taken once: a second load finds the pictures gone, but for the one no load took yet.
    pixels = loadOwn(own, &codes);
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(codes[i], DDCSF_OK) << i;
    EXPECT_EQ(codes[3], DDCSF_OK);
    EXPECT_EQ(pixels[3], before[3]);

    // Dropped after the loads: the next load makes them from the pictures as they are now.
    WritePictures(5, 0);
    makeAhead();
    ASSERT_TRUE(LoadEntries(kEntries));
    DDDropSurfacesMadeAhead();
    WritePictures(5, 1);
    pixels = loadOwn(own, &codes);
    for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(codes[i], DDCSF_OK) << i;
        EXPECT_EQ(pixels[i], madeNow(own[i])) << i;
        EXPECT_NE(pixels[i], before[i]) << i;
    }
}

// The fade can end before the worker has made every surface: the load then sets the stop, takes
// those finished and makes the rest itself, waiting for none. A surface the worker finishes after
// that is released, never taken by a later load. The load is begun at a different moment in each
// round, so it meets the worker at different points; whichever way they meet, every surface
// shows its picture, and the next load, after the pictures changed, shows the new ones (a late
// surface kept would show the old).
TEST_P(LoadSurfacesTest, ALoadDuringTheMakingAheadTakesWhatIsFinishedAndNothingLater) {
    constexpr int kEntries = 6;
    const std::vector<DDEntryRecord> records = UsePictureEntries(kEntries);
    const auto load = [&] { return LoadEntries(kEntries); };
    for (int round = 0; round < 16; ++round) {
        WritePictures(kEntries, 0);
        std::vector<std::vector<uint8_t>> before;
        for (int n = 0; n < kEntries; ++n) before.push_back(MadeNow(n));
        std::atomic<bool> stop{false};
        cThread worker("test worker");
        ASSERT_TRUE(worker.Start([&] { DDMakeSurfacesAhead(records, &stop); }));
        std::this_thread::sleep_for(std::chrono::microseconds(150 * round));
        stop = true;
        ASSERT_TRUE(load());
        for (int n = 0; n < kEntries; ++n) EXPECT_EQ(PixelsOf(&surfaces_[n]), before[n]) << n;
        worker.Wait();
        WritePictures(kEntries, 1);
        ASSERT_TRUE(load());
        for (int n = 0; n < kEntries; ++n)
            EXPECT_EQ(PixelsOf(&surfaces_[n]), MadeNow(n)) << "round " << round << ", " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(DirectDraw, LoadSurfacesTest, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "DD" + std::to_string(info.param);
                         });

}  // namespace
