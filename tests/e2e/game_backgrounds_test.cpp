// The bundled game's stage backgrounds meet themselves where they repeat: play tiles a
// background's picture over the screen, so a picture that scrolls (or is narrower or lower than
// the screen) shows its last column beside its first and its last row above its first. Each such
// seam must blend as the picture's own neighbouring columns (rows) do: no vertical line through
// the hills and clouds where the picture starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "data/stage/stage_loader.h"
#include "gfx/bitmap_file.h"

#ifndef QUORVEX_GAME_DIR
#error "QUORVEX_GAME_DIR names the built default game folder"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// How many pixels of line `a` and line `b` differ: columns when `columns`, else rows.
int LinesDiffer(const BitmapImage& picture, bool columns, int a, int b) {
    const int length = columns ? picture.height : picture.width;
    int differ = 0;
    for (int i = 0; i < length; ++i) {
        const uint32_t first = columns ? picture.Pixel(a, i) : picture.Pixel(i, a);
        const uint32_t second = columns ? picture.Pixel(b, i) : picture.Pixel(i, b);
        differ += first != second;
    }
    return differ;
}

struct Seam {
    int differ = 0;          // pixels where the last line and the first differ
    int steepestInside = 0;  // the most pixels two neighbouring lines inside differ in
};

Seam SeamOf(const BitmapImage& picture, bool columns) {
    const int count = columns ? picture.width : picture.height;
    Seam seam;
    seam.differ = LinesDiffer(picture, columns, count - 1, 0);
    for (int line = 0; line + 1 < count; ++line)
        seam.steepestInside =
            std::max(seam.steepestInside, LinesDiffer(picture, columns, line, line + 1));
    return seam;
}

// Every enabled picture background of every stage the game ships, with the way it repeats. A
// background repeats across when it scrolls that way at all (by the camera or by itself) or is
// smaller than the screen: the camera of a stage as wide as the screen stands still, but its
// margins may still set it off its first column, so any scroll counts.
TEST(GameBackgrounds, EveryRepeatingBackgroundMeetsItselfWhereItRepeats) {
    const fs::path game = QUORVEX_GAME_DIR;
    std::set<std::string> checkedAcross;
    int stages = 0;
    for (const auto& entry : fs::directory_iterator(game / "default" / "stg4")) {
        cStageData stage;
        const LoadStatus read = ReadStageFile(entry.path().string(), stage);
        ASSERT_TRUE(read.Ok()) << entry.path() << ": " << read.detail;
        ++stages;
        for (const cEdBackground& b : stage.backgrounds) {
            if (!b.bEnabled || b.bColourFill || b.strPicture.empty()) continue;
            SCOPED_TRACE(entry.path().filename().string() + ": " + b.strPicture);
            BitmapImage picture;
            std::string error;
            ASSERT_TRUE(LoadBitmapFile((game / "").string() + b.strPicture, &picture, &error))
                << error;
            const bool across = b.bAutoScrollX || b.dScrollX != 0.0 || picture.width < kScreenWidth;
            const bool down = b.bAutoScrollY || b.dScrollY != 0.0 || picture.height < kScreenHeight;
            for (const bool columns : {true, false}) {
                if (!(columns ? across : down)) continue;
                const Seam seam = SeamOf(picture, columns);
                EXPECT_LE(seam.differ, seam.steepestInside)
                    << (columns ? "its last column and its first" : "its last row and its first")
                    << " differ in " << seam.differ << " pixels, neighbours inside in at most "
                    << seam.steepestInside;
                if (columns) checkedAcross.insert(b.strPicture);
            }
        }
    }
    EXPECT_EQ(stages, 6);
    // The first stage every newcomer plays, the cave and the sky tower scroll across.
    EXPECT_EQ(checkedAcross, (std::set<std::string>{"bmp\\back\\Cave.bmp", "bmp\\back\\Meadow.bmp",
                                                    "bmp\\back\\Sky.bmp"}));
}

}  // namespace
