#pragma once
// Sound effects made from a short list of tones: each tone is a waveform sweeping from one
// pitch to another with an attack and a release, and the tones play one after the other.
// The result is stored as a PCM WAV file (16 bits, mono, 22050 Hz, 16-byte "fmt " chunk).
#include <cstdint>
#include <string>
#include <vector>

namespace qvgame {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct Tone {
    Waveform wave = Waveform::Square;
    double startHz = 440.0;
    double endHz = 440.0;
    double seconds = 0.1;
    double volume = 0.5;    // 0..1
    double attack = 0.005;  // seconds
    double release = 0.05;  // seconds
    double duty = 0.5;      // square only
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the pitch
};

struct SoundEffect {
    std::string file;  // game-folder relative path, '/' separated
    std::vector<Tone> tones;
};

constexpr int kWavRate = 22050;

std::vector<int16_t> SynthesizeTones(const std::vector<Tone>& tones, int rate = kWavRate);
std::vector<uint8_t> EncodeWav16Mono(const std::vector<int16_t>& samples, int rate = kWavRate);

// Parses the sound list (JSON: {"sounds": [{"file": ..., "tones": [{...}]}]}).
bool ParseSoundList(const std::string& json, std::vector<SoundEffect>& out, std::string& error);

}  // namespace qvgame
