// The whole fixed surface set loaded the way the scenes load it, and broken pictures in it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "dd_fixture.h"
#include "platform/text_encoding.h"
#include "support/scripted_dialogs.h"

using namespace gfxtest;

namespace {

constexpr int kWidth = 64, kHeight = 32;

// The name on disk of a table entry (the table holds CP932 Windows paths).
std::string DiskName(const std::string& cp932) {
    std::string utf8 = platform::Cp932ToUtf8(cp932);
    for (char& c : utf8)
        if (c == '\\') c = '/';
    return utf8;
}

// Every picture is 64 x 32 with column x showing index 1 + x, so mirrored cells can be told
// from plain ones.
void WriteEveryPicture(const quorvex::test::TempDir& dir) {
    std::vector<uint8_t> cells(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            cells[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(1 + x);
    std::set<std::string> written;
    for (int n = 1; n < FIXED_SURFACE_COUNT; ++n) {
        const std::string& file = SurfaceFileTable[n].szFile;
        if (file == DD_NOFILE || file.empty() || !written.insert(file).second) continue;
        WriteBmp8(dir, DiskName(file), kWidth, kHeight, cells);
    }
}

class FixedSetTest : public LayerTest {};

TEST_P(FixedSetTest, EveryEntryOfTheSceneListsLoads) {
    WriteEveryPicture(dir_);
    // The lists of start-up, the play scene, the title and the world map cover entries 1..70.
    std::vector<int> lists = {FS_DEBUG_GLYPHS, FS_SYMBOL};
    for (int n = FS_BLOCK; n <= FS_TITLE; ++n) lists.push_back(n);
    lists.push_back(FS_ACCESSORY);
    lists.push_back(FS_WORD);
    for (int n = FS_BACKGROUND1; n < FS_COUNT; ++n) lists.push_back(n);
    for (int n : {FS_TITLE, FS_GAME_MODE, FS_ACCESSORY, FS_WINDOW, FS_WORLD_BACK, FS_WORLD_MAP_CHIP,
                  FS_WORLD_EVENT, FS_WORK})
        lists.push_back(n);
    std::set<int> covered(lists.begin(), lists.end());
    ASSERT_EQ(covered.size(), static_cast<size_t>(FIXED_SURFACE_COUNT - 1));
    ASSERT_TRUE(DDLoadSurfaces(FixedSurface, lists.data(), static_cast<int>(lists.size())));

    for (int n = 1; n < FIXED_SURFACE_COUNT; ++n) {
        SCOPED_TRACE(n);
        const DDSURFACEFILE& entry = SurfaceFileTable[n];
        DDSURFACEDATA& sd = FixedSurface[n];
        if (entry.szFile == DD_NOFILE) {
            EXPECT_EQ(sd.nWidth, entry.nBlankWidth);
            EXPECT_EQ(sd.nHeight, entry.nBlankHeight);
        } else {
            EXPECT_EQ(sd.nWidth, kWidth);
            EXPECT_EQ(sd.nHeight, kHeight);
            EXPECT_EQ(sd.strFile, entry.szFile);
            EXPECT_EQ(sd.nMirrorWidth, entry.nMirrorWidth);
        }
        EXPECT_NE(DDSurfacePixels(&sd), nullptr);
        if (D3D()) {
            // The table's aliases share their target's texture.
            if (entry.nAlias) {
                ASSERT_NE(sd.lpAlias, nullptr);
                EXPECT_EQ(DDSurfacePixels(&sd), DDSurfacePixels(sd.lpAlias));
            } else {
                EXPECT_EQ(sd.lpAlias, nullptr);
            }
        } else {
            EXPECT_EQ(sd.lpAlias, nullptr);
            EXPECT_EQ(sd.lpDDS->bHasColorKey, entry.nColorKey);
        }
        if (entry.szFile == DD_NOFILE) continue;
        // DirectDraw keeps mirrored sheets as real copies with every whole cell flipped in
        // place; Direct3D flips at blit time from the shared texture (next test).
        const int mirror = D3D() ? 0 : entry.nMirrorWidth;
        for (int x : {0, 5, 16, 31, 40, 63}) {
            const int shown = mirror ? (x / mirror + 1) * mirror - (x % mirror) - 1 : x;
            EXPECT_EQ(Rgb(&sd, x, 3), ShownColor(Mode(), PaletteColor(1 + shown)))
                << "column " << x;
        }
    }
}

TEST_P(FixedSetTest, MirroredCellsBlitFlippedInEveryMode) {
    WriteEveryPicture(dir_);
    const int entries[] = {FS_CHARA1,      FS_CHARA1_MIRROR, FS_SHOT,
                           FS_SHOT_MIRROR, FS_CHARA1_SYS,    FS_CHARA1_MIRROR_SYS};
    ASSERT_TRUE(DDLoadSurfaces(FixedSurface, entries, 6));
    // A whole cell of the mirrored sheet, blitted as a scene draws a character facing left.
    for (auto [entry, cellWidth] : {std::pair{FS_CHARA1_MIRROR, 32}, std::pair{FS_SHOT_MIRROR, 16},
                                    std::pair{FS_CHARA1_MIRROR_SYS, 32}}) {
        SCOPED_TRACE(entry);
        DDFillRect(&BackBuffer, 0, 0, 64, 1, 250);
        DDBlt(&BackBuffer, 0, 0, cellWidth, 1, &FixedSurface[entry], cellWidth, 0, 0);
        for (int i = 0; i < cellWidth; ++i)
            EXPECT_EQ(Rgb(&BackBuffer, i, 0),
                      ShownColor(Mode(), PaletteColor(1 + 2 * cellWidth - 1 - i)))
                << i;
        EXPECT_EQ(Rgb(&BackBuffer, cellWidth, 0), ShownColor(Mode(), PaletteColor(250)));
    }
}

// Broken copies of one good picture: each must fail cleanly, naming the file.
std::vector<std::pair<const char*, std::string>> BrokenPictures() {
    std::vector<uint8_t> good =
        EncodeBitmap8(kWidth, kHeight, PaletteColors(), std::vector<uint8_t>(kWidth * kHeight, 3));
    auto with = [&](size_t offset, uint32_t value, size_t bytes) {
        std::vector<uint8_t> b = good;
        std::memcpy(&b[offset], &value, bytes);
        return std::string(b.begin(), b.end());
    };
    return {
        {"empty file", std::string()},
        {"text file", std::string("this is not a picture\n")},
        {"header only", std::string(good.begin(), good.begin() + 30)},
        {"pixels cut short", std::string(good.begin(), good.end() - 100)},
        {"colour table cut short", std::string(good.begin(), good.begin() + 14 + 40 + 40)},
        {"negative width", with(18, 0xFFFFFFC0u, 4)},
        {"enormous height", with(22, 0x7FFFFFFFu, 4)},
        {"depth 3", with(28, 3, 2)},
        {"RLE with an 8-bit depth lie", with(30, 2, 4)},
        {"pixel offset past the end", with(10, 0x7FFFFFF0u, 4)},
    };
}

TEST_P(FixedSetTest, BrokenPicturesStopTheLoadWithTheFileName) {
    for (const auto& [name, bytes] : BrokenPictures()) {
        SCOPED_TRACE(name);
        dir_.WriteFile("bmp/Window.bmp", bytes);
        quorvex::test::ScriptedDialogs dialogs({"ok"});
        const int entries[] = {FS_WINDOW};
        EXPECT_FALSE(DDLoadSurfaces(FixedSurface, entries, 1));
        EXPECT_NE(dialogs.Transcript().find("bmp\\Window.bmp の読み込みに失敗！"),
                  std::string::npos)
            << dialogs.Transcript();
        EXPECT_EQ(DDSurfacePixels(&FixedSurface[FS_WINDOW]), nullptr);
        // The same picture as an optional background is skipped without a word.
        dir_.WriteFile("bg.bmp", bytes);
        SurfaceFileTable[FS_BACKGROUND1].szFile = "bg.bmp";
        const int background[] = {FS_BACKGROUND1};
        EXPECT_TRUE(DDLoadSurfaces(FixedSurface, background, 1));
        SurfaceFileTable[FS_BACKGROUND1].szFile = SJ("背景その1.bmp");
        // A surface made straight from the file reports the load failure code.
        DDSURFACEDATA sd;
        EXPECT_EQ(DDCreateSurfaceFromFile(&sd, "bg.bmp", 1, Mode().depth, 0, 0, 0, 0, 32, 0, 0),
                  DDCSF_LOADIMAGE_ERR);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FixedSetTest, ::testing::ValuesIn(kAllModes), ModeName);

}  // namespace
