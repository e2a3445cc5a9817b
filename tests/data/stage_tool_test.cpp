// The data tool's stage, palette and replay kinds: a file dumped to JSON builds back to the
// same bytes, and files are told apart by their names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/data_file_kinds.h"
#include "stage_test_util.h"

using namespace stagetest;

namespace {

// Bytes as the tool would find them on disk: written and loaded once by the program.
template <class R>
std::vector<uint8_t> ProgramFile(R record, const Refs& refs) {
    return FileBytes(MustRead<R>(FileBytes(record, DATA_VERSION, &refs.refs), refs.refs),
                     DATA_VERSION, &refs.refs);
}

void ExpectDumpBuildsBack(const char* kindName, const std::vector<uint8_t>& bytes) {
    SCOPED_TRACE(kindName);
    const DataFileKind* kind = FindDataFileKind(kindName);
    ASSERT_NE(kind, nullptr);
    rec::Json json;
    const LoadStatus status = kind->dump(bytes, "f", json);
    ASSERT_TRUE(status.Ok()) << status.detail;
    EXPECT_EQ(status.version, DATA_VERSION);
    // Through text, as the tool writes and reads it.
    const rec::Json reparsed = rec::Json::parse(json.dump(1));
    const std::vector<uint8_t> built = kind->build(reparsed);
    ASSERT_EQ(built.size(), bytes.size());
    EXPECT_TRUE(built == bytes);
}

TEST(StageTool, DumpThenBuildGivesTheSameBytes) {
    Refs refs(CommonFixture());
    ExpectDumpBuildsBack("stage", ProgramFile(SmallStage(), refs));
    ExpectDumpBuildsBack("palette", ProgramFile(CommonFixture(), refs));
    cReplayFile replay;
    replay.stage = SmallStage();
    for (int i = 0; i < 30; ++i)
        replay.log.AddInput(static_cast<int16_t>(i / 7), static_cast<int16_t>(i % 2));
    replay.log.nSeed = -3;
    replay.progress = {1, 0, 0, 0, 0xfe, 0x7f};
    ExpectDumpBuildsBack("replay", ProgramFile(replay, refs));
}

TEST(StageTool, DumpShowsTheRecordAndRefusesDamage) {
    Refs refs(CommonFixture());
    const DataFileKind* kind = FindDataFileKind("stage");
    ASSERT_NE(kind, nullptr);
    rec::Json json;
    ASSERT_TRUE(kind->dump(ProgramFile(SmallStage(), refs), "f", json).Ok());
    EXPECT_EQ(json["width"], 30);
    EXPECT_EQ(json["varNames"].size(), 3u);
    std::vector<uint8_t> cut = ProgramFile(SmallStage(), refs);
    cut.resize(cut.size() - 1);
    const LoadStatus status = kind->dump(cut, "cut.stg4", json);
    EXPECT_EQ(status.result, LoadResult::Damaged);
    EXPECT_THAT(status.detail, testing::HasSubstr("cut.stg4"));
}

TEST(StageTool, KindsFollowTheFileNames) {
    struct Case {
        const char* path;
        const char* kind;
    };
    for (const Case& c :
         {Case{"data/stg4/Cave.stg4_000", "stage"}, Case{"x\\A.STG4_123", "stage"},
          Case{"a.stg4", "stage"}, Case{"data/CommonPalette.cplt4", "palette"},
          Case{"user_data/rpl4/a__2015.rpl4_842", "replay"}, Case{"old.rpl4_721", "replay"}}) {
        const DataFileKind* kind = DataFileKindForFile(c.path);
        ASSERT_NE(kind, nullptr) << c.path;
        EXPECT_STREQ(kind->name, c.kind) << c.path;
    }
    EXPECT_EQ(DataFileKindForFile("a.stg4_12"), nullptr);
    EXPECT_EQ(DataFileKindForFile("a.stg"), nullptr);
}

}  // namespace
