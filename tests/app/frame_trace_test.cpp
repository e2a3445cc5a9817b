#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/frame_trace.h"
#include "base/report_log.h"
#include "base/state_visitors.h"
#include "support/temp_dir.h"

using quorvex::test::SplitLines;
using quorvex::test::TempDir;

namespace {

struct Score {
    int32_t nScore = 0;
    double dTime = 0;
    static constexpr auto Fields() {
        return std::tuple{state::Field("score", &Score::nScore),
                          state::Field("time", &Score::dTime)};
    }
};

}  // namespace

TEST(FrameTrace, ProvidersAddTheirFieldsInOrderWhileTheyLive) {
    Score a{10, 0.5}, b{20, 1.0 / 3.0};
    FrameTrace trace;
    TraceFrameHeader header;
    header.frame = 9;
    header.scene = 4;
    header.state = 2;
    header.modal = 1;
    const std::string kFeeds = "\"events\":[],\"sounds\":[],\"bgm\":[],\"log\":[]";
    {
        TraceFields first([&](state::Visitor& v) { state::WalkFields(v, a); });
        auto second = std::make_unique<TraceFields>(
            [&](state::Visitor& v) { state::WalkValue(v, "other", b); });
        EXPECT_EQ(trace.FrameLine(header, 0x1234),
                  "{\"frame\":9,\"scene\":4,\"state\":2,\"modal\":1,\"score\":10,\"time\":0.5,"
                  "\"other\":{\"score\":20,\"time\":0.33333333333333331}," +
                      kFeeds + ",\"pix\":\"0x0000000000001234\"}");
        second.reset();
        EXPECT_EQ(trace.FrameLine(header, 0),
                  "{\"frame\":9,\"scene\":4,\"state\":2,\"modal\":1,\"score\":10,\"time\":0.5," +
                      kFeeds + ",\"pix\":\"0x0000000000000000\"}");
    }
    EXPECT_EQ(trace.FrameLine(header, 0), "{\"frame\":9,\"scene\":4,\"state\":2,\"modal\":1," +
                                              kFeeds + ",\"pix\":\"0x0000000000000000\"}");
}

TEST(FrameTrace, FeedsCountOnlyWhileATraceIsOpenAndGoToOneLine) {
    TempDir dir(false);
    TraceSound(1);  // no trace yet: dropped
    EXPECT_FALSE(TraceOn());
    FrameTrace trace;
    ASSERT_TRUE(trace.Open(dir / "t.jsonl", nullptr));
    EXPECT_TRUE(TraceOn());
    TraceSound(5);
    TraceSound(-2);
    TraceBgm(0, 3);
    TraceEvent("codeError", {{"chara", 7}}, "\x83\x5c x");  // CP932 text
    WriteGameLog("Dead 4");
    trace.WriteFrame({1, 0, -1, 0}, 1);
    trace.WriteFrame({2, 0, -1, 0}, 2);
    trace.Close("closed", 2);
    EXPECT_FALSE(TraceOn());
    WriteGameLog("after");  // no trace: nothing kept
    const std::vector<std::string> lines = SplitLines(dir.ReadFile("t.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    const nlohmann::json first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["sounds"], nlohmann::json::parse("[5,-2]"));
    EXPECT_EQ(first["bgm"], nlohmann::json::parse("[[0,3]]"));
    EXPECT_EQ(first["events"],
              nlohmann::json::parse(R"([{"kind":"codeError","chara":7,"text":"ソ x"}])"));
    EXPECT_EQ(first["log"], nlohmann::json::parse(R"(["Dead 4"])"));
    const nlohmann::json second = nlohmann::json::parse(lines[1]);
    EXPECT_TRUE(second["sounds"].empty());
    EXPECT_TRUE(second["events"].empty());
    EXPECT_EQ(lines[2], "{\"done\":\"closed\",\"frames\":2}");
}

TEST(FrameTrace, PixelHashIsFnv1aOfTheRgbBytes) {
    // FNV-1a 64 of no bytes is its offset basis; the alpha byte never counts.
    EXPECT_EQ(HashFramePixels({}), 0xcbf29ce484222325ull);
    EXPECT_EQ(HashFramePixels({0xFF000000u}), HashFramePixels({0u}));
    // "a" (0x61) then three zero bytes, by hand.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (uint8_t byte : {0x61, 0, 0, 0}) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    EXPECT_EQ(HashFramePixels({0x61u}), hash);
    EXPECT_NE(HashFramePixels({0x010000u}), HashFramePixels({0x000001u}));
}

// A frame holds 20,000 game-log lines and 20,000 events at most; further ones are counted.
// 20,003 lines and 20,005 events in the first frame: its line has the first 20,000 of each,
// then "…ほか 3 行" and {"kind":"more","count":5}; the next frame starts from nothing.
TEST(FrameTrace, AFrameHoldsABoundedNumberOfLinesAndEventsAndCountsTheRest) {
    TempDir dir(false);
    FrameTrace trace;
    ASSERT_TRUE(trace.Open(dir / "t.jsonl", nullptr));
    for (int i = 0; i < 20003; ++i) TraceLogLine("line " + std::to_string(i));
    for (int i = 0; i < 20005; ++i) TraceEvent("flowStarted", {{"flow", i}});
    trace.WriteFrame({1, 0, -1, 0}, 1);
    TraceLogLine("next");
    trace.WriteFrame({2, 0, -1, 0}, 2);
    trace.Close("frames", 2);
    const std::vector<std::string> lines = SplitLines(dir.ReadFile("t.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    const nlohmann::json first = nlohmann::json::parse(lines[0]);
    ASSERT_EQ(first["log"].size(), 20001u);
    EXPECT_EQ(first["log"][19999], "line 19999");
    EXPECT_EQ(first["log"][20000], "…ほか 3 行");
    ASSERT_EQ(first["events"].size(), 20001u);
    EXPECT_EQ(first["events"][19999]["flow"], 19999);
    EXPECT_EQ(first["events"][20000], nlohmann::json::parse(R"({"kind":"more","count":5})"));
    const nlohmann::json second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["log"], nlohmann::json::parse(R"(["next"])"));
    EXPECT_TRUE(second["events"].empty());
}
