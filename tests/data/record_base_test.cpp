// The record base: body layout, versions, texts, bounded reading, files, copies and JSON.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "behaviour_test_util.h"
#include "data/record/record_json.h"
#include "data/record/save_object.h"
#include "data_test_util.h"
#include "platform/text_encoding.h"
#include "support/temp_dir.h"

using datatest::Bytes;
using datatest::ReadInto;
using datatest::WriteAt;
using quorvex::test::TempDir;

namespace {

// A menu entry: one int32 and one text.
struct MenuEntry : cSaveObject<MenuEntry> {
    int32_t bEnabled = 1;
    std::string strCaption;
    static constexpr auto Layout() {
        return std::tuple{rec::Num("enabled", &MenuEntry::bEnabled),
                          rec::Str("caption", &MenuEntry::strCaption)};
    }
};

// A record whose layout grew: a member from 100 in the middle, an array, a double, a dropped
// pair of old scratch values, a text from 300, a list of sub-records and a value list.
struct Grown : cSaveObject<Grown> {
    uint8_t nKind = 7;
    int16_t nLate = 55;  // stored from 100
    std::array<int16_t, 3> values{1, 2, 3};
    double dFactor = 0.5;
    std::string strName = "n";
    std::string strLate = "late";  // stored from 300
    std::vector<MenuEntry> entries;
    std::vector<int32_t> params;
    std::optional<MenuEntry> sub;
    int upgraded = 0;  // not stored
    static constexpr auto Layout() {
        return std::tuple{rec::Num("kind", &Grown::nKind),
                          rec::Skip<int16_t, 2>(rec::Before(50)),
                          rec::Num("late", &Grown::nLate, rec::Since(100)),
                          rec::Num("values", &Grown::values),
                          rec::Str("name", &Grown::strName),
                          rec::Num("factor", &Grown::dFactor),
                          rec::Str("lateName", &Grown::strLate, rec::Since(300)),
                          rec::List("entries", &Grown::entries),
                          rec::Values("params", &Grown::params, {}, 64),
                          rec::Opt("sub", &Grown::sub, rec::Since(200))};
    }
    void AfterRead(const ReadContext& ctx) {
        if (ctx.version < DATA_VERSION) ++upgraded;
    }
};

// A record that holds itself: a nesting bomb.
struct Nest : cSaveObject<Nest> {
    int32_t nValue = 0;
    std::vector<Nest> inner;
    static constexpr auto Layout() {
        return std::tuple{rec::Num("value", &Nest::nValue), rec::List("inner", &Nest::inner)};
    }
};

TEST(RecordBody, MenuEntryMatchesTheDocumentedBytes) {
    MenuEntry entry;
    entry.strCaption = "abc";
    const std::vector<uint8_t> expected{0x4A, 0x03, 0, 0, 1, 0, 0, 0, 1,    0,    0,    0,
                                        1,    0,    0, 0, 4, 0, 0, 0, 0x61, 0x62, 0x63, 0};
    EXPECT_EQ(entry.ToFileBytes(), expected);

    entry.strCaption.clear();
    const std::vector<uint8_t> empty{0x4A, 0x03, 0, 0, 1, 0, 0, 0, 1, 0,
                                     0,    0,    1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(entry.ToFileBytes(), empty);

    MenuEntry loaded;
    loaded.strCaption = "old";
    ASSERT_TRUE(ReadInto(empty, loaded).Ok());
    EXPECT_EQ(loaded.strCaption, "");
    EXPECT_EQ(loaded.bEnabled, 1);
}

TEST(RecordBody, TextsAreCutAtZeroAndLoseCarriageReturns) {
    struct Case {
        std::string stored, loaded;
    } cases[] = {{"abc", "abc"}, {"", ""}, {"a\r\nb", "a\nb"}, {"\r", ""}};
    for (const Case& c : cases) {
        MenuEntry loaded;
        const auto bytes = Bytes().I32(842).I32(1).I32(0).I32(1).Text(c.stored).data;
        ASSERT_TRUE(ReadInto(bytes, loaded).Ok()) << c.stored;
        EXPECT_EQ(loaded.strCaption, c.loaded);
    }
    MenuEntry entry;
    entry.strCaption = std::string("ab\0cd", 5);
    const auto bytes = entry.ToFileBytes();
    EXPECT_EQ(bytes, Bytes().I32(842).I32(1).I32(1).I32(1).Text("ab").data);
    EXPECT_EQ(entry.strCaption, "ab");  // cut in memory too
}

TEST(RecordVersions, OldLayoutsReadWithDefaultsAndResaveWhole) {
    Grown source;
    source.nKind = 3;
    source.nLate = 99;
    source.values = {7, 8, 9};
    source.dFactor = -2.25;
    source.strName = "x";
    source.strLate = "y";
    source.entries.resize(2);
    source.entries[1].strCaption = "second";
    source.params = {4, 5};
    source.sub.emplace();

    struct Case {
        int32_t version;
        int16_t late;
        const char* lateName;
        bool hasSub;
    } cases[] = {{INT32_MIN, 55, "late", false}, {-5, 55, "late", false},  {0, 55, "late", false},
                 {49, 55, "late", false},        {50, 55, "late", false},  {99, 55, "late", false},
                 {100, 99, "late", false},       {199, 99, "late", false}, {200, 99, "late", true},
                 {299, 99, "late", true},        {300, 99, "y", true},     {842, 99, "y", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Grown loaded;
        ASSERT_TRUE(ReadInto(WriteAt(source, c.version), loaded).Ok());
        EXPECT_EQ(loaded.nKind, 3);
        EXPECT_EQ(loaded.nLate, c.late);
        EXPECT_EQ(loaded.values, source.values);
        EXPECT_EQ(loaded.dFactor, -2.25);
        EXPECT_EQ(loaded.strLate, c.lateName);
        EXPECT_EQ(loaded.sub.has_value(), c.hasSub);
        ASSERT_EQ(loaded.entries.size(), 2u);
        EXPECT_EQ(loaded.entries[1].strCaption, "second");
        EXPECT_EQ(loaded.params, source.params);
        EXPECT_EQ(loaded.upgraded, c.version < 842 ? 1 : 0);
        // Saved again, the record has the current layout whatever it was read from.
        Grown again;
        ASSERT_TRUE(ReadInto(loaded.ToFileBytes(), again).Ok());
        EXPECT_EQ(again.nLate, c.late);
        EXPECT_EQ(again.strLate, c.lateName);
    }
    // The old scratch pair is in the bytes of files before version 50 only, 0 and below too.
    EXPECT_EQ(WriteAt(source, 49).size(), WriteAt(source, 50).size() + 4);
    EXPECT_EQ(WriteAt(source, -5), [&] {
        auto bytes = WriteAt(source, 49);
        const int32_t version = -5;
        std::memcpy(bytes.data(), &version, 4);
        return bytes;
    }());
    EXPECT_EQ(rec::CountEntries<Grown>(INT32_MIN), 4);
    EXPECT_EQ(rec::CountEntries<Grown>(0), 4);
    EXPECT_EQ(rec::CountEntries<Grown>(49), 4);
    EXPECT_EQ(rec::CountEntries<Grown>(99), 3);
    EXPECT_EQ(rec::CountEntries<Grown>(842), 4);
    EXPECT_EQ(rec::CountTexts<Grown>(299), 1);
    EXPECT_EQ(rec::CountTexts<Grown>(300), 2);
}

// Only a version above the program's own is refused; every lower one, 0 and below included,
// reads at the oldest layout.
TEST(RecordVersions, OnlyNewerVersionsAreRefused) {
    for (int32_t version : {843, 900, INT32_MAX}) {
        SCOPED_TRACE(version);
        MenuEntry entry;
        entry.strCaption = "keep";
        const auto bytes = Bytes().I32(version).I32(1).I32(0).I32(1).Text("new").data;
        const LoadStatus status = ReadInto(bytes, entry);
        EXPECT_EQ(status.result, LoadResult::Newer);
        EXPECT_EQ(status.version, version);
        EXPECT_NE(status.detail.find("fixture.dat"), std::string::npos);
        EXPECT_EQ(entry.strCaption, "keep");
    }
    for (int32_t version : {842, 1, 0, -5, INT32_MIN}) {
        SCOPED_TRACE(version);
        MenuEntry entry;
        const auto bytes = Bytes().I32(version).I32(1).I32(0).I32(1).Text("x").data;
        const LoadStatus status = ReadInto(bytes, entry);
        EXPECT_TRUE(status.Ok()) << status.detail;
        EXPECT_EQ(status.version, version);
        EXPECT_EQ(entry.strCaption, "x");
    }
}

// Damaged files give a clear error naming the file, never a crash.
TEST(RecordReader, MalformedBodiesAreDamaged) {
    const auto good = Bytes().I32(842).I32(1).I32(1).I32(1).Text("abc").data;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty file", {}, "too short"},
        {"two bytes", {0x4A, 0x03}, "too short"},
        {"text length 0", Bytes().I32(842).I32(1).I32(1).I32(1).I32(0).data, "text length 0"},
        {"text length -1", Bytes().I32(842).I32(1).I32(1).I32(1).I32(-1).data, "text length -1"},
        {"text length huge", Bytes().I32(842).I32(1).I32(1).I32(1).I32(INT32_MAX).data,
         "above the limit"},
        {"text beyond end", Bytes().I32(842).I32(1).I32(1).I32(1).I32(9).Raw("ab").data,
         "beyond the end"},
        {"negative member count", Bytes().I32(842).I32(-1).data, "member count -1"},
        {"surplus member count", Bytes().I32(842).I32(2).I32(1).I32(1).Text("a").data,
         "member count 2"},
        {"surplus text count", Bytes().I32(842).I32(1).I32(1).I32(2).Text("a").Text("b").data,
         "text count 2"},
        {"missing text count", Bytes().I32(842).I32(1).I32(1).I32(0).data, "text count 0"},
        {"truncated body", std::vector<uint8_t>(good.begin(), good.begin() + 10), "ends 2 bytes"},
        {"truncated text", std::vector<uint8_t>(good.begin(), good.end() - 1), "beyond the end"},
    };
    for (const Case& c : cases) {
        MenuEntry entry;
        const LoadStatus status = ReadInto(c.bytes, entry);
        EXPECT_EQ(status.result, LoadResult::Damaged) << c.what;
        EXPECT_NE(status.detail.find("fixture.dat"), std::string::npos) << c.what;
        EXPECT_NE(status.detail.find(c.message), std::string::npos)
            << c.what << ": " << status.detail;
    }
}

TEST(RecordReader, ListCountsAndNestingAreBounded) {
    Grown base;
    const auto good = WriteAt(base, 842);
    // The entries count sits right after the body: replace it by hostile values.
    const size_t countAt = good.size() - 4 - 4 - 4;  // entries n, params n, sub flag
    for (int64_t count : {int64_t{-1}, int64_t{INT32_MAX}, int64_t{3}}) {
        auto bytes = good;
        const int32_t n = static_cast<int32_t>(count);
        std::memcpy(bytes.data() + countAt, &n, 4);
        Grown loaded;
        const LoadStatus status = ReadInto(bytes, loaded);
        EXPECT_EQ(status.result, LoadResult::Damaged) << count;
        EXPECT_NE(status.detail.find("entries"), std::string::npos) << status.detail;
    }
    // A value list above its cap.
    auto bytes = good;
    const int32_t tooMany = 65;
    std::memcpy(bytes.data() + countAt + 4, &tooMany, 4);
    bytes.resize(bytes.size() + 65 * 4);
    Grown loaded;
    EXPECT_EQ(ReadInto(bytes, loaded).result, LoadResult::Damaged);

    // Records nested a thousand deep are refused before the stack is in danger.
    Bytes deep;
    deep.I32(842);
    for (int i = 0; i < 1000; ++i) deep.I32(1).I32(i).I32(0).I32(1);
    deep.I32(1).I32(0).I32(0).I32(0);
    Nest nest;
    const LoadStatus status = ReadInto(deep.data, nest);
    EXPECT_EQ(status.result, LoadResult::Damaged);
    EXPECT_NE(status.detail.find("nested too deeply"), std::string::npos);
}

TEST(RecordReader, OtherMemberGroupingsReadAsTheLayout) {
    // values (one entry of three int16) stored as three entries: same bytes, B one higher.
    Grown source;
    source.values = {4, 5, 6};
    auto bytes = WriteAt(source, 842);
    const int32_t b = 6;
    std::memcpy(bytes.data() + 4, &b, 4);
    Grown loaded;
    ASSERT_TRUE(ReadInto(bytes, loaded).Ok());
    EXPECT_EQ(loaded.values, source.values);
    // More entries than there are elements cannot be a grouping.
    const int32_t tooMany = 7;
    std::memcpy(bytes.data() + 4, &tooMany, 4);
    EXPECT_EQ(ReadInto(bytes, loaded).result, LoadResult::Damaged);
}

TEST(RecordFile, SavesAtomicallyAndLoadsOnlyWholeFiles) {
    TempDir dir(false);
    const std::string path = dir / "Menu.dat";
    MenuEntry entry;
    entry.strCaption = "first";
    ASSERT_TRUE(entry.SaveToFile(path));
    entry.strCaption = "second";
    ASSERT_TRUE(entry.SaveToFile(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    MenuEntry loaded;
    LoadStatus status;
    ASSERT_TRUE(loaded.LoadFromFile(path, &status));
    EXPECT_EQ(loaded.strCaption, "second");

    // A save into a folder that does not exist fails and says so.
    std::string error;
    EXPECT_FALSE(entry.SaveToFile(dir / "no/such/Menu.dat", &error));
    EXPECT_FALSE(error.empty());

    // A missing or truncated file leaves the record as it was.
    EXPECT_FALSE(loaded.LoadFromFile(dir / "missing.dat", &status));
    EXPECT_EQ(status.result, LoadResult::Missing);
    std::filesystem::resize_file(path, 18);
    EXPECT_FALSE(loaded.LoadFromFile(path, &status));
    EXPECT_EQ(status.result, LoadResult::Damaged);
    EXPECT_EQ(loaded.strCaption, "second");
}

TEST(RecordFile, AFailedSaveReportsItAndKeepsTheOldFile) {
    TempDir dir(false);
    const std::string path = dir / "Menu.dat";
    MenuEntry entry;
    entry.strCaption = "kept";
    ASSERT_TRUE(entry.SaveToFile(path));
    // The temporary file cannot be made: the save fails before the old file is touched.
    std::filesystem::create_directory(path + ".tmp");
    entry.strCaption = "lost";
    std::string error;
    EXPECT_FALSE(entry.SaveToFile(path, &error));
    EXPECT_NE(error.find("Menu.dat"), std::string::npos) << error;
    MenuEntry loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.strCaption, "kept");
}

TEST(RecordFile, LongTextsAndPathsHaveNoFixedLimit) {
    TempDir dir(false);
    std::string folder = dir / "";
    while (folder.size() < 400) folder += "a-rather-long-folder-name/";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "Menu.dat";
    MenuEntry entry;
    entry.strCaption.assign(20000, 'x');
    ASSERT_TRUE(entry.SaveToFile(path));
    MenuEntry loaded;
    LoadStatus status;
    ASSERT_TRUE(loaded.LoadFromFile(path, &status)) << status.detail;
    EXPECT_EQ(loaded.strCaption, entry.strCaption);
}

TEST(RecordFile, AnEmptyPathNamesTheFileErr) {
    TempDir dir;  // the current folder while it lives
    MenuEntry entry;
    entry.strCaption = "err file";
    ASSERT_TRUE(entry.SaveToFile("err"));
    MenuEntry loaded;
    EXPECT_TRUE(loaded.LoadFromFile(""));
    EXPECT_EQ(loaded.strCaption, "err file");
}

TEST(RecordCopy, ClearAndCopyTouchOnlyRegisteredMembers) {
    Grown a;
    a.nKind = 9;
    a.strLate = "late text";
    a.entries.resize(3);
    a.Clear();
    EXPECT_EQ(a.nKind, 0);
    EXPECT_EQ(a.nLate, 0);
    EXPECT_EQ(a.dFactor, 0.0);
    EXPECT_EQ(a.strLate, "");
    EXPECT_EQ(a.entries.size(), 3u);

    Grown b;
    b.nKind = 4;
    b.strName = "b";
    b.params = {1};
    a.CopyFrom(b);
    EXPECT_EQ(a.nKind, 4);
    EXPECT_EQ(a.strName, "b");
    EXPECT_EQ(a.entries.size(), 3u);
    EXPECT_TRUE(a.params.empty());
}

TEST(RecordJson, RoundTripsEveryMemberAndKeepsOddBytes) {
    Grown source;
    source.nKind = 200;
    source.values = {-1, 0, 32767};
    source.dFactor = std::nan("");
    source.strName = SJ("フローの変更");
    source.strLate = std::string("\x82\xA0\xFF", 3);  // not valid CP932 at the end
    source.entries.resize(1);
    source.params = {-7, 1 << 30};
    source.sub.emplace();
    source.sub->strCaption = "s";

    const rec::Json j = rec::RecordToJson(source);
    EXPECT_EQ(j["name"], "フローの変更");
    EXPECT_TRUE(j["lateName"].contains("cp932"));
    EXPECT_TRUE(j["sub"].is_object());

    Grown rebuilt;
    rec::RecordFromJson(rec::Json::parse(j.dump()), rebuilt);
    EXPECT_EQ(WriteAt(rebuilt, 842), WriteAt(source, 842));

    struct Bad {
        const char* json;
        const char* message;
    } bad[] = {{R"({"kind": 256})", "outside 0..255"},
               {R"({"kinds": 1})", "unknown member"},
               {R"({"values": [1, 2]})", "array of 3"},
               {R"({"entries": [{"caption": 5}]})", "expected a text"},
               {R"({"params": [1.5]})", "expected an integer"},
               {R"({"name": {"cp932": "8"}})", "odd number"}};
    for (const Bad& c : bad) {
        Grown r;
        try {
            rec::RecordFromJson(rec::Json::parse(c.json), r);
            ADD_FAILURE() << c.json;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(RecordLists, ShiftUpInsertsAGapAndIgnoresIndicesPastTheEnd) {
    std::vector<uint8_t> bytes{1, 2, 3, 4};
    ShiftUp(bytes, 1);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 2, 3}));
    ShiftUp(bytes, 4);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 2, 3}));
    std::vector<std::string> none;
    ShiftUp(none, 0);
    EXPECT_TRUE(none.empty());
}

}  // namespace
