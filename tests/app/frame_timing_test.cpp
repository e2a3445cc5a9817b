#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_timing.h"
#include "support/fake_clock.h"

using quorvex::test::FakeClock;

namespace {

class FrameTiming : public testing::Test {
protected:
    void SetUp() override { ResetFrameTiming(); }
    void TearDown() override {
        SetSteadyLimiterHooks({});
        ResetFrameTiming();
    }

    // Calls the limiter once per fake millisecond for `ms` ms; returns the offsets (from the
    // first call) at which it passed.
    template <class Limiter>
    static std::vector<uint32_t> PassTimes(FakeClock& clock, uint32_t ms, Limiter limiter) {
        std::vector<uint32_t> passed;
        const uint32_t start = clock.NowMs();
        for (uint32_t t = 0; t < ms; ++t) {
            if (limiter()) passed.push_back(clock.NowMs() - start);
            clock.Advance(1);
        }
        return passed;
    }
};

}  // namespace

TEST_F(FrameTiming, SimpleLimiterPassesEvery16MsAcrossTheWrapAndAlwaysAtZero) {
    for (uint32_t start : {1000u, 0xFFFFFFF0u}) {
        ResetFrameTiming();
        FakeClock clock(start);
        EXPECT_EQ(PassTimes(clock, 70, [] { return LimitFrameRate(60); }),
                  (std::vector<uint32_t>{0, 16, 32, 48, 64}))
            << start;
    }
    FakeClock clock(5);
    EXPECT_EQ(PassTimes(clock, 5, [] { return LimitFrameRate(0); }).size(), 5u);
}

TEST_F(FrameTiming, SimpleLimiterDoesNotMakeUpADelay) {
    FakeClock clock(100);
    EXPECT_TRUE(LimitFrameRate(60));
    clock.Advance(50);  // a slow frame
    EXPECT_TRUE(LimitFrameRate(60));
    clock.Advance(10);
    EXPECT_FALSE(LimitFrameRate(60));
    clock.Advance(6);
    EXPECT_TRUE(LimitFrameRate(60));
}

TEST_F(FrameTiming, SteadyLimiterReleasesFramesOnTheSecondsGrid) {
    for (uint32_t start : {1000u, 0xFFFFFF80u}) {  // the second one crosses the wrap
        ResetFrameTiming();
        FakeClock clock(start);
        const std::vector<uint32_t> passed =
            PassTimes(clock, 1040, [] { return LimitFrameRateSteady(60, 0, nullptr); });
        ASSERT_EQ(passed.size(), 64u) << start;
        EXPECT_EQ(std::vector<uint32_t>(passed.begin(), passed.begin() + 5),
                  (std::vector<uint32_t>{0, 17, 34, 50, 67}));
        EXPECT_EQ(passed[59], 984u);  // frame 59 due at 983.33 ends the second there
        // The next second starts at 984: its frame 0 is due at once, frame 1 at 1000.67.
        EXPECT_EQ(std::vector<uint32_t>(passed.begin() + 60, passed.end()),
                  (std::vector<uint32_t>{985, 1001, 1018, 1034}));
    }
}

TEST_F(FrameTiming, SteadyLimiterCatchesUpAStallWithinTheSecond) {
    FakeClock clock(0);
    ASSERT_TRUE(LimitFrameRateSteady(60, 0, nullptr));
    clock.Advance(100);
    int backToBack = 0;
    while (LimitFrameRateSteady(60, 0, nullptr)) ++backToBack;
    EXPECT_EQ(backToBack, 6);
}

TEST_F(FrameTiming, SteadyLimiterSurvivesAFrameRateDropMidSecond) {
    FakeClock clock(0);
    int passed = 0;
    for (int t = 0; t < 900; ++t, clock.Advance(1)) passed += LimitFrameRateSteady(120, 0, nullptr);
    ASSERT_GT(passed, 100);
    // The stage switches to 60 fps with more than 60 frames of this second already run: the
    // next frame must come at once, then every 16.67 ms, not after a long stall.
    EXPECT_TRUE(LimitFrameRateSteady(60, 0, nullptr));
    EXPECT_EQ(PassTimes(clock, 40, [] { return LimitFrameRateSteady(60, 0, nullptr); }),
              (std::vector<uint32_t>{17, 34}));
}

TEST_F(FrameTiming, SteadyLimiterPassesWithoutTheDirect3DBackEnd) {
    FakeClock clock(0);
    SetSteadyLimiterHooks({.isDirect3D = [] { return false; }});
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(LimitFrameRateSteady(60, 0, nullptr));
}

TEST_F(FrameTiming, SteadyLimiterDrawsItsStatisticsOnlyWhenAsked) {
    static std::vector<std::string> drawn;
    drawn.clear();
    SetSteadyLimiterHooks({.drawText = [](DDSURFACEDATA*, int x, int y, const std::string& text) {
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 16);
        drawn.push_back(text);
    }});
    FakeClock clock(500);
    EXPECT_TRUE(LimitFrameRateSteady(60, 0, nullptr));
    EXPECT_TRUE(drawn.empty());
    auto* sheet = reinterpret_cast<DDSURFACEDATA*>(&drawn);  // only passed through
    clock.Advance(17);
    EXPECT_TRUE(LimitFrameRateSteady(60, 1, sheet));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], "FPS-Ave 0(0)\ndwTime_OneSec 500\nnFrameCt_OneSec 2");
}

TEST_F(FrameTiming, StampsAndFrameTime) {
    FakeClock clock(0xFFFFFFFEu);
    EXPECT_EQ(GetFrameTime(0), 1u);  // before any measurement
    EXPECT_EQ(StampFrameStart(), 0xFFFFFFFEu);
    clock.Advance(5);
    EXPECT_EQ(GetFrameTime(1), 5u);
    clock.Advance(5);
    EXPECT_EQ(GetFrameTime(0), 5u);
    EXPECT_EQ(ElapsedTime(1), 10u);
    clock.Advance(3);
    EXPECT_EQ(ElapsedTime(0), 3u);
    EXPECT_EQ(StampTime(), 0xFFFFFFFEu + 13u);
}

TEST_F(FrameTiming, FpsCounterReportsCompletedOneSecondWindows) {
    FakeClock clock(0xFFFFFE00u);
    EXPECT_EQ(CountFps(0), 0u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(CountFps(1), 0u);
        clock.Advance(20);  // 50 frames over exactly 1000 ms
    }
    EXPECT_EQ(CountFps(1), 50u);  // this call closes the window and is not counted
    EXPECT_EQ(CountFps(0), 50u);
    for (int i = 0; i < 5; ++i) CountFps(0);  // never counts
    clock.Advance(1000);
    EXPECT_EQ(CountFps(1), 0u);
}

TEST_F(FrameTiming, CountEveryFiresOnEveryNthCall) {
    CountEvery(0, 3);
    EXPECT_TRUE(CountEvery(2, 3));  // right after a reset
    std::vector<bool> fired;
    for (int i = 0; i < 6; ++i) fired.push_back(CountEvery(1, 3));
    EXPECT_EQ(fired, (std::vector<bool>{false, false, true, false, false, true}));
    CountEvery(1, 3);
    EXPECT_FALSE(CountEvery(2, 3));
    EXPECT_FALSE(CountEvery(0, 3));
    EXPECT_TRUE(CountEvery(2, 3));
}

TEST_F(FrameTiming, RefreshesFallOnTheirOwnGridAcrossSecondsAndTheWrap) {
    // 75 Hz: refresh k at ceil(k x 1000 / 75) ms after the grid's start: 14, 27, 40, ..., and
    // refresh 75 exactly 1000 ms on, where the next second's refreshes repeat the offsets.
    // The grid starts 256 ms before the 32-bit counter wraps.
    const uint32_t start = 0xFFFFFF00u;
    FakeClock clock(start);
    struct Step {
        uint32_t at;    // ms after the start
        uint32_t next;  // the first refresh after it, ms after the start
    };
    const Step steps[] = {{0, 14},     {13, 14},     {14, 27},     {26, 27},    {27, 40},
                          {999, 1000}, {1000, 1014}, {1013, 1014}, {2005, 2014}};
    for (const Step& s : steps) {
        clock.Set(start + s.at);
        EXPECT_EQ(NextRefreshTime(75) - start, s.next) << s.at;
    }
    // A new rate starts a new grid where it is first asked for; 0 counts as 60.
    clock.Set(start + 2100);
    EXPECT_EQ(NextRefreshTime(50) - start, 2120u);
    EXPECT_EQ(NextRefreshTime(0) - start, 2117u);
}

TEST_F(FrameTiming, TheRefreshWaitSleepsToTheNextRefreshOnly) {
    FakeClock clock(500);
    WaitForNextRefresh(60);
    EXPECT_EQ(clock.NowMs(), 517u);
    clock.Advance(5);  // within refresh 2's interval (517..533)
    WaitForNextRefresh(60);
    EXPECT_EQ(clock.NowMs(), 534u);
    clock.Advance(40);  // refreshes 3 and 4 (550, 567) go by
    WaitForNextRefresh(60);
    EXPECT_EQ(clock.NowMs(), 584u);
}
