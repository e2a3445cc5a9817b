#pragma once
// One Ogg Vorbis music player over libvorbisfile: the file is read into memory when loaded and
// decoded inside the mixer as it plays, looped without a gap when asked. It offers what the
// game's Ogg player object offered: load, play, stop, release the data, loop count, volume.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace platform {

class OggStream : public MusicSource {
public:
    // The loop count that never ends.
    static constexpr int kEndless = 2147483647;

    explicit OggStream(Mixer& mixer);
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Reads and opens a real (resolved) path; false, with `error` set, when it is not a
    // readable Ogg Vorbis file. A playing song is stopped and replaced.
    bool Load(const std::string& path, std::string* error = nullptr);
    // The same from the file's bytes; `name` names it in `error`.
    bool LoadBytes(std::vector<uint8_t> bytes, const std::string& name,
                   std::string* error = nullptr);
    // Frees the loaded song.
    void ReleaseData();
    void Play();  // from the start
    void Stop();
    // Further passes after the first; kEndless loops forever, 0 plays once.
    void SetLoopCount(int count);
    // 0.0 .. 1.0
    void SetVolume(float volume);

    bool IsPlaying() const;

    void MixInto(float* out, size_t frames) override;

private:
    struct Decoder;
    Mixer& mixer_;
    std::unique_ptr<Decoder> decoder_;  // swapped only under the mixer's lock
    bool playing_ = false;
    int loops_ = 0;
    int loopsLeft_ = 0;
    float volume_ = 1.0f;
};

}  // namespace platform
