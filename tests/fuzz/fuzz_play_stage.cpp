// A damaged game file in a copy of the default game, then one of its stages played by the whole
// program for a few hundred frames with random keys: whatever the file holds, the program
// refuses it or plays, never crashes, never wraps an integer, never takes memory without
// bound. The first byte picks the file the rest replaces (a stage, the common palette, the
// system file or a database the play scene draws with), the second the stage played, the next
// 32 the keys.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/headless_play.h"

namespace {

constexpr size_t kKeyBytes = 32;
constexpr uint64_t kFrames = 300;

const char* const kStages[] = {"Meadow", "Cave", "SkyTower", "c01-1", "c02-1", "c03-1"};

std::string StagePath(const char* stage) {
    return std::string("data/stg4/") + stage + ".stg4_000";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 + kKeyBytes) return 0;
    const char* stage = kStages[data[1] % std::size(kStages)];
    std::string file;
    switch (data[0] % 6) {
        case 0:
            file = StagePath(stage);
            break;
        case 1:
            file = "data/CommonPalette.cplt4";
            break;
        case 2:
            file = "data/System.dat";
            break;
        case 3:
            file = "data/database/Anime.dat";
            break;
        case 4:
            file = "data/database/AnimeSet.dat";
            break;
        default:
            file = "data/database/Bmp_CharaExc.dat";
            break;
    }
    const uint8_t* body = data + 2 + kKeyBytes;
    fuzz_play::GameFolder::Get().Replace(file, body, size - 2 - kKeyBytes);
    // Started as a stage named on the command line.
    fuzz_play::Play(StagePath(stage), fuzz_play::KeyScript(data + 2, kKeyBytes), kFrames);
    return 0;
}
