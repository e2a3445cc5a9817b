// The names of the fixed surfaces against the table they index: a name one place off would
// draw a scene from the wrong sheet.
#include <gtest/gtest.h>

#include <string>

#include "gfx/dd.h"
#include "platform/text_encoding.h"

namespace {

TEST(FixedSurfaceNames, BitmapsAreTheFilesTheirNamesSay) {
    const struct {
        int id;
        std::string file;
    } rows[] = {
        {FS_PALETTE, "bmp\\plt\\Palette.bmp"},
        {FS_DEBUG_GLYPHS, "bmp\\Debug.bmp"},
        {FS_BLOCK, "bmp\\Block.bmp"},
        {FS_SHOT, "bmp\\Shot.bmp"},
        {FS_SHOT_MIRROR_SYS, "bmp\\Shot.bmp"},
        {FS_ITEM, "bmp\\Item.bmp"},
        {FS_ITEM_MINI, "bmp\\Item_Mini.bmp"},
        {FS_MARK_SYS, "bmp\\Mark.bmp"},
        {FS_WINDOW, "bmp\\Window.bmp"},
        {FS_STATUS_WINDOW, "bmp\\StatusWindow.bmp"},
        {FS_TITLE, "bmp\\Title.bmp"},
        {FS_GAME_MODE, "bmp\\GameMode.bmp"},
        {FS_ACCESSORY, "bmp\\Accessory.bmp"},
        {FS_SYMBOL, "bmp\\Symbol.bmp"},
        {FS_WORD, "bmp\\Word.bmp"},
        {FS_WORLD_MAP_CHIP, "bmp\\WorldMapChip.bmp"},
        {FS_WORLD_EVENT, "bmp\\WorldEvent.bmp"},
        {FS_WORLD_BACK, "bmp\\WorldBack.bmp"},
        {FS_BACKGROUND1, SJ("背景その1.bmp")},
        {FS_BACKGROUND8, SJ("背景その8.bmp")},
    };
    for (const auto& row : rows) EXPECT_EQ(SurfaceFileTable[row.id].szFile, row.file) << row.id;
}

TEST(FixedSurfaceNames, CharacterSheetsComeInPlainMirroredAndSystemMemoryFour) {
    const int plain[] = {FS_CHARA1, FS_CHARA2, FS_CHARA3, FS_CHARA4,
                         FS_CHARA5, FS_CHARA6, FS_CHARA7, FS_CHARA8};
    const int mirror[] = {FS_CHARA1_MIRROR, FS_CHARA2_MIRROR, FS_CHARA3_MIRROR, FS_CHARA4_MIRROR,
                          FS_CHARA5_MIRROR, FS_CHARA6_MIRROR, FS_CHARA7_MIRROR, FS_CHARA8_MIRROR};
    const int plainSys[] = {FS_CHARA1_SYS, FS_CHARA2_SYS, FS_CHARA3_SYS, FS_CHARA4_SYS,
                            FS_CHARA5_SYS, FS_CHARA6_SYS, FS_CHARA7_SYS, FS_CHARA8_SYS};
    const int mirrorSys[] = {FS_CHARA1_MIRROR_SYS, FS_CHARA2_MIRROR_SYS, FS_CHARA3_MIRROR_SYS,
                             FS_CHARA4_MIRROR_SYS, FS_CHARA5_MIRROR_SYS, FS_CHARA6_MIRROR_SYS,
                             FS_CHARA7_MIRROR_SYS, FS_CHARA8_MIRROR_SYS};
    for (int i = 0; i < 8; ++i) {
        const std::string file = "bmp\\Character" + std::to_string(i + 1) + ".bmp";
        for (int id : {plain[i], mirror[i], plainSys[i], mirrorSys[i]})
            EXPECT_EQ(SurfaceFileTable[id].szFile, file) << id;
        EXPECT_EQ(SurfaceFileTable[plain[i]].nMirrorWidth, 0);
        EXPECT_EQ(SurfaceFileTable[mirror[i]].nMirrorWidth, 32);
        EXPECT_EQ(SurfaceFileTable[plainSys[i]].nMirrorWidth, 0);
        EXPECT_EQ(SurfaceFileTable[mirrorSys[i]].nMirrorWidth, 32);
        EXPECT_EQ(SurfaceFileTable[plain[i]].nMemory, 0);
        EXPECT_EQ(SurfaceFileTable[plainSys[i]].nMemory, 1);
        EXPECT_EQ(SurfaceFileTable[mirrorSys[i]].nMemory, 1);
    }
    EXPECT_EQ(SurfaceFileTable[FS_SHOT_MIRROR].nMirrorWidth, 16);
    EXPECT_EQ(SurfaceFileTable[FS_SHOT_SYS].nMemory, 1);
}

TEST(FixedSurfaceNames, BlankSurfacesHaveTheirSizes) {
    const struct {
        int id, width, height;
    } rows[] = {
        {FS_SHOT_SHEET, 256, 960},   {FS_SHOT_SHEET_MIRROR, 256, 960},
        {FS_SIGHT_MASK, 640, 480},   {FS_SIGHT_PATTERN, 640, 480},
        {FS_WORK, 640, 480},         {FS_WORK_SYS, 640, 480},
        {FS_SPARE_1024, 1024, 1024}, {FS_SPARE_1024_SYS, 1024, 1024},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SurfaceFileTable[row.id].szFile, DD_NOFILE) << row.id;
        EXPECT_EQ(SurfaceFileTable[row.id].nBlankWidth, row.width) << row.id;
        EXPECT_EQ(SurfaceFileTable[row.id].nBlankHeight, row.height) << row.id;
    }
    // The sight mask is drawn keyed over the scene; its pattern is not.
    EXPECT_EQ(SurfaceFileTable[FS_SIGHT_MASK].nColorKey, 1);
    EXPECT_EQ(SurfaceFileTable[FS_SIGHT_PATTERN].nColorKey, 0);
}

}  // namespace
