#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>
#include <vector>

#include "app/frame_trace.h"
#include "support/temp_dir.h"

// Sounds and log lines come from any thread while the game thread writes lines: every feed
// lands in exactly one line, none is lost between composing a line and starting the next.
TEST(FrameTraceThreads, EveryFeedLandsInExactlyOneLine) {
    quorvex::test::TempDir dir(false);
    FrameTrace trace;
    ASSERT_TRUE(trace.Open(dir / "t.jsonl", nullptr));
    constexpr int kThreads = 4;
    constexpr int kFeeds = 2000;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> feeders;
    for (int t = 0; t < kThreads; ++t) {
        feeders.emplace_back([&, t] {
            for (int i = 0; i < kFeeds; ++i) TraceSound(t * kFeeds + i);
            --running;
        });
    }
    uint64_t frame = 0;
    while (running.load() > 0) trace.WriteFrame({++frame, 0, -1, 0}, 0);
    for (std::thread& feeder : feeders) feeder.join();
    trace.WriteFrame({++frame, 0, -1, 0}, 0);
    trace.Close("closed", frame);

    std::vector<int> seen(kThreads * kFeeds, 0);
    for (const std::string& line : quorvex::test::SplitLines(dir.ReadFile("t.jsonl"))) {
        const nlohmann::json json = nlohmann::json::parse(line);
        if (!json.contains("sounds")) continue;
        for (int id : json["sounds"]) ++seen.at(id);
    }
    for (int id = 0; id < kThreads * kFeeds; ++id) EXPECT_EQ(seen[id], 1) << id;
}
