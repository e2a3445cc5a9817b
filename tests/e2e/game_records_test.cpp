// The default game's record files through the program's own loaders: the common palette loads
// as start-up loads it, and every stage the world map and the challenge list name loads with
// its hero, its placed objects taking their pictures from the palette.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "built_game.h"
#include "data/data_file_kinds.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "data/project_data.h"
#include "data/stage/palette.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "platform/file_io.h"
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
    GameFolder() { builtgame::CopyGameFiles(Path()); }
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
    } cases[] = {{"data\\stg4\\Meadow.stg4", 240},  {"data\\stg4\\Cave.stg4", 200},
                 {"data\\stg4\\SkyTower.stg4", 20}, {"data\\stg4\\c01-1.stg4", 60},
                 {"data\\stg4\\c02-1.stg4", 60},    {"data\\stg4\\c03-1.stg4", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cStageData play;
        cEdChara hero;
        ASSERT_TRUE(LoadStage(c.name, true, &play, &hero).Ok());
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

TEST(GameRecords, ProjectDataLoadsThroughTheStartUpLoaders) {
    GameFolder folder;
    ASSERT_TRUE(LoadProjectDatabases());
    BuildProjectDatabaseTables();
    ASSERT_TRUE(LoadProjectSystemData("data\\System.dat"));
    ASSERT_TRUE(LoadProjectWorldMap("data\\WorldMap.dat"));
    for (const std::string& line : folder.ReportLines()) ADD_FAILURE() << "report: " << line;

    EXPECT_FALSE(SystemData.strGameTitle.empty());
    EXPECT_EQ(SystemData.SystemSoundNames.size(), 17u);
    for (int32_t bgm : SystemData.SceneBgm) EXPECT_GT(bgm, 0) << "every scene has its music";
    EXPECT_EQ(ProjectIniKeyTable().size(), 11u);
    EXPECT_EQ(ProjectDisplay().strGameTitle, SystemData.strGameTitle);
    EXPECT_EQ(AnimeFrameTables.size(), Database.Anime.size());
    EXPECT_EQ(EffectFrameTables.size(), Database.Effect.size());
    EXPECT_GE(Database.Bgm.size(), 4u);

    // Three stage nodes on a path, each reachable from the start over passable cells.
    int stages = 0;
    for (const cWorldMapNode& node : WorldMap.Nodes) {
        for (const cWorldMapStage& entry : node.Stages) {
            if (entry.nKind == WMSTAGE_WORLD && !entry.strStageFile.empty()) ++stages;
        }
    }
    EXPECT_GE(stages, 3);
    std::vector<std::vector<int>> seen(size_t(WorldMap.nHeight),
                                       std::vector<int>(size_t(WorldMap.nWidth), 0));
    std::vector<std::pair<int, int>> open{{WorldMap.nStartX, WorldMap.nStartY}};
    int reached = 0;
    while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        if (x < 0 || y < 0 || x >= WorldMap.nWidth || y >= WorldMap.nHeight ||
            seen[size_t(y)][size_t(x)])
            continue;
        seen[size_t(y)][size_t(x)] = 1;
        const cWorldMapNode* node = WorldMap.FindNodeAt(x, y);
        if (node) ++reached;
        if (!node && WorldMap.ChipOf(WorldMap.CellAt(x, y)).bImpassable) continue;
        open.insert(open.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    EXPECT_GE(reached, 3);
}

TEST(GameRecords, NewerAndDamagedProjectFilesAreRefusedWithTheirReason) {
    const struct {
        const char* file;
        bool (*load)(const std::string&, LoadStatus*);
    } cases[] = {{"data/System.dat", &LoadProjectSystemData},
                 {"data/WorldMap.dat", &LoadProjectWorldMap}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        {
            GameFolder folder;
            std::string bytes = folder.ReadFile(c.file);
            bytes[0] = 0x4B;  // version 843
            folder.WriteFile(c.file, bytes);
            LoadStatus status;
            EXPECT_FALSE(c.load(c.file, &status));
            EXPECT_EQ(status.result, LoadResult::Newer);
            EXPECT_TRUE(folder.ReportHas("ソフトより上位のバージョンのファイルは使用できません。"));
        }
        {
            GameFolder folder;
            std::string bytes = folder.ReadFile(c.file);
            folder.WriteFile(c.file, bytes.substr(0, bytes.size() / 2));
            LoadStatus status;
            EXPECT_FALSE(c.load(c.file, &status));
            EXPECT_EQ(status.result, LoadResult::Damaged);
            const std::vector<std::string> lines = folder.ReportLines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(fs::path(c.file).filename().string()), std::string::npos)
                << lines[0];
        }
    }
}

TEST(GameRecords, TheDataToolDumpsAndRebuildsEveryProjectFile) {
    // Each file of the game as the data tool sees it: JSON and back to the same bytes.
    const char* files[] = {"System.dat",
                           "WorldMap.dat",
                           "database/AnimeSet.dat",
                           "database/Anime.dat",
                           "database/Bmp_CharaExc.dat",
                           "database/SwordType.dat",
                           "database/Effect.dat",
                           "database/CharaEffect.dat",
                           "database/ScrEffect.dat",
                           "database/Picture.dat",
                           "database/Sound.dat",
                           "database/Bgm.dat"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const fs::path path = fs::path(QUORVEX_GAME_DIR) / "default" / name;
        const DataFileKind* kind = DataFileKindForFile(path.string());
        ASSERT_NE(kind, nullptr);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(platform::ReadWholeFile(path.string(), bytes));
        rec::Json json;
        ASSERT_TRUE(kind->dump(bytes, path.filename().string(), json).Ok());
        EXPECT_EQ(kind->build(json), bytes);
    }
}

}  // namespace
