// A damaged story save in one of the four slots, then the whole program from its title with
// random keys for a few hundred frames: the title's slot list shows it, a choice of it leads
// to the world map or is refused, and the map's own saves follow. Never a crash, never a
// wrapped integer. The first byte picks the slot, the next 48 are the keys (a new game and a
// continue are both a few keys away), the rest is the save file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/headless_play.h"

namespace {

constexpr size_t kKeyBytes = 48;
constexpr uint64_t kFrames = 500;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 + kKeyBytes) return 0;
    const std::string slot = "user_data/story/Story0" + std::to_string(1 + data[0] % 4) + ".dat";
    fuzz_play::GameFolder::Get().Replace(slot, data + 1 + kKeyBytes, size - 1 - kKeyBytes);
    const std::string keys =
        "wait scene title state 1 max 600\n" + fuzz_play::KeyScript(data + 1, kKeyBytes);
    fuzz_play::Play("", keys, kFrames);
    return 0;
}
