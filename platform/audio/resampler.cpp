#include "platform/audio/resampler.h"

#include <algorithm>
#include <cstring>

namespace platform {

LinearResampler::LinearResampler(int inRate, int outRate, size_t capacity)
    : inRate_(inRate), outRate_(outRate), capacity_(capacity), fifo_(capacity * 2) {}

void LinearResampler::Reset(int inRate) {
    inRate_ = inRate;
    start_ = 0;
    count_ = 0;
    phase_ = 0;
    ended_ = false;
}

void LinearResampler::Compact() {
    if (start_ == 0) return;
    std::memmove(fifo_.data(), fifo_.data() + start_ * 2, count_ * 2 * sizeof(float));
    start_ = 0;
}

size_t LinearResampler::Push(const float* stereo, size_t frames) {
    if (start_ + count_ + frames > capacity_) Compact();
    const size_t take = std::min(frames, capacity_ - start_ - count_);
    std::memcpy(fifo_.data() + (start_ + count_) * 2, stereo, take * 2 * sizeof(float));
    count_ += take;
    return take;
}

bool LinearResampler::Exhausted() const {
    return ended_ && count_ == 0;
}

size_t LinearResampler::Pull(float* out, size_t frames) {
    size_t made = 0;
    const uint64_t out_rate = static_cast<uint64_t>(outRate_);
    while (made < frames && count_ > 0) {
        const float* a = fifo_.data() + start_ * 2;
        const float* b = a;
        if (count_ >= 2) {
            b = a + 2;
        } else if (!ended_ && phase_ != 0) {
            break;  // the successor frame has not arrived yet
        }
        if (phase_ == 0) {
            out[made * 2] = a[0];
            out[made * 2 + 1] = a[1];
        } else {
            const float t = static_cast<float>(static_cast<double>(phase_) / outRate_);
            out[made * 2] = a[0] + (b[0] - a[0]) * t;
            out[made * 2 + 1] = a[1] + (b[1] - a[1]) * t;
        }
        ++made;
        phase_ += static_cast<uint64_t>(inRate_);
        while (phase_ >= out_rate && count_ > 0) {
            phase_ -= out_rate;
            ++start_;
            --count_;
        }
        if (count_ == 0) {
            start_ = 0;
            if (ended_) phase_ = 0;
        }
    }
    return made;
}

namespace {

float SampleAt(const uint8_t* p, int bits) {
    switch (bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
        case 24: {
            int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 |
                                             static_cast<uint32_t>(p[1]) << 16 |
                                             static_cast<uint32_t>(p[2]) << 24);
            return static_cast<float>(v / 2147483648.0);
        }
        default: {
            int32_t v = static_cast<int32_t>(
                static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
            return static_cast<float>(v / 2147483648.0);
        }
    }
}

}  // namespace

PcmBlock ConvertPcm(const uint8_t* data, size_t bytes, int channels, int bits, int rate,
                    int outRate) {
    PcmBlock block;
    if (channels < 1 || channels > 2 || rate <= 0 || outRate <= 0) return block;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return block;
    const size_t sampleBytes = static_cast<size_t>(bits / 8);
    const size_t frameBytes = sampleBytes * static_cast<size_t>(channels);
    const size_t inFrames = bytes / frameBytes;
    if (inFrames == 0) return block;
    // Output length: every output instant that falls inside the input's span.
    const uint64_t outFrames =
        (static_cast<uint64_t>(inFrames) * static_cast<uint64_t>(outRate) + rate - 1) /
        static_cast<uint64_t>(rate);
    if (outFrames > kMaxConvertedFrames || inFrames > kMaxConvertedFrames) return block;

    std::vector<float> stereo(inFrames * 2);
    for (size_t i = 0; i < inFrames; ++i) {
        const uint8_t* frame = data + i * frameBytes;
        const float left = SampleAt(frame, bits);
        const float right = channels == 2 ? SampleAt(frame + sampleBytes, bits) : left;
        stereo[i * 2] = left;
        stereo[i * 2 + 1] = right;
    }
    if (rate == outRate) {
        block.samples = std::move(stereo);
        return block;
    }
    LinearResampler resampler(rate, outRate, inFrames);
    resampler.Push(stereo.data(), inFrames);
    resampler.MarkEnd();
    block.samples.resize(outFrames * 2);
    const size_t made = resampler.Pull(block.samples.data(), outFrames);
    block.samples.resize(made * 2);
    return block;
}

}  // namespace platform
