#pragma once
// The program's one time source: whole milliseconds on a monotonic clock, as a 32-bit counter
// that wraps after about 49.7 days exactly like the Windows multimedia timer. Code that keeps
// time stamps compares them by unsigned difference so the wrap is harmless.
// Tests install a fake source to step time by hand.
#include <cstdint>

namespace platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

// Milliseconds of the installed source (the steady system clock unless a test installed one).
uint32_t NowMs();
// Sleeps at least `ms` milliseconds on the installed source; 0 yields the processor.
void SleepMs(uint32_t ms);

// The steady system clock in the same units, whatever source is installed: pacing real frames
// while the program clock is a stand-in.
uint32_t SystemNowMs();

// Installs `source` (null restores the system clock); returns the previous one. Not meant to
// be swapped while other threads read the clock.
ClockSource* SetClockSource(ClockSource* source);

// Signed distance from `from` to `to` on the wrapping counter: negative when `to` lies before.
constexpr int32_t MsDiff(uint32_t to, uint32_t from) {
    return static_cast<int32_t>(to - from);
}

}  // namespace platform
