// The default game's record files through the program's own loaders: the common palette loads
// as start-up loads it, and every stage the world map and the challenge list name loads with
// its hero, its placed objects taking their pictures from the palette.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/stage/palette.h"
#include "data/stage/stage_loader.h"
#include "support/app_folder.h"

#ifndef QUORVEX_GAME_DIR
#error "QUORVEX_GAME_DIR names the built default game folder"
#endif

namespace {

namespace fs = std::filesystem;

// A copy of the built game folder as the current folder, "default\" copied to "data\" as the
// first start does.
class GameFolder : public quorvex::test::AppFolder {
public:
    GameFolder() {
        fs::copy(QUORVEX_GAME_DIR, Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(Path() / "default", Path() / "data", fs::copy_options::recursive);
    }
};

TEST(GameRecords, PaletteAndEveryStageLoad) {
    GameFolder folder;
    ASSERT_TRUE(LoadCommonPalette("data\\CommonPalette.cplt4"));
    const cEdPalette& palette = CommonPalette();
    ASSERT_GE(palette.charas.size(), 4u);
    EXPECT_EQ(palette.charas[1].nOperator, 0) << "palette character 1 is the player's hero";

    struct Case {
        const char* name;
        int width;
    } cases[] = {{"data\\stg4\\Meadow.stg4", 64}, {"data\\stg4\\Cave.stg4", 64}, {"data\\stg4\\SkyTower.stg4", 64},
                 {"data\\stg4\\c01-1.stg4", 64}, {"data\\stg4\\c02-1.stg4", 64}, {"data\\stg4\\c03-1.stg4", 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cStageData play;
        cEdChara hero;
        ASSERT_TRUE(LoadStage(c.name, true, &play, &hero));
        const cStageData& stage = LoadedStage();
        EXPECT_EQ(stage.nWidth, c.width);
        EXPECT_EQ(play.nWidth, c.width);
        ASSERT_GE(stage.FindHero(), 0);
        EXPECT_EQ(hero.nGraphic, 1) << "the hero takes its picture from the palette";
        EXPECT_EQ(hero.flows.size(), palette.charas[1].flows.size());
        // Every placed block and item took a picture from the palette.
        for (const cEdBlock& b : stage.blocks) EXPECT_GT(b.nGraphic, 0);
        for (const cEdItem& i : stage.items) EXPECT_GT(i.nGraphic, 0);
        EXPECT_FALSE(stage.items.empty());
    }
    for (const std::string& line : folder.ReportLines()) ADD_FAILURE() << "report: " << line;
}

}  // namespace
