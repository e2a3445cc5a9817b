// The world map: grid addressing, old layouts, normalisation, look-ups and damaged files.
#include <gtest/gtest.h>

#include "data/worldmap/world_map.h"
#include "data_test_util.h"
#include "platform/text_encoding.h"
#include "support/temp_dir.h"

using datatest::Bytes;

namespace {

std::vector<uint8_t> MapFile(cWorldMap map, int32_t version = DATA_VERSION) {
    WriteContext options;
    options.version = version;
    options.bRepair = version == DATA_VERSION;
    return map.ToFileBytes(options);
}

LoadStatus ReadMap(const std::vector<uint8_t>& bytes, cWorldMap& map) {
    return ReadDataBytes(bytes.data(), bytes.size(), "WorldMap.dat", {},
                         [&](DataReader& in) { rec::ReadRecord(in, map); });
}

cWorldMap MustRead(const std::vector<uint8_t>& bytes) {
    cWorldMap map;
    const LoadStatus status = ReadMap(bytes, map);
    EXPECT_TRUE(status.Ok()) << status.detail;
    return map;
}

cWorldMapStage Stage(const char* file, int32_t kind = WMSTAGE_WORLD) {
    cWorldMapStage stage;
    stage.strStageFile = file;
    stage.nKind = kind;
    return stage;
}

cWorldMapNode Node(int32_t x, int32_t y, std::vector<cWorldMapStage> stages = {Stage("s.stg4")}) {
    cWorldMapNode node;
    node.nX = x;
    node.nY = y;
    node.Stages = std::move(stages);
    return node;
}

// A playable map: five chips, a few cells, two nodes with prioritised entries.
cWorldMap Populated() {
    cWorldMap map;
    map.Chips.resize(5);
    map.Chips[1].bImpassable = 1;
    map.Chips[4].strName = "c4";
    map.Cells[3 + (2 << 5)] = 4;
    map.Cells[19 + (14 << 5)] = 1;
    cWorldMapStage numbered = Stage("data\\stg4\\map.stg4_001");
    numbered.bNumbered = 1;
    numbered.nNumberA = 12;
    numbered.nNumberB = 3;
    numbered.nRequiredTotal = 500;
    map.Nodes = {Node(3, 2, {numbered, Stage("b.stg4")}), Node(10, 7)};
    map.strBackPicture = "bmp\\back.bmp";
    return map;
}

TEST(WorldMap, GridAddressingAndSizing) {
    struct Case {
        int32_t width, pitch, shift;
    } cases[] = {{1, 1, 0}, {2, 2, 1}, {20, 32, 5}, {32, 32, 5}, {33, 64, 6}, {1024, 1024, 10}};
    for (const Case& c : cases) {
        int32_t pitch = -1, shift = -1;
        CalcPitchShift(pitch, shift, c.width);
        EXPECT_EQ(pitch, c.pitch) << c.width;
        EXPECT_EQ(shift, c.shift) << c.width;
    }
    cWorldMap map;
    EXPECT_EQ(map.nPitch, 32);
    EXPECT_EQ(map.Cells.size(), 15u * 32u);
    map.Cells[67] = 9;
    EXPECT_EQ(map.CellAt(3, 2), 9);
    EXPECT_EQ(map.CellAt(-1, 2), 0);

    // Resizing keeps the shared cells at their columns and rows.
    ASSERT_TRUE(map.SetSize(40, 3));
    EXPECT_EQ(map.nPitch, 64);
    EXPECT_EQ(map.Cells.size(), 3u * 64u);
    EXPECT_EQ(map.CellAt(3, 2), 9);
    EXPECT_FALSE(map.SetSize(0, 15));
    EXPECT_FALSE(map.SetSize(20, -1));
    EXPECT_EQ(map.nWidth, 40);
    EXPECT_EQ(map.Cells.size(), 3u * 64u);
}

TEST(WorldMap, DefaultsOfANewProject) {
    const cWorldMap map;
    EXPECT_EQ(map.strName, SJ("ワールド"));
    EXPECT_EQ(map.nStartX, 9);
    EXPECT_EQ(map.nStartY, 7);
    EXPECT_EQ(map.nBackColor, 16);
    EXPECT_TRUE(map.Chips.empty());
    EXPECT_TRUE(map.Nodes.empty());
    ASSERT_EQ(map.NodeTemplates.size(), 1u);
    EXPECT_EQ(map.NodeTemplates[0].strName, SJ("デフォルト"));
    // A map without chips still answers chip questions: a plain passable chip.
    EXPECT_EQ(map.ChipOf(map.CellAt(0, 0)).bImpassable, 0);
}

TEST(WorldMap, RoundTripsAndResavesByteForByte) {
    const std::vector<uint8_t> bytes = MapFile(Populated());
    cWorldMap loaded = MustRead(bytes);
    EXPECT_EQ(loaded.CellAt(3, 2), 4);
    ASSERT_EQ(loaded.Nodes.size(), 2u);
    EXPECT_EQ(loaded.Nodes[0].Stages[0].nNumberA, 12);
    EXPECT_EQ(loaded.Chips[4].strName, "c4");
    EXPECT_EQ(MapFile(loaded), bytes);
    // The body: 8 blocks and 2 texts; entries 14 blocks from 758, 11 from 209, 10 before.
    EXPECT_EQ(rec::CountEntries<cWorldMap>(842), 8);
    EXPECT_EQ(rec::CountTexts<cWorldMap>(842), 2);
    EXPECT_EQ(rec::CountEntries<cWorldMapStage>(842), 14);
    EXPECT_EQ(rec::CountEntries<cWorldMapStage>(757), 11);
    EXPECT_EQ(rec::CountEntries<cWorldMapStage>(208), 10);
}

TEST(WorldMap, OldLayoutsUpgrade) {
    cWorldMap source = Populated();
    const cWorldMap at757 = MustRead(MapFile(source, 757));
    const cWorldMapStage& old = at757.Nodes[0].Stages[0];
    EXPECT_EQ(old.bNumbered, 0);
    EXPECT_EQ(old.nNumberA, 1);
    EXPECT_EQ(old.nNumberB, 0);
    EXPECT_EQ(old.nRequiredTotal, 500);
    EXPECT_EQ(MustRead(MapFile(source, 208)).Nodes[0].Stages[0].nRequiredTotal, 0);
    EXPECT_EQ(MustRead(MapFile(source, 209)).Nodes[0].Stages[0].nRequiredTotal, 500);

    // Before 812 a map had ten fixed chips: five walls, five open.
    for (size_t stored : {size_t{0}, size_t{12}}) {
        source.Chips.assign(stored, cWorldMapChip{});
        for (auto& chip : source.Chips) chip.nValue = 3;
        const cWorldMap old811 = MustRead(MapFile(source, 811));
        ASSERT_EQ(old811.Chips.size(), 10u) << stored;
        for (int32_t i = 0; i < 10; ++i) {
            const cWorldMapChip& chip = old811.Chips[static_cast<size_t>(i)];
            EXPECT_EQ(chip.nPictureCell, i);
            EXPECT_EQ(chip.bImpassable, i < 5 ? 1 : 0);
            EXPECT_EQ(chip.strName, i < 5 ? SJ("移動不可") : SJ("移動可"));
            EXPECT_EQ(chip.nValue, stored ? 3 : 0);  // the values stay
        }
    }
    source.Chips.assign(12, cWorldMapChip{});
    EXPECT_EQ(MustRead(MapFile(source, 812)).Chips.size(), 12u);
}

TEST(WorldMap, NormalisationKeepsGridAndNodesConsistent) {
    cWorldMap map;
    map.Chips.resize(5);
    map.Cells[0] = 7;   // no such chip
    map.Cells[1] = -1;  // no such chip either
    map.Cells[2] = 4;
    map.nStartX = 30;
    map.nStartY = -3;
    map.Nodes = {Node(25, 1), Node(2, 20), Node(19, 14), Node(-1, 0)};
    map.Nodes[2].Stages[0].nStageNumber = 5000;
    map.Nodes[2].Stages[0].nVariable = -8;
    cWorldMap loaded = MustRead(MapFile(map));
    EXPECT_EQ(loaded.Cells[0], 0);
    EXPECT_EQ(loaded.Cells[1], 0);
    EXPECT_EQ(loaded.Cells[2], 4);
    EXPECT_EQ(loaded.nStartX, 19);
    EXPECT_EQ(loaded.nStartY, 0);
    ASSERT_EQ(loaded.Nodes.size(), 2u);  // both nodes outside the grid removed in one pass
    EXPECT_EQ(loaded.Nodes[0].nX, 19);
    EXPECT_EQ(loaded.Nodes[1].nX, -1);  // left alone: no cell ever finds it
    EXPECT_EQ(loaded.Nodes[0].Stages[0].nStageNumber, kClearFlagCount - 1);
    EXPECT_EQ(loaded.Nodes[0].Stages[0].nVariable, 0);
    EXPECT_EQ(loaded.FindNodeAt(19, 14), &loaded.Nodes[0]);
    EXPECT_EQ(loaded.FindNodeAt(25, 1), nullptr);
}

TEST(WorldMap, ActiveEntryFollowsPrerequisiteVariableAndTotal) {
    struct Case {
        int32_t comparison;
        int64_t value, test;
        bool pass;
    } cases[] = {
        {0, 5, 5, true},  {0, 4, 5, false}, {1, 4, 5, true},  {2, 5, 5, true},
        {2, 4, 5, false}, {3, 5, 5, true},  {4, 5, 5, false}, {5, 4, 5, true},
        {6, 9, 3, true},  {6, -9, 3, true}, {6, 7, 3, false}, {6, 7, 0, true},
        {7, 7, 3, true},  {7, 9, 3, false}, {7, 7, 0, false}, {8, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareMapValue(c.comparison, c.value, c.test), c.pass)
            << c.comparison << " " << c.value << " " << c.test;
    }

    std::vector<int32_t> flags(kClearFlagCount, 0), vars(kCommonVariableCount, 0);
    cWorldMapStage locked = Stage("a.stg4");
    locked.nPrerequisite = 3;
    cWorldMapStage gated = Stage("b.stg4");
    gated.nVariable = 1000;
    gated.nComparison = 2;
    gated.nTestValue = 10;
    cWorldMapStage rich = Stage("c.stg4");
    rich.nRequiredTotal = 100;
    const cWorldMapNode node = Node(0, 0, {locked, gated, rich, Stage("d.stg4")});
    EXPECT_EQ(node.FindActiveStage(flags, vars, 0)->strStageFile, "d.stg4");
    EXPECT_EQ(node.FindActiveStage(flags, vars, 100)->strStageFile, "c.stg4");
    vars[1000] = 10;
    EXPECT_EQ(node.FindActiveStage(flags, vars, 0)->strStageFile, "b.stg4");
    flags[3] = 1;
    EXPECT_EQ(node.FindActiveStage(flags, vars, 0)->strStageFile, "a.stg4");
    // Progress lists shorter than an index: the flag is not set, the variable is 0.
    EXPECT_EQ(node.FindActiveStage({}, {}, 0)->strStageFile, "d.stg4");
    EXPECT_EQ(Node(0, 0, {locked}).FindActiveStage({}, {}, 0), nullptr);
}

TEST(WorldMap, FindStageMatchesBaseNamesAndNumbers) {
    cWorldMap map;
    cWorldMapStage numbered = Stage("dir\\map.stg4_001");
    numbered.bNumbered = 1;
    numbered.nNumberA = 1;
    numbered.nNumberB = 2;
    map.Nodes = {Node(0, 0, {Stage("dir\\c01-1.stg4"), Stage("road.stg4", WMSTAGE_ROAD)}),
                 Node(1, 0, {Stage("x-1-1.stg4"), Stage("plain.stg4"), numbered})};
    struct Case {
        const char* name;
        int32_t numbered, a, b;
        bool found;
    } cases[] = {
        {"dir\\c01.", 0, 0, 0, true},  // "-1" cut at its hyphen
        {"dir\\c01-1.", 0, 0, 0, false}, {"plain.", 0, 0, 0, true},
        {"plain", 0, 0, 0, false},      // the dot belongs to the key
        {"road.", 0, 0, 0, false},      // only stage nodes count
        {"x-1.", 0, 0, 0, true},        // only the last "-1" goes
        {"dir\\map.", 0, 0, 0, false},  // a numbered entry needs its numbers
        {"dir\\map.", 1, 1, 2, true},    {"dir\\map.", 1, 1, 3, false},
        {"plain.", 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.FindStage(c.name, c.numbered, c.a, c.b), c.found) << c.name << c.numbered;
    }
}

TEST(WorldMapMalformed, DamagedGridsAndTruncationsAreRefused) {
    const std::vector<uint8_t> good = MapFile(Populated());
    // Body layout: version, B, then width, height, pitch and shift at offsets 8, 12, 16, 20.
    auto patched = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"pitch shift 40", patched(20, 40)},   {"shift not matching pitch", patched(20, 4)},
        {"pitch below width", patched(8, 40)}, {"zero width", patched(8, 0)},
        {"huge height", patched(12, 1 << 20)},
    };
    for (const Case& c : cases) {
        cWorldMap map;
        const LoadStatus status = ReadMap(c.bytes, map);
        EXPECT_EQ(status.result, LoadResult::Damaged) << c.what;
        EXPECT_NE(status.detail.find("WorldMap.dat"), std::string::npos) << c.what;
    }
    // Loading from a file leaves the record as it was.
    quorvex::test::TempDir dir;
    dir.WriteFile("data/WorldMap.dat", std::string(cases[0].bytes.begin(), cases[0].bytes.end()));
    cWorldMap map = Populated();
    LoadStatus status;
    EXPECT_FALSE(map.LoadFromFile("data\\WorldMap.dat", &status));
    EXPECT_EQ(status.result, LoadResult::Damaged);
    EXPECT_EQ(map.Nodes.size(), 2u);
    for (size_t cut = 4; cut < good.size(); cut += 3) {
        cWorldMap map;
        const std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<long>(cut));
        EXPECT_EQ(ReadMap(part, map).result, LoadResult::Damaged) << cut;
    }
}

TEST(WorldMapMalformed, ShortCellListsArePadded) {
    cWorldMap map = Populated();
    map.Cells.resize(40);
    WriteContext options;
    options.bRepair = false;  // keep the short list as a damaged file would have it
    const cWorldMap loaded = MustRead(map.ToFileBytes(options));
    EXPECT_EQ(loaded.Cells.size(), 15u * 32u);
    EXPECT_EQ(loaded.CellAt(19, 14), 0);
}

}  // namespace
