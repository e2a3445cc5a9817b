#pragma once
// Reading a PCM WAV file for a sound buffer. Only RIFF "WAVE" files with a "fmt " chunk of
// 16 to 18 bytes and format tag 1 are taken; the reasons for a refusal go to the report log.
#include <cstdint>
#include <string>
#include <vector>

// The format block of a "fmt " chunk, as stored.
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

// What one WAV file gives: its format and the bytes of its "data" chunk.
struct WaveData {
    WaveFormat format;
    std::vector<uint8_t> samples;
};

// `file` is the name as stored in the data (a CP932 Windows path, relative to the game
// folder). False when the file cannot be used; some reasons are written to the report log
// unless `report` is false (a load ahead of time, which a reporting load repeats on failure).
bool DS_LoadWave(const std::string& file, WaveData& wave, bool report = true);
// The same over bytes already in memory; `file` only names them in messages.
bool DS_ParseWave(const std::string& file, const std::vector<uint8_t>& bytes, WaveData& wave,
                  bool report = true);
void DS_FreeWave(WaveData& wave);
// Whether a sound buffer can be made in this format: 1 or 2 channels of 8, 16, 24 or 32 bits,
// frames of their size, and a rate from 100 Hz (the lowest a sound buffer takes; below it a
// sound's conversion to the mixer's rate would grow without bound) to 384 kHz.
bool IsPlayableWaveFormat(const WaveFormat& format);
