// Option.dat, the ranking tables as records, and the data tool's dump and build of the
// user's files.
#include <gtest/gtest.h>

#include "base/path_table.h"
#include "data/data_file_kinds.h"
#include "data/system/system_data.h"
#include "data/user/option_data.h"
#include "data/user/ranking_set.h"
#include "data/user/user_data.h"
#include "data/worldmap/world_map.h"
#include "data_test_util.h"
#include "platform/text_encoding.h"
#include "program/app_links.h"
#include "support/temp_dir.h"

using datatest::Bytes;
using quorvex::test::TempDir;

namespace {

LoadStatus ReadOptions(const std::vector<uint8_t>& bytes, cOptionData& o) {
    return ReadDataBytes(bytes.data(), bytes.size(), "Option.dat", {},
                         [&](DataReader& in) { rec::ReadRecord(in, o); });
}

std::vector<uint8_t> OptionFile(int32_t colour, int32_t bgm, int32_t level, int32_t mode,
                                const std::string& name) {
    return Bytes().I32(842).I32(4).I32(colour).I32(bgm).I32(level).I32(mode).I32(1).Text(name).data;
}

}  // namespace

TEST(OptionData, DefaultsWhenTheFileIsMissingAndTheirExactBytes) {
    TempDir dir;
    cOptionData o;
    o.nSeLevel = 3;
    EXPECT_FALSE(LoadOptionData(PathTable[PATH_OPTION], o));
    EXPECT_EQ(o.nSeLevel, 3);  // nothing read, nothing changed

    const cOptionData fresh;
    EXPECT_EQ(fresh.nColorSet, 0);
    EXPECT_EQ(fresh.bBgm, 1);
    EXPECT_EQ(fresh.nSeLevel, 7);
    EXPECT_EQ(fresh.nRankMode, 0);
    EXPECT_EQ(fresh.strFixedName, "aaa");
    EXPECT_EQ(cOptionData().ToFileBytes(), OptionFile(0, 1, 7, 0, "aaa"));
    EXPECT_EQ(cOptionData().ToFileBytes().size(), 36u);

    dir.MakeDir("user_data");
    cOptionData edited;
    edited.nColorSet = 23;
    edited.bBgm = 0;
    edited.nSeLevel = 10;
    edited.nRankMode = 3;
    edited.strFixedName = SJ("あい");
    ASSERT_TRUE(SaveOptionData(PathTable[PATH_OPTION], edited));
    EXPECT_FALSE(dir.Exists("user_data/Option.dat.tmp"));
    cOptionData loaded;
    ASSERT_TRUE(LoadOptionData(PathTable[PATH_OPTION], loaded));
    EXPECT_EQ(loaded.ToFileBytes(), edited.ToFileBytes());
}

TEST(OptionData, ValuesThatIndexATableAreClampedOnLoad) {
    const struct {
        int32_t colour, bgm, level, mode;
        std::string name;
        int32_t wantColour, wantBgm, wantLevel, wantMode;
        std::string wantName;
    } cases[] = {
        {150, 5, 50, 9, "abcdef", 0, 1, 10, 3, "abc"},
        {-1, -1, -3, -2, "", 0, 1, 0, 0, ""},
        {23, 0, 10, 3, "ab", 23, 0, 10, 3, "ab"},
        // three characters, a double-byte one counting as one
        {5, 1, 0, 1, SJ("ゆうしゃ"), 5, 1, 0, 1, SJ("ゆうし")},
        {5, 1, 0, 1, "a" + SJ("ゆう") + "b", 5, 1, 0, 1, "a" + SJ("ゆう")},
    };
    for (const auto& c : cases) {
        cOptionData o;
        ASSERT_TRUE(ReadOptions(OptionFile(c.colour, c.bgm, c.level, c.mode, c.name), o).Ok());
        EXPECT_EQ(o.nColorSet, c.wantColour) << c.colour;
        EXPECT_EQ(o.bBgm, c.wantBgm) << c.bgm;
        EXPECT_EQ(o.nSeLevel, c.wantLevel) << c.level;
        EXPECT_EQ(o.nRankMode, c.wantMode) << c.mode;
        EXPECT_EQ(o.strFixedName, c.wantName);
    }
    // Damaged files change nothing.
    const std::vector<uint8_t> good = OptionFile(3, 1, 7, 0, "aaa");
    for (size_t size = 0; size < good.size(); ++size) {
        cOptionData o;
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
        EXPECT_FALSE(ReadOptions(cut, o).Ok()) << size;
    }
    cOptionData o;
    EXPECT_FALSE(
        ReadOptions(
            Bytes().I32(842).I32(5).I32(0).I32(1).I32(7).I32(0).I32(0).I32(1).Text("a").data, o)
            .Ok());
}

TEST(RankingSet, FreshSetAndTheInsertRule) {
    const cRankingSet set;
    ASSERT_EQ(set.Tables.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(set.Tables[i].Entries.size(), 20u);
        EXPECT_EQ(set.Tables[i].bHigherBetter, i == RANK_CLEARTIME ? 0 : 1) << i;
    }
    cRankTable high = set.Tables[RANK_SCORE];
    EXPECT_EQ(high.FindInsertPos(0), 0);
    high.Insert("a", 50);
    high.Insert("b", 80);
    high.Insert("c", 50);  // after the equal score
    EXPECT_EQ(high.Entries[0].strName, "b");
    EXPECT_EQ(high.Entries[1].strName, "a");
    EXPECT_EQ(high.Entries[2].strName, "c");
    EXPECT_EQ(high.Entries.size(), 20u);
    for (int i = 0; i < 30; ++i) high.Insert("z", 100 + i);
    EXPECT_EQ(high.Entries.size(), 20u);
    EXPECT_EQ(high.Entries[0].nScore, 129);
    EXPECT_EQ(high.FindInsertPos(100), -1);
    high.Insert("late", 100);  // no place: appended and dropped
    EXPECT_EQ(high.Entries.back().nScore, 110);

    cRankTable low = set.Tables[RANK_CLEARTIME];
    low.Insert("slow", 900);
    low.Insert("fast", 300);
    EXPECT_EQ(low.Entries[0].strName, "fast");
}

TEST(RankingSet, FileLayoutAndOldFiles) {
    cRankingSet set;
    set.Tables[1].Insert(SJ("なまえ"), 42);
    const std::vector<uint8_t> bytes = set.ToFileBytes();
    Bytes want;
    want.I32(842).I32(0).I32(0).I32(5);
    for (size_t t = 0; t < 5; ++t) {
        want.I32(1).I32(t == 2 ? 0 : 1).I32(0).I32(20);
        for (int e = 0; e < 20; ++e) {
            const bool named = t == 1 && e == 0;
            want.I32(2)
                .I32(named ? 1 : 0)
                .I32(named ? 42 : 0)
                .I32(1)
                .Text(named ? SJ("なまえ") : "");
        }
    }
    EXPECT_EQ(bytes, want.data);

    // Version 180 and older: exactly five tables, HP and SP rank high first.
    Bytes old;
    old.I32(180).I32(0).I32(0).I32(3);
    for (int t = 0; t < 3; ++t) {
        old.I32(1).I32(0).I32(0).I32(20);
        for (int e = 0; e < 20; ++e) old.I32(2).I32(0).I32(0).I32(1).Text("");
    }
    cRankingSet loaded;
    ASSERT_TRUE(ReadDataBytes(old.data.data(), old.data.size(), "a.rkg", {}, [&](DataReader& in) {
                    rec::ReadRecord(in, loaded);
                }).Ok());
    ASSERT_EQ(loaded.Tables.size(), 5u);
    EXPECT_EQ(loaded.Tables[0].bHigherBetter, 0);
    EXPECT_EQ(loaded.Tables[3].bHigherBetter, 1);
    EXPECT_EQ(loaded.Tables[4].bHigherBetter, 1);
    EXPECT_EQ(loaded.Tables[4].Entries.size(), 20u);

    // A current file with a table short of rows still gives every genre 20 rows.
    Bytes shortTable;
    shortTable.I32(842).I32(0).I32(0).I32(1).I32(1).I32(1).I32(0).I32(2);
    for (int e = 0; e < 2; ++e) shortTable.I32(2).I32(1).I32(7).I32(1).Text("x");
    cRankingSet repaired;
    ASSERT_TRUE(ReadDataBytes(shortTable.data.data(), shortTable.data.size(), "b.rkg", {},
                              [&](DataReader& in) { rec::ReadRecord(in, repaired); })
                    .Ok());
    ASSERT_EQ(repaired.Tables.size(), 5u);
    EXPECT_EQ(repaired.Tables[0].Entries.size(), 20u);
    EXPECT_EQ(repaired.Tables[0].Entries[1].nScore, 7);
    EXPECT_EQ(repaired.Tables[2].bHigherBetter, 0);
}

TEST(UserFileKinds, DumpThenBuildGivesTheSameBytes) {
    SystemData = cSystemData();
    WorldMap = cWorldMap();
    cUserData progress;
    progress.nTotalScore = 4242;
    progress.strEntryName = SJ("ゆう");
    progress.Time = {2025, 1, 3, 2, 10, 11, 12, 13};
    progress.HeroStatus[0].Chara.strName = "hero";
    progress.HeroStatus[0].Chara.flows.resize(1);
    progress.RecordStageResult("s.", "s.", 0, 0, 0, 10);
    cOptionData options;
    options.nSeLevel = 2;
    cRankingSet ranking;
    ranking.Tables[0].Insert("abc", 99);
    const struct {
        const char* file;
        const char* kind;
        std::vector<uint8_t> bytes;
    } files[] = {
        {"Story07.dat", "progress", progress.ToFileBytes()},
        {"Challenge.dat", "progress", progress.ToFileBytes()},
        {"Option.dat", "option", options.ToFileBytes()},
        {"map_c005_2.rkg", "ranking", ranking.ToFileBytes()},
    };
    for (const auto& f : files) {
        const DataFileKind* kind = DataFileKindForFile(std::string("user_data\\x\\") + f.file);
        ASSERT_NE(kind, nullptr) << f.file;
        EXPECT_STREQ(kind->name, f.kind);
        rec::Json json;
        ASSERT_TRUE(kind->dump(f.bytes, f.file, json).Ok()) << f.file;
        EXPECT_EQ(kind->build(json), f.bytes) << f.file;
    }
    EXPECT_EQ(DataFileKindForFile("Story100.dat"), nullptr);
    EXPECT_EQ(DataFileKindForFile("Storyab.dat"), nullptr);
}

TEST(OptionData, StartUpReadsTheOptionFileClamped) {
    TempDir dir;
    const std::vector<uint8_t> file = OptionFile(30, 0, 50, 1, "xy");
    dir.WriteFile("user_data/Option.dat", std::string(file.begin(), file.end()));
    AppLinks& links = GetAppLinks();
    links.LoadOptions(PathTable[PATH_OPTION]);
    const OptionValues values = links.Options();
    EXPECT_EQ(values.nColorSet, 0);
    EXPECT_EQ(values.bBgm, 0);
    EXPECT_EQ(values.nSoundLevel, 10);
    EXPECT_EQ(OptionData.strFixedName, "xy");
    OptionData = cOptionData();
}
