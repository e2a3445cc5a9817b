// Number and time texts, the ranking file of a stage and the question windows.
#include <gtest/gtest.h>

#include "base/number_text.h"
#include "data/system/system_tables.h"
#include "data/user/ranking_file.h"
#include "support/app_folder.h"

namespace {

TEST(NumberText, WidthsFillsAndSigns) {
    struct Case {
        int32_t value;
        int width;
        bool zero;
        bool plus;
        const char* text;
    };
    const Case cases[] = {
        {-5, 3, false, false, "-  5"},
        {-5, 3, true, false, "-005"},
        {7, 0, false, false, "7"},
        {0, 3, false, false, "  0"},
        {42, 1, false, true, "+42"},
        {123456, 4, true, false, "123456"},
        {INT32_MIN, 0, false, false, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberToString(c.value, c.width, c.zero, c.plus), c.text) << c.value;
    EXPECT_EQ(CountDigits(0), 1);
    EXPECT_EQ(CountDigits(-999), 3);
    EXPECT_EQ(CountDigits(INT32_MIN), 10);
    EXPECT_EQ(CountEqual({1, 2, 1, 1}, 1), 3);
}

TEST(NumberText, Times) {
    EXPECT_EQ(FormatTime(745), "00:07.45");
    EXPECT_EQ(FormatTime(59), "00:00.59");
    EXPECT_EQ(FormatTime(600000), "100:00.00");
    // A negative time has one sign, not one per field.
    EXPECT_EQ(FormatTime(-745), "-00:07.45");
}

TEST(RankingFile, NamesByGameType) {
    EXPECT_EQ(MakeRankingFileName(GAMETYPE_FREE, "data\\stg4\\stage01.stg4"),
              "user_data\\free\\stage01.stg4rkg");
    EXPECT_EQ(MakeRankingFileName(GAMETYPE_STORY, "data\\stg4\\map_c005_2."),
              "user_data\\story\\map_c005_2.rkg");
    EXPECT_EQ(MakeRankingFileName(GAMETYPE_CHALLENGE, "data\\stg4\\c01."),
              "user_data\\challenge\\c01.rkg");
    EXPECT_EQ(MakeRankingFileName(GAMETYPE_REPLAY, "a."), "");
}

TEST(RankingFile, RoundTripAndAMissingFileResets) {
    quorvex::test::AppFolder folder;
    folder.MakeDir("user_data/story");
    cRankingSet set;
    set.Tables[0].Insert("abc", 500);
    EXPECT_EQ(SaveRanking(set, GAMETYPE_STORY, "s."), 1);
    EXPECT_TRUE(folder.Exists("user_data/story/s.rkg"));
    cRankingSet read;
    EXPECT_EQ(LoadRanking(read, GAMETYPE_STORY, "s."), 1);
    EXPECT_EQ(read.Tables[0].Entries[0].strName, "abc");
    EXPECT_EQ(LoadRanking(read, GAMETYPE_STORY, "other."), 0);
    EXPECT_EQ(read.Tables[0].Entries[0].bUsed, 0);
    EXPECT_EQ(read.Tables.size(), 5u);
    read.Tables[1].Insert("x", 1);
    EXPECT_EQ(LoadRanking(read, GAMETYPE_REPLAY, "s."), 0);
    EXPECT_EQ(read.Tables[1].Entries[0].bUsed, 0);
    EXPECT_EQ(SaveRanking(read, GAMETYPE_REPLAY, "s."), 0);
}

}  // namespace
