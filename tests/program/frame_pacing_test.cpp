// The program's own frame pacing (the limiter before the frame, the present after it) over the
// drawing layer, with a stand-in clock: only sleeps and the frame's work move time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/frame_timing.h"
#include "app/scene.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "gfx/dd.h"
#include "platform/clock.h"
#include "platform/video/video.h"
#include "support/scoped_override.h"
#include "support/temp_dir.h"

namespace {

constexpr uint32_t kStart = 1000;

class SteppedClock final : public platform::ClockSource {
public:
    uint32_t NowMs() override { return m_now; }
    void SleepMs(uint32_t ms) override { m_now += ms ? ms : 1; }
    void Advance(uint32_t ms) { m_now += ms; }

private:
    uint32_t m_now = kStart;
};

cScene* CreateIdleScene() {
    return new cScene();
}

class StageRate final : public PlaySceneHooks {
public:
    explicit StageRate(int fps) : m_fps(fps) {}
    void OnPlaySceneChanged(cScene*) override {}
    int PlaySceneStageFps() override { return m_fps; }

private:
    int m_fps;
};

class FramePacing : public testing::Test {
protected:
    void SetUp() override { ResetFrameTiming(); }
    void TearDown() override {
        m_frames.DeleteScenes();
        DDRelease();
        ResetFrameTiming();
    }

    // The drawing layer at 32 bits, DirectDraw, in a window (1) or full screen (0).
    void StartLayer(int windowMode) {
        platform::video::SetHeadless(true);
        ASSERT_TRUE(DDInit(0, 640, 480, 32, 0, windowMode, 1, 60, 0, FixedSurface, SurfaceFileTable,
                           FIXED_SURFACE_COUNT));
    }
    // A play scene runs a stage of `fps` frames a second.
    void PlayAt(int fps) {
        m_frames.m_nFps = fps;
        m_frames.SwitchScene(SCENE_PLAY);
        ASSERT_NE(m_frames.m_pPlay, nullptr);
    }

    // Runs frames as the game loop does: pacing, the frame's work (`workMs`(n) for frame n from
    // 1), the present. Returns the clock at the end of each present.
    template <class Work>
    std::vector<uint32_t> RunFrames(int count, Work workMs) {
        std::vector<uint32_t> shown;
        for (int n = 1; n <= count; ++n) {
            m_frames.WaitFrame();
            m_clock.Advance(workMs(n));
            m_frames.PresentFrame();
            shown.push_back(m_clock.NowMs());
        }
        return shown;
    }

    quorvex::test::TempDir m_dir;
    SteppedClock m_clock;
    quorvex::test::ScopedOverride m_clockSource{platform::SetClockSource, &m_clock};
    quorvex::test::ScopedOverride m_playCreator{SetSceneCreator, SCENE_PLAY, CreateIdleScene};
    cSceneManager m_frames;
};

const auto kThreeMs = [](int) { return 3u; };

}  // namespace

TEST_F(FramePacing, AWindowShowsSixtyFramesASecondOnTheDisplaysRefreshes) {
    // Headless, SDL reports no display: 60 Hz. Frame 1 passes the limiter at 1000 and its work
    // ends at 1003, where the refreshes' grid starts; refresh k falls at 1003 + ceil(k x 1000 /
    // 60): 1020, 1037, 1053, 1070, ... Each frame is shown at the next one: frame n at refresh
    // n. The limiter's 16 ms never hold a frame back, since refreshes are 16 or 17 ms apart.
    // So frame 60 is shown at 1003 + 1000 and frame 600 at 1003 + 10000: 600 frames take 10 s.
    // (The limiter alone would show frame n at 1003 + 16 (n - 1): frame 600 at 10587.)
    StartLayer(1);
    const std::vector<uint32_t> shown = RunFrames(600, kThreeMs);
    for (int n = 1; n <= 600; ++n)
        ASSERT_EQ(shown[static_cast<size_t>(n - 1)], 1003u + (n * 1000u + 59u) / 60u) << n;
    EXPECT_EQ(shown[0], 1020u);
    EXPECT_EQ(shown[3], 1070u);
    EXPECT_EQ(shown[59], 2003u);
    EXPECT_EQ(shown[599], 11003u);
}

TEST_F(FramePacing, ALateFrameIsShownAtTheNextRefreshAndNotMadeUp) {
    // Frames 1-5 as above: frame 5 at 1003 + ceil(5000 / 60) = 1087, having passed the limiter
    // at 1070 (deadline 1086). Frame 6 passes at 1087 and works 40 ms, to 1127: refreshes 6
    // (1103) and 7 (1120) are missed, so it is shown at refresh 8, 1003 + 134 = 1137. Frame 7
    // passes at once (deadline 1103), works to 1140 and waits for refresh 9 (1153) rather than
    // going out at once to make up for the missed ones; frame 8 at refresh 10 (1170).
    StartLayer(1);
    const std::vector<uint32_t> shown = RunFrames(8, [](int n) { return n == 6 ? 40u : 3u; });
    EXPECT_EQ(shown, (std::vector<uint32_t>{1020, 1037, 1053, 1070, 1087, 1137, 1153, 1170}));
}

TEST_F(FramePacing, FramesNotHeldToTheRefreshesKeepTheLimiter) {
    // The limiter alone: frame 1 passes at 1000, each later one 16 ms (1000 / 60) or 8 ms
    // (1000 / 120) after the one before; each is shown after its 3 ms of work.
    struct Case {
        const char* what;
        int windowMode;
        int stageFps;  // 0: no play scene, the front end's 60
        uint32_t step;
    };
    const Case cases[] = {
        {"a stage above 60 frames a second in a window", 1, 120, 8},
        {"full screen, which keeps its own pacing", 0, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFrameTiming();
        StartLayer(c.windowMode);
        StageRate rate(c.stageFps);
        quorvex::test::ScopedOverride hooks(SetPlaySceneHooks, static_cast<PlaySceneHooks*>(&rate));
        if (c.stageFps) PlayAt(c.stageFps);
        const uint32_t first = m_clock.NowMs();
        const std::vector<uint32_t> shown = RunFrames(600, kThreeMs);
        for (size_t i = 0; i < shown.size(); ++i)
            ASSERT_EQ(shown[i], first + 3u + c.step * static_cast<uint32_t>(i)) << i;
        m_frames.DeleteScenes();
        m_frames.m_nFps = 60;
        DDRelease();
    }
}

TEST_F(FramePacing, AStageOfSixtyFramesASecondIsHeldToTheRefreshes) {
    // Only a stage above 60 goes without the wait: at 60 the play scene's frames are shown on
    // the refreshes like the front end's (frame 600 at 1003 + 10000).
    StartLayer(1);
    StageRate rate(60);
    quorvex::test::ScopedOverride hooks(SetPlaySceneHooks, static_cast<PlaySceneHooks*>(&rate));
    PlayAt(60);
    const std::vector<uint32_t> shown = RunFrames(600, kThreeMs);
    EXPECT_EQ(shown[0], 1020u);
    EXPECT_EQ(shown[599], 11003u);
}
