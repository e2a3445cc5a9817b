#pragma once
// Music scores: the readable source of the game's BGM. A score has a tempo and tracks; each
// track names its MIDI channel, instrument and volume and holds its notes in a small music
// macro language:
//
//   title Meadow
//   output mid            (mid, ogg or both)
//   tempo 132
//   track Melody
//   channel 0
//   program 73
//   volume 100
//   mml o5 l8 c d e f g4 g4 [a b > c < b]2 r2
//
// Lines starting with '#' are comments. Notes a..g (+ sharp, - flat) with an optional length (1, 2,
// 4, 8, 16, 32, dots); r rest; n<key> a note by MIDI number (drums); o<n> octave; < and > octave
// down and up; l<n> default length; v<n> velocity 0..127; [ ... ]<n> repeat n times (nesting
// allowed).
#include <cstdint>
#include <string>
#include <vector>

namespace qvgame {

constexpr int kTicksPerQuarter = 480;

struct ScoreNote {
    uint32_t start = 0;   // ticks
    uint32_t length = 0;  // ticks
    uint8_t key = 60;
    uint8_t velocity = 100;
};

struct ScoreTrack {
    std::string name;
    int channel = 0;
    int program = 0;
    int volume = 100;
    int pan = 64;
    std::vector<ScoreNote> notes;
    uint32_t endTick = 0;
};

struct Score {
    std::string title;
    std::string output = "mid";  // "mid", "ogg" or "both": which BGM files the build writes
    int tempo = 120;             // quarter notes per minute
    std::vector<ScoreTrack> tracks;
    uint32_t EndTick() const;
};

bool ParseScore(const std::string& text, const std::string& sourceName, Score& out,
                std::string& error);

// Standard MIDI file, format 1: a conductor track (title, tempo) and one track per score track.
std::vector<uint8_t> EncodeMidi(const Score& score);

// Renders the score with simple oscillators (for the Ogg version of a tune): mono float
// samples in -1..1 at `rate`.
std::vector<float> RenderScore(const Score& score, int rate);

}  // namespace qvgame
