#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

#include "base/report_log.h"
#include "support/app_folder.h"

// Lines written at the same moment from several threads come out whole, none lost.
TEST(ReportLogThreads, ConcurrentLinesNeverInterleave) {
    quorvex::test::AppFolder folder;
    SetGameLog(true, "EC_Game.txt");
    constexpr int kThreads = 4;
    constexpr int kLines = 150;
    const std::string filler(300, '#');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &filler] {
            for (int i = 0; i < kLines; ++i) {
                if (i % 2) {
                    WriteReport("thread %d line %d %s", t, i, filler.c_str());
                } else {
                    WriteReportAndLog("thread %d line %d %s", t, i, filler.c_str());
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    const std::vector<std::string> lines = folder.ReportLines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    std::map<int, int> nextLine;
    for (const std::string& line : lines) {
        int t = -1, i = -1;
        char rest[400] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %399s", &t, &i, rest), 3) << line;
        EXPECT_EQ(rest, filler);
        EXPECT_EQ(i, nextLine[t]++) << "order within thread " << t;
    }
    EXPECT_EQ(quorvex::test::SplitLines(folder.ReadFile("EC_Game.txt")).size(),
              static_cast<size_t>(kThreads * kLines / 2));
}
