#include "headless_game.h"

#include <cstdlib>

#include "play/play_scene.h"
#include "program/headless_run.h"
#include "program/wiring.h"

namespace headless_game {

namespace {

uint32_t SeedOne() {
    return 1;
}

}  // namespace

void PlayStage(const quorvex::test::TempDir& game, const std::string& stage,
               const std::string& keys, uint64_t frames) {
    game.WriteFile("keys.txt", keys);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
    ::setenv("QUORVEX_FRAME_CLOCK", "fast", 1);
    ::setenv("QUORVEX_TRACE", (game / "trace.jsonl").c_str(), 1);
    ::setenv("QUORVEX_INPUT_SCRIPT", (game / "keys.txt").c_str(), 1);
    InstallWiring();
    SetStageSeedSource(&SeedOne);
    RunPlayerHeadless(stage, frames);
    ::unsetenv("QUORVEX_TRACE");
    ::unsetenv("QUORVEX_INPUT_SCRIPT");
}

}  // namespace headless_game
