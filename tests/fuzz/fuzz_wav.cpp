// Any bytes as a WAV file: read, and when it loads in a format a sound buffer takes, converted
// to the mixer's format.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/wave_file.h"
#include "platform/audio/resampler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    WaveData wave;
    // As a sound is made: only a format a buffer takes is converted.
    if (DS_ParseWave("fuzz.wav", bytes, wave) && IsPlayableWaveFormat(wave.format)) {
        platform::ConvertPcm(wave.samples.data(), wave.samples.size(), wave.format.channels,
                             wave.format.bitsPerSample, static_cast<int>(wave.format.samplesPerSec),
                             48000);
    }
    return 0;
}
