#pragma once
// Plays a stage of the built default game headless through the player's own start-up and
// frames, and reads back what moved: one line per frame of play with the hero, every placed
// character and the number of attacks in the air.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "data/record/record_json.h"

namespace move_play {

struct Mover {
    int id = 0;
    double x = 0, y = 0;
    int face = 0;
};

struct PlayFrame {
    int playFrame = 0;  // frames of play so far (banners and set-up frames not counted)
    Mover hero;
    std::vector<Mover> charas;
    int shots = 0;

    const Mover* Find(int id) const;
    nlohmann::json ToJson() const;
    static PlayFrame FromJson(const nlohmann::json& line);
};

// A stage file built from a stage record's JSON (the data tool's form) at a hit level.
std::vector<uint8_t> BuildStage(rec::Json stageDoc, int hitLevel);
// The JSON of a stage file of the built default game ("stg4/Meadow.stg4_000").
rec::Json DefaultStageJson(const std::string& relative);

// Plays `stageFile` (bytes written as data/stg4/<name>) in a copy of the built default game
// with a key script, for `frames` frames; the frames of play in order.
std::vector<PlayFrame> Play(const std::string& name, const std::vector<uint8_t>& stageFile,
                            const std::string& keys, int frames);

}  // namespace move_play
