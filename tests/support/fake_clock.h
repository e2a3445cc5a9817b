#pragma once
// A clock for tests: time moves only when the test (or a sleep) moves it. Installed for the
// lifetime of the object.
#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace quorvex::test {

class FakeClock final : public platform::ClockSource {
public:
    explicit FakeClock(uint32_t startMs = 1000) : now_(startMs) {
        previous_ = platform::SetClockSource(this);
    }
    ~FakeClock() override { platform::SetClockSource(previous_); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    uint32_t NowMs() override { return now_.load(); }
    // A sleep advances the fake time by its length (at least 1 ms, like a real sleep).
    void SleepMs(uint32_t ms) override { now_ += ms ? ms : 1; }

    void Set(uint32_t ms) { now_ = ms; }
    void Advance(uint32_t ms) { now_ += ms; }

private:
    std::atomic<uint32_t> now_;
    platform::ClockSource* previous_ = nullptr;
};

}  // namespace quorvex::test
