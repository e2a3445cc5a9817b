// Any bytes as a WAV file: read, and when it loads, converted to the mixer's format.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/wave_file.h"
#include "platform/audio/resampler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    WaveData wave;
    if (DS_ParseWave("fuzz.wav", bytes, wave)) {
        platform::ConvertPcm(wave.samples.data(), wave.samples.size(), wave.format.channels,
                             wave.format.bitsPerSample,
                             static_cast<int>(wave.format.samplesPerSec % 200000), 48000);
    }
    return 0;
}
