#include "app/frame_timing.h"

#include <array>
#include <utility>

#include "base/format_string.h"
#include "platform/clock.h"

namespace {

struct Ring {
    std::array<uint32_t, 16> values{};
    int index = 0;
    uint32_t average = 0;
    void Add(uint32_t value) {
        values[static_cast<size_t>(index++)] = value;
        if (index < 16) return;
        uint32_t sum = 0;
        for (uint32_t v : values) sum += v;
        average = sum >> 4;
        index = 0;
    }
};

struct TimingState {
    uint32_t stamp = 0;
    uint32_t lastFrameTime = 1;

    bool fpsStarted = false;
    uint32_t fpsWindowStart = 0;
    uint32_t fpsFrames = 0;
    uint32_t fpsReported = 0;

    int32_t everyCounter = 0;

    bool limitStarted = false;
    uint32_t limitDeadline = 0;

    bool steadyStarted = false;
    uint32_t steadySecondStart = 0;
    int32_t steadyFrameIndex = 0;
    int32_t steadyTextShown = 1;
    Ring frameTimes;
    Ring fpsValues;

    bool refreshStarted = false;
    uint32_t refreshHz = 0;
    uint32_t refreshSecondStart = 0;  // a refresh of the grid; hz refreshes later comes the next
};

TimingState g_timing;
SteadyLimiterHooks g_steadyHooks;

}  // namespace

SteadyLimiterHooks SetSteadyLimiterHooks(SteadyLimiterHooks hooks) {
    return std::exchange(g_steadyHooks, hooks);
}

void ResetFrameTiming() {
    g_timing = TimingState{};
}

uint32_t StampTime() {
    g_timing.stamp = platform::NowMs();
    return g_timing.stamp;
}

uint32_t ElapsedTime(int restamp) {
    const uint32_t now = platform::NowMs();
    const uint32_t elapsed = now - g_timing.stamp;
    if (restamp) g_timing.stamp = now;
    return elapsed;
}

uint32_t StampFrameStart() {
    return StampTime();
}

uint32_t GetFrameTime(int measure) {
    if (measure) g_timing.lastFrameTime = platform::NowMs() - g_timing.stamp;
    return g_timing.lastFrameTime;
}

uint32_t CountFps(int count) {
    if (!g_timing.fpsStarted) {
        g_timing.fpsStarted = true;
        g_timing.fpsWindowStart = platform::NowMs();
    }
    if (count) {
        const uint32_t now = platform::NowMs();
        if (now - g_timing.fpsWindowStart > 999) {
            g_timing.fpsReported = g_timing.fpsFrames;
            g_timing.fpsWindowStart = now;
            g_timing.fpsFrames = 0;
        } else {
            ++g_timing.fpsFrames;
        }
    }
    return g_timing.fpsReported;
}

bool CountEvery(int mode, uint32_t n) {
    if (mode == 0) {
        g_timing.everyCounter = 0;
        return false;
    }
    if (mode == 2) return g_timing.everyCounter == 0;
    ++g_timing.everyCounter;
    if (static_cast<uint32_t>(g_timing.everyCounter) >= n) {
        g_timing.everyCounter = 0;
        return true;
    }
    return false;
}

bool LimitFrameRate(uint32_t fps) {
    const uint32_t now = platform::NowMs();
    if (!g_timing.limitStarted) {
        g_timing.limitStarted = true;
        g_timing.limitDeadline = now;
    }
    if (fps == 0) return true;
    if (platform::MsDiff(now, g_timing.limitDeadline) < 0) return false;
    g_timing.limitDeadline = now + 1000 / fps;
    return true;
}

bool LimitFrameRateSteady(uint32_t fps, int show, DDSURFACEDATA* sheet) {
    if (g_steadyHooks.isDirect3D && !g_steadyHooks.isDirect3D()) return true;
    if (fps == 0) return true;
    const uint32_t now = platform::NowMs();
    if (!g_timing.steadyStarted) {
        g_timing.steadyStarted = true;
        g_timing.steadySecondStart = now;
    }
    if (show && sheet && g_timing.steadyTextShown) {
        g_timing.steadyTextShown = 0;
        g_timing.frameTimes.Add(GetFrameTime(0));
        g_timing.fpsValues.Add(CountFps(0));
    }
    // The stage changed its rate below the frames already run in this second: a new second.
    if (static_cast<uint32_t>(g_timing.steadyFrameIndex) >= fps) {
        g_timing.steadyFrameIndex = 0;
        g_timing.steadySecondStart = now;
    }
    const double due =
        static_cast<double>(g_timing.steadyFrameIndex) * 1000.0 / static_cast<double>(fps);
    if (due > static_cast<double>(now - g_timing.steadySecondStart)) return false;
    if (static_cast<uint32_t>(++g_timing.steadyFrameIndex) >= fps) {
        g_timing.steadyFrameIndex = 0;
        g_timing.steadySecondStart = now;
    }
    if (show && sheet) {
        if (g_steadyHooks.drawText) {
            g_steadyHooks.drawText(
                sheet, 0, 16,
                StringPrintf("FPS-Ave %u(%u)\ndwTime_OneSec %u\nnFrameCt_OneSec %u",
                             g_timing.fpsValues.average, g_timing.frameTimes.average,
                             g_timing.steadySecondStart,
                             static_cast<uint32_t>(g_timing.steadyFrameIndex)));
        }
        g_timing.steadyTextShown = 1;
    }
    return true;
}

uint32_t NextRefreshTime(uint32_t hz) {
    if (hz == 0) hz = 60;
    const uint32_t now = platform::NowMs();
    if (!g_timing.refreshStarted || g_timing.refreshHz != hz) {
        g_timing.refreshStarted = true;
        g_timing.refreshHz = hz;
        g_timing.refreshSecondStart = now;
    }
    // hz refreshes take exactly one second, so the grid moves on by whole seconds and its
    // arithmetic stays small.
    uint32_t elapsed = now - g_timing.refreshSecondStart;
    g_timing.refreshSecondStart += elapsed / 1000 * 1000;
    elapsed %= 1000;
    // Refresh k falls at ceil(k x 1000 / hz); the last one passed is floor(elapsed x hz / 1000).
    const uint64_t next = uint64_t{elapsed} * hz / 1000 + 1;
    return g_timing.refreshSecondStart + static_cast<uint32_t>((next * 1000 + hz - 1) / hz);
}

void WaitForNextRefresh(uint32_t hz) {
    const uint32_t due = NextRefreshTime(hz);
    for (int32_t left = platform::MsDiff(due, platform::NowMs()); left > 0;
         left = platform::MsDiff(due, platform::NowMs()))
        platform::SleepMs(static_cast<uint32_t>(left));
}
