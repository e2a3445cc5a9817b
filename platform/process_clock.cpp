#include "platform/process_clock.h"

#include <chrono>

namespace platform {
namespace {

// Taken while the program is being loaded, before main.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

}  // namespace

uint32_t ProcessMs() {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - g_processStart)
                                     .count());
}

}  // namespace platform
