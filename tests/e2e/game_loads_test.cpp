// The built default game through the program's own loaders: in every drawing mode the palette,
// the transmit colour and every fixed surface each scene loads come up from the game folder
// without an error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "built_game.h"
#include "gfx/dd.h"
#include "gfx/dd_fixture.h"
#include "gfx/surface_lock.h"
#include "platform/video/video.h"
#include "support/app_folder.h"

namespace {

using gfxtest::kAllModes;
using Mode = gfxtest::GfxMode;

// A copy of the built game folder as the current folder, with a fresh report log.
class GameFolder : public quorvex::test::AppFolder {
public:
    GameFolder() { builtgame::CopyGameFiles(Path()); }
};

std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

class GameLoads : public ::testing::TestWithParam<Mode> {};

TEST_P(GameLoads, EveryFixedSurfaceLoads) {
    // The scenes' load lists: start-up, title, world map (its picture in entry 54), the play
    // scene with the stage backgrounds written into entries 55..62.
    std::vector<int> play = Range(FS_BLOCK, FS_TITLE);
    play.push_back(FS_ACCESSORY);
    play.push_back(FS_WORD);
    for (int i : Range(FS_BACKGROUND1, FS_SPARE_1024_SYS)) play.push_back(i);
    const std::vector<std::vector<int>> lists = {
        {FS_DEBUG_GLYPHS, FS_SYMBOL},
        {FS_TITLE, FS_GAME_MODE, FS_ACCESSORY, FS_WINDOW},
        {FS_WORLD_BACK, FS_WORLD_MAP_CHIP, FS_WORLD_EVENT, FS_ACCESSORY, FS_WINDOW, FS_WORK},
        play};
    const char* backgrounds[] = {"bmp\\back\\Meadow.bmp", "bmp\\back\\Cave.bmp",
                                 "bmp\\back\\Sky.bmp"};

    const Mode& mode = GetParam();
    {
        GameFolder folder;
        const std::vector<DDSURFACEFILE> saved(SurfaceFileTable,
                                               SurfaceFileTable + FIXED_SURFACE_COUNT);
        for (int i = 0; i < 8; ++i)
            SurfaceFileTable[FS_BACKGROUND1 + i].szFile = i < 3 ? backgrounds[i] : "";
        platform::video::SetHeadless(true);
        ASSERT_TRUE(DDInit(mode.d3d, 640, 480, mode.depth, 0, 1, 1, 60, 0, FixedSurface,
                           SurfaceFileTable, FIXED_SURFACE_COUNT));
        if (mode.d3d) LinkSurfaceAliases();
        ASSERT_TRUE(DDLoadPaletteFromFile(PaletteTable, "bmp\\plt\\Palette.bmp"));
        ASSERT_EQ(DDSetTransmitFromFile("bmp\\plt\\Palette.bmp"), 1);
        // The font colour is white in the mode's own channel range.
        EXPECT_GT(PaletteTable[241].peRed, PaletteTable[243].peRed);
        EXPECT_EQ(PaletteTable[241].peRed, PaletteTable[241].peBlue);
        for (const auto& list : lists)
            EXPECT_TRUE(DDLoadSurfaces(FixedSurface, list.data(), int(list.size())));

        // Sizes as drawn, and the transparent corner of a keyed sheet against an opaque title.
        EXPECT_EQ(FixedSurface[FS_TITLE].nWidth, 640);
        EXPECT_EQ(FixedSurface[FS_ACCESSORY].nHeight, 224);
        EXPECT_EQ(FixedSurface[FS_BACKGROUND3].nWidth, 640);
        {
            cSurfaceLock lock;
            ASSERT_TRUE(lock.Lock(&FixedSurface[mode.d3d ? FS_SHOT : FS_SHOT_SYS]));
            EXPECT_EQ(lock.Get(0, 0), mode.d3d ? 0u : dwDDTransmit)
                << "empty shot cell is transparent";
        }
        DDRelease();
        std::copy(saved.begin(), saved.end(), SurfaceFileTable);
        for (DDSURFACEDATA& sd : FixedSurface) sd.lpAlias = nullptr;
        // Start-up lines of the layer are normal; no load may complain.
        for (const std::string& line : folder.ReportLines())
            EXPECT_TRUE(line.find("Err") == std::string::npos &&
                        line.find("err") == std::string::npos &&
                        line.find("\xE5\xA4\xB1\xE6\x95\x97") == std::string::npos)  // "失敗"
                << "report: " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(AllModes, GameLoads, ::testing::ValuesIn(kAllModes), gfxtest::ModeName);

}  // namespace
