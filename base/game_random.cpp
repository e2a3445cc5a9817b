#include "base/game_random.h"

#include <algorithm>
#include <atomic>

namespace {
// Written and read by the game thread; atomic only so that a stray reader elsewhere is no race.
std::atomic<uint32_t> g_holdRand{1};
}  // namespace

void GameSrand(uint32_t seed) {
    g_holdRand.store(seed, std::memory_order_relaxed);
}

uint32_t GameRandState() {
    return g_holdRand.load(std::memory_order_relaxed);
}

int GameRand() {
    const uint32_t next = g_holdRand.load(std::memory_order_relaxed) * 214013u + 2531011u;
    g_holdRand.store(next, std::memory_order_relaxed);
    return static_cast<int>((next >> 16) & 0x7FFF);
}

int GetRand(int a, int b) {
    const int64_t lo = std::min(a, b), hi = std::max(a, b);
    return static_cast<int>(lo + static_cast<int64_t>(GameRand()) % (hi - lo + 1));
}
