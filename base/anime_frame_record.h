#pragma once
// One frame of an animation row as the databases build it and the sprite sequencer plays it:
// a value (a cell number, or a negative end code), a duration in ticks and a lock flag in the
// low byte of its field.
#include <cstdint>

struct AnimeFrameRecord {
    int32_t value;
    int32_t duration;
    int32_t lock;
};

// End codes in the value of a row's last record.
constexpr int32_t kAnimeEndHold = -1;
constexpr int32_t kAnimeEndLoop = -2;
constexpr int32_t kAnimeEndContinue = -3;  // the next pattern's number is in the duration
