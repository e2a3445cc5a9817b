#pragma once
// Our own float mixer: sound buffers (one-shot PCM voices) plus music sources, summed into
// interleaved stereo at the output rate. One lock guards everything the render pass reads;
// every change made from the game or window thread takes it for a few microseconds, and the
// render pass allocates nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// Samples already converted to the mixer's rate: interleaved stereo floats. Immutable once
// made, so duplicates of a buffer share one block.
struct PcmBlock {
    std::vector<float> samples;
    size_t Frames() const { return samples.size() / 2; }
};

// Volumes are hundredths of a decibel, -10000 (silent) .. 0 (full).
constexpr int kMinVolume = -10000;
constexpr int kMaxVolume = 0;
float VolumeToGain(int hundredthsOfDb);

class Mixer;

// A stream of music mixed after the sound buffers. MixInto is called with the mixer's lock
// held, so a source's own state may be changed by anyone holding that lock.
class MusicSource {
public:
    virtual ~MusicSource() = default;
    // Adds `frames` stereo frames into `out`.
    virtual void MixInto(float* out, size_t frames) = 0;
};

// One playable copy of a sound: stop, rewind, play, volume. Duplicates share the samples.
class SoundBuffer {
public:
    SoundBuffer(Mixer& mixer, std::shared_ptr<const PcmBlock> block);
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // From the current position; once, or over and over when `loop`.
    void Play(bool loop = false);
    void Stop();
    void SetCurrentPosition(size_t frame);
    size_t CurrentPosition() const;
    bool IsPlaying() const;
    void SetVolume(int hundredthsOfDb);  // clamped to -10000..0
    int GetVolume() const;
    std::shared_ptr<const PcmBlock> Block() const { return block_; }
    Mixer& Owner() const { return mixer_; }

private:
    friend class Mixer;
    void MixLocked(float* out, size_t frames);

    Mixer& mixer_;
    std::shared_ptr<const PcmBlock> block_;
    size_t position_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    int volume_ = kMaxVolume;
    float gain_ = 1.0f;
};

class Mixer {
public:
    explicit Mixer(int rate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int Rate() const { return rate_; }
    std::mutex& Mutex() { return mutex_; }

    // Fills `out` with `frames` interleaved stereo frames: the playing buffers, then the music
    // sources, clamped to -1..1. Takes the lock.
    void Render(float* out, size_t frames);

    std::shared_ptr<SoundBuffer> CreateBuffer(std::shared_ptr<const PcmBlock> block);

    // The caller holds Mutex().
    void AddSourceLocked(MusicSource* source);
    void RemoveSourceLocked(MusicSource* source);

    // Frames rendered since the mixer was made (read under the lock).
    uint64_t FramesRendered() const;

private:
    friend class SoundBuffer;
    void AddBufferLocked(SoundBuffer* buffer);
    void RemoveBufferLocked(SoundBuffer* buffer);

    const int rate_;
    mutable std::mutex mutex_;
    std::vector<SoundBuffer*> buffers_;
    std::vector<MusicSource*> sources_;
    uint64_t framesRendered_ = 0;
};

}  // namespace platform
