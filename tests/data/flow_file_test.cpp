// Files of flows and commands as a whole: every layout version of the nested records, the data
// tool's dump and build, and damaged files of every shape.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/report_log.h"
#include "behaviour_test_util.h"
#include "data/data_file_kinds.h"
#include "data_test_util.h"
#include "flow_fixture.h"
#include "support/built_programs.h"
#include "support/temp_dir.h"

using datatest::FixtureFlowSet;
using datatest::ReadInto;
using datatest::WriteAt;

namespace {

// Every version at which a member of these records arrives or an upgrade stops, and the one
// just below it.
constexpr int32_t kThresholds[] = {43,  110, 132, 145, 158, 159, 160, 161, 162, 163, 164, 166,
                                   168, 189, 194, 195, 197, 203, 210, 211, 212, 213, 219, 220,
                                   514, 545, 546, 547, 556, 636, 657, 671, 676, 722, 723, 726,
                                   727, 734, 745, 746, 747, 760, 762, 764, 766, 767, 820, 830};

TEST(FlowFile, EveryLayoutVersionReadsBackWhole) {
    const cFlowSet source = FixtureFlowSet(4);
    ReadContext keep;
    keep.bKeepTestFlows = true;
    for (int32_t threshold : kThresholds) {
        for (int32_t version : {threshold - 1, threshold}) {
            SCOPED_TRACE(version);
            cFlowSet loaded;
            const LoadStatus status = ReadInto(WriteAt(source, version), loaded, keep);
            ASSERT_TRUE(status.Ok()) << status.detail;
            ASSERT_EQ(loaded.flows.size(), source.flows.size());
            ASSERT_EQ(loaded.commands.size(), source.commands.size());
            // The nesting survives every layout.
            ASSERT_EQ(loaded.flows[0].commands.size(), source.flows[0].commands.size());
            EXPECT_EQ(loaded.flows[0].commands.back().flows.size(), 1u);
            EXPECT_EQ(loaded.flows[1].keySteps.size(), 2u);
            EXPECT_EQ(loaded.flows[1].conds.size(), source.flows[1].conds.size());
            EXPECT_EQ(loaded.commands[3].flows.size(), 1u);
            // Condition lists of commands exist from 764 (and the flow operation gets one).
            EXPECT_EQ(loaded.commands[0].condList.has_value(), version >= 764);
        }
    }
}

TEST(FlowFile, DataToolDumpBuildsTheSameFile) {
    cFlowSet source = FixtureFlowSet(5);
    source.flows[2].strName = SJ("ジャンプ攻撃");  // the authoring tool's names are kept
    source.flows[3].bTestPlay = 1;                 // and so are test-play flows
    source.flows[0].commands[0].strText = std::string("\x82\xA0\xFF", 3);  // not valid CP932
    const std::vector<uint8_t> file = source.ToFileBytes();

    const DataFileKind* kind = DataFileKindForFile("data/Enemy.FLW4");
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->name, "flows");
    rec::Json dumped;
    const LoadStatus status = kind->dump(file, "Enemy.flw4", dumped);
    ASSERT_TRUE(status.Ok()) << status.detail;
    EXPECT_EQ(dumped["flows"][2]["name"], "ジャンプ攻撃");
    // Through text, as the tool writes and reads it.
    const std::vector<uint8_t> built = kind->build(rec::Json::parse(dumped.dump(1)));
    EXPECT_EQ(built, file);
}

TEST(FlowFile, DataToolProgramRoundTrips) {
    // The tool sits beside the tests in the build folder.
    const std::string path = quorvex::test::ToolBinary("qvdata");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "qvdata not built at " << path;
    quorvex::test::TempDir dir(false);
    cFlowSet source = FixtureFlowSet(3);
    source.flows[1].strName = "named";
    const std::vector<uint8_t> file = source.ToFileBytes();
    const std::string original = dir / "a.flw4";
    std::ofstream(original, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    const std::string json = dir / "a.json", rebuilt = dir / "b.flw4";
    ASSERT_EQ(std::system((path + " dump " + original + " > " + json).c_str()), 0);
    ASSERT_EQ(std::system((path + " build " + json + " " + rebuilt).c_str()), 0);
    std::ifstream in(rebuilt, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, file);
}

TEST(FlowFile, TruncationAnywhereIsDamage) {
    const std::vector<uint8_t> file = FixtureFlowSet(2).ToFileBytes();
    for (size_t n = 0; n < file.size(); ++n) {
        cFlowSet loaded;
        const LoadStatus status =
            ReadInto(std::vector<uint8_t>(file.begin(), file.begin() + n), loaded);
        ASSERT_EQ(status.result, LoadResult::Damaged) << n;
        ASSERT_NE(status.detail.find("fixture.dat"), std::string::npos) << status.detail;
    }
}

// Every int32-sized place of the file overwritten by a hostile count, length or value: the
// load succeeds with repaired values or fails with a clear error; never a crash (this runs
// under the sanitizers too).
TEST(FlowFile, HostileValuesAnywhereLoadOrFailCleanly) {
    const std::vector<uint8_t> file = FixtureFlowSet(2).ToFileBytes();
    const int32_t hostile[] = {0, -1, INT32_MIN, INT32_MAX, 1 << 16, 4097};
    int damaged = 0;
    for (size_t at = 4; at + 4 <= file.size(); ++at) {
        for (int32_t value : hostile) {
            std::vector<uint8_t> bytes = file;
            std::memcpy(bytes.data() + at, &value, 4);
            cFlowSet loaded;
            const LoadStatus status = ReadInto(bytes, loaded);
            if (status.Ok()) continue;
            ++damaged;
            ASSERT_EQ(status.result, LoadResult::Damaged);
            ASSERT_NE(status.detail.find("fixture.dat: offset"), std::string::npos)
                << status.detail;
        }
    }
    EXPECT_GT(damaged, 0);
}

TEST(FlowFile, NamedPlacesInErrors) {
    cFlowSet set = FixtureFlowSet(2);
    std::vector<uint8_t> bytes = set.ToFileBytes();
    // The key-state count of the first key step of flow 1, found from the bytes of flow 0.
    cFlowSet first;
    first.flows.push_back(set.flows[0]);
    const size_t flow1 = first.ToFileBytes().size() - 4;  // before its empty command list
    size_t at = flow1 + 4 + 10 + 4 + 4;                   // body: B, 10 bytes, S, empty name
    // conditions: count and seven bodies.
    at += 4 + 7 * (4 + 1 + 4 + 4 + 4 + 1 + 1 + 1 + 1 + 2 + 1 + 1 + 1 + 1 + 2 + 1 + 1 + 1 + 4);
    at += 4 + 4 + 1 + 2 + 2 + 1 + 1 + 4;  // key step count, then the first body
    int32_t stored;
    std::memcpy(&stored, bytes.data() + at, 4);
    ASSERT_EQ(stored, kKeyStateCount);
    const int32_t huge = 1000;
    std::memcpy(bytes.data() + at, &huge, 4);
    cFlowSet loaded;
    const LoadStatus status = ReadInto(bytes, loaded);
    EXPECT_EQ(status.result, LoadResult::Damaged);
    EXPECT_NE(status.detail.find("flows[1].keySteps[0].keyStates"), std::string::npos)
        << status.detail;
}

TEST(FlowFile, OtherMemberGroupingsAreAReportLogWarning) {
    quorvex::test::TempDir dir(false);
    const std::string report = dir / "Report_Game.txt";
    ASSERT_TRUE(OpenReport(report));
    // A shot's trajectory values written as three entries of one instead of one of three.
    cEdCommand shot = datatest::FixtureCommand(CCMD_SHOT, 1);
    cFlowSet set;
    set.commands.push_back(shot);
    std::vector<uint8_t> bytes = set.ToFileBytes();
    // version, flow count, command count, command body (B, 12 bytes, S, empty text), flags.
    const size_t shotAt = 4 + 4 + 4 + (4 + 12 + 4 + 4) + 4 + 4;
    int32_t b;
    std::memcpy(&b, bytes.data() + shotAt, 4);
    ASSERT_EQ(b, rec::CountEntries<cEdShot>(DATA_VERSION));
    b += 2;
    std::memcpy(bytes.data() + shotAt, &b, 4);
    cFlowSet loaded;
    ASSERT_TRUE(ReadInto(bytes, loaded).Ok());
    EXPECT_EQ(loaded.commands[0].shot->trajValues, shot.shot->trajValues);
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("member count"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("commands[0].shot"), std::string::npos) << text.str();
}

TEST(FlowFile, JsonNestingIsBounded) {
    rec::Json flow = rec::Json::object();
    for (int i = 0; i < 200; ++i) {
        rec::Json command = rec::Json::object();
        command["flows"] = rec::Json::array({flow});
        flow = rec::Json::object();
        flow["commands"] = rec::Json::array({command});
    }
    rec::Json set = rec::Json::object();
    set["flows"] = rec::Json::array({flow});
    cFlowSet built;
    try {
        rec::RecordFromJson(set, built);
        ADD_FAILURE() << "built";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos) << e.what();
    }
}

}  // namespace
