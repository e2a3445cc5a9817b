#pragma once
// Rate conversion by linear interpolation with an exact rational step (no drift over a long
// song), used once at load time for sound effects and continuously for streamed music.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"

namespace platform {

class LinearResampler {
public:
    // `capacity` input frames are buffered at most; nothing is allocated after construction.
    LinearResampler(int inRate, int outRate, size_t capacity);

    // Starts over at a new input rate, dropping what is buffered.
    void Reset(int inRate);
    size_t Space() const { return capacity_ - count_; }
    // Appends interleaved stereo frames; at most Space() of them are taken.
    size_t Push(const float* stereo, size_t frames);
    // After the last Push of a stream: the final frame may be used without a successor.
    void MarkEnd() { ended_ = true; }
    bool Ended() const { return ended_; }
    // Writes up to `frames` output frames; returns how many could be made from what is buffered.
    size_t Pull(float* outStereo, size_t frames);
    bool Exhausted() const;

private:
    void Compact();

    int inRate_;
    int outRate_;
    size_t capacity_;
    std::vector<float> fifo_;
    size_t start_ = 0;    // first buffered frame
    size_t count_ = 0;    // frames buffered from start_
    uint64_t phase_ = 0;  // numerator of the fraction between frame start_ and start_ + 1
    bool ended_ = false;
};

// The most frames a conversion gives: 46 minutes at 48 kHz, a gigabyte of samples. A sound
// effect is seconds long; only a bogus rate (a few hertz stretched to the mixer's) comes near.
constexpr uint64_t kMaxConvertedFrames = uint64_t{1} << 27;

// Integer PCM (8-bit unsigned, 16-, 24- or 32-bit signed little-endian, 1 or 2 channels) to
// the mixer's format at `outRate`. A trailing partial frame is dropped. Nothing (no frames) when
// the input or the output would be longer than kMaxConvertedFrames.
PcmBlock ConvertPcm(const uint8_t* data, size_t bytes, int channels, int bits, int rate,
                    int outRate);

}  // namespace platform
