#include "app/frame_clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace {

std::atomic<uint64_t> g_frames{0};
std::atomic<FrameClockMode> g_mode{FrameClockMode::Off};

class FrameClockSource final : public platform::ClockSource {
public:
    uint32_t NowMs() override { return static_cast<uint32_t>(g_frames.load() * 1000 / 60); }
    // Sleeps stay real: they wait for other threads, not for game time.
    void SleepMs(uint32_t ms) override {
        if (ms == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

FrameClockSource g_source;

// The paced mode's deadline on the real clock (the game thread's alone).
bool g_pacerStarted = false;
uint32_t g_pacerDeadline = 0;

}  // namespace

std::optional<FrameClockMode> ParseFrameClockMode(std::string_view text) {
    if (text == "fast") return FrameClockMode::Fast;
    if (text == "paced") return FrameClockMode::Paced;
    return std::nullopt;
}

void SetFrameClockMode(FrameClockMode mode) {
    g_frames.store(0);
    g_pacerStarted = false;
    g_mode.store(mode);
    platform::SetClockSource(mode == FrameClockMode::Off ? nullptr : &g_source);
}

FrameClockMode GetFrameClockMode() {
    return g_mode.load();
}

void AdvanceFrameClock() {
    g_frames.fetch_add(1);
}

uint64_t FrameClockFrames() {
    return g_frames.load();
}

bool FrameDue(uint32_t fps, FrameLimiter clockLimiter) {
    switch (g_mode.load()) {
        case FrameClockMode::Off:
            return clockLimiter(fps);
        case FrameClockMode::Fast:
            return true;
        case FrameClockMode::Paced:
            break;
    }
    // The program clock stands still between frames, so it cannot pace them: real time does.
    const uint32_t now = platform::SystemNowMs();
    if (!g_pacerStarted) {
        g_pacerStarted = true;
        g_pacerDeadline = now;
    }
    if (fps == 0) return true;
    if (platform::MsDiff(now, g_pacerDeadline) < 0) return false;
    g_pacerDeadline = now + 1000 / fps;
    return true;
}
