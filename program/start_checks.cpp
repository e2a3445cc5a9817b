#include "program/start_checks.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/close_request.h"
#include "base/report_log.h"

namespace {

constexpr auto kLongestHold = std::chrono::seconds(60);

void HoldForTest(const char* stage) {
    const char* held = std::getenv("QUORVEX_START_HOLD");
    if (!held || std::strcmp(held, stage) != 0) return;
    WriteReport("Start : held before %s", stage);
    const auto until = std::chrono::steady_clock::now() + kLongestHold;
    while (!IsAppCloseRequested() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

bool StartCutBefore(const char* stage) {
    HoldForTest(stage);
    return IsAppCloseRequested();
}
