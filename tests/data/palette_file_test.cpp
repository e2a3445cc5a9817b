// The common palette file: entry 0 reset, lists completed, inheritance from the palette being
// read, byte-exact re-save and the start-up load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "support/app_folder.h"

using namespace stagetest;

namespace {

cEdPalette ReadPalette(const std::vector<uint8_t>& bytes) {
    static const DataRefs unknown;
    return MustRead<cEdPalette>(bytes, unknown);
}

TEST(PaletteFile, EntryZeroIsResetAndShortListsCompleted) {
    cEdPalette p;
    p.blocks.clear();
    p.charas = {Chara(4, 0, "zero")};
    p.charas[0].nMaxHp = 50;
    p.charas[0].flows = {Flow(1, 1), Flow(2, 2)};
    p.items = {Item(3)};
    const cEdPalette loaded = ReadPalette(RawBytes(p));
    EXPECT_EQ(loaded.blocks.size(), 2u);
    ASSERT_EQ(loaded.charas.size(), 2u);
    EXPECT_EQ(loaded.charas[0].nMaxHp, 10);
    EXPECT_EQ(loaded.charas[0].nOperator, 1);
    EXPECT_TRUE(loaded.charas[0].strName.empty());
    EXPECT_EQ(loaded.charas[0].flows.size(), 2u);  // the reset leaves the lists
    EXPECT_EQ(loaded.charas[1].nMaxHp, 10);
    EXPECT_EQ(loaded.items.size(), 2u);
    EXPECT_EQ(loaded.items[0].nGraphic, 0);
}

TEST(PaletteFile, AnEmptyListIsWrittenAsTwoEntries) {
    cEdPalette p;
    p.items.clear();
    const std::vector<uint8_t> bytes = p.ToFileBytes();
    // version, empty body (0, 0), two blocks, two characters, then the item count
    cEdPalette back = ReadPalette(bytes);
    EXPECT_EQ(p.items.size(), 2u);
    EXPECT_EQ(back.items.size(), 2u);
    int32_t blockCount;
    std::memcpy(&blockCount, bytes.data() + 12, 4);
    EXPECT_EQ(blockCount, 2);
}

TEST(PaletteFile, EntriesInheritFromEarlierAndLaterEntriesWhileRead) {
    cEdPalette p = CommonFixture();
    // Character 3 takes max HP and flows of the earlier character 2 (loaded by then); item 1
    // takes the graphic of the later item 3, which is still a new default item when 1 reads.
    p.charas[3].nInheritSource = INHERIT_COMMON;
    p.charas[3].nInheritIndex = 2;
    p.charas[3].inheritFlags[23] = p.charas[3].inheritFlags[36] = 1;
    p.items[1].nInheritSource = INHERIT_COMMON;
    p.items[1].nInheritIndex = 3;
    p.items[1].inheritFlags[4] = p.items[1].inheritFlags[9] = 1;
    // A block naming itself.
    p.blocks[2].nInheritSource = INHERIT_COMMON;
    p.blocks[2].nInheritIndex = 2;
    p.blocks[2].inheritFlags.assign(kBlockInheritGroups, 1);
    const cEdPalette loaded = ReadPalette(RawBytes(p));
    EXPECT_EQ(loaded.charas[3].nMaxHp, 222);
    EXPECT_EQ(loaded.charas[3].flows.size(), 2u);
    EXPECT_EQ(loaded.charas[3].strName, "cc3");
    EXPECT_EQ(loaded.items[1].nGraphic, 0);
    EXPECT_EQ(loaded.items[1].nGraphicKind, 2);
    EXPECT_EQ(loaded.items[1].nTakeRule, TAKE_ONCE);
    EXPECT_EQ(loaded.items[3].nTakeRule, TAKE_NEVER);
    EXPECT_EQ(loaded.blocks[2].nGraphic, 12);
    // Palette entries never inherit once loaded.
    for (const cEdChara& c : loaded.charas) {
        EXPECT_EQ(std::count(c.inheritFlags.begin(), c.inheritFlags.end(), 0),
                  static_cast<long>(c.inheritFlags.size()));
    }
    for (const cEdItem& i : loaded.items) {
        EXPECT_EQ(std::count(i.inheritFlags.begin(), i.inheritFlags.end(), 0),
                  static_cast<long>(i.inheritFlags.size()));
    }
}

TEST(PaletteFile, ResavesByteForByte) {
    const std::vector<uint8_t> first = ReadPalette(CommonFixture().ToFileBytes()).ToFileBytes();
    cEdPalette loaded = ReadPalette(first);
    EXPECT_TRUE(loaded.ToFileBytes() == first);
    // The record body registers nothing.
    int32_t body[2];
    std::memcpy(body, first.data() + 4, 8);
    EXPECT_EQ(body[0], 0);
    EXPECT_EQ(body[1], 0);
}

TEST(PaletteFile, StartUpLoadKeepsThePaletteOnFailure) {
    quorvex::test::AppFolder folder;
    cEdPalette p = CommonFixture();
    folder.WriteFile("data/CommonPalette.cplt4", AsString(p.ToFileBytes()));
    std::vector<uint8_t> newer = p.ToFileBytes();
    PutI32(newer, 0, DATA_VERSION + 1);
    folder.WriteFile("data/Newer.cplt4", AsString(newer));
    std::vector<uint8_t> cut = p.ToFileBytes();
    cut.resize(cut.size() - 3);
    folder.WriteFile("data/Cut.cplt4", AsString(cut));

    const cEdPalette saved = CommonPalette();
    ASSERT_TRUE(LoadCommonPalette("data\\CommonPalette.cplt4"));
    EXPECT_EQ(CommonPalette().charas.size(), 4u);
    EXPECT_EQ(CommonPalette().charas[2].nMaxHp, 222);
    for (const char* bad : {"data\\Newer.cplt4", "data\\Cut.cplt4", "data\\Missing.cplt4"}) {
        EXPECT_FALSE(LoadCommonPalette(bad)) << bad;
        EXPECT_EQ(CommonPalette().charas.size(), 4u) << bad;
    }
    // The damaged file is named in the report log.
    const std::vector<std::string> lines = folder.ReportLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Cut.cplt4") != std::string::npos;
    }));
    CommonPalette() = saved;
}

}  // namespace
