#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class SystemClock final : public ClockSource {
public:
    uint32_t NowMs() override {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    void SleepMs(uint32_t ms) override {
        if (ms == 0) {
            std::this_thread::yield();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

SystemClock g_systemClock;
std::atomic<ClockSource*> g_source{&g_systemClock};

}  // namespace

uint32_t NowMs() {
    return g_source.load(std::memory_order_acquire)->NowMs();
}

void SleepMs(uint32_t ms) {
    g_source.load(std::memory_order_acquire)->SleepMs(ms);
}

uint32_t SystemNowMs() {
    return g_systemClock.NowMs();
}

ClockSource* SetClockSource(ClockSource* source) {
    ClockSource* previous = g_source.exchange(source ? source : &g_systemClock);
    return previous == &g_systemClock ? nullptr : previous;
}

}  // namespace platform
