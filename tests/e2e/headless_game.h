#pragma once
// The built default game played in this process: a copy with its data folder in a temporary
// folder, a stage run headless with scripted keys, the fast frame clock, stage seed 1 and a
// trace at <game>/trace.jsonl.
#include <cstdint>
#include <string>

#include "support/temp_dir.h"

namespace headless_game {

// Plays `stage` (a path in the game folder) for `frames` frames with the input script `keys`.
void PlayStage(const quorvex::test::TempDir& game, const std::string& stage,
               const std::string& keys, uint64_t frames);

}  // namespace headless_game
