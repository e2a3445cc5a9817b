#include "platform/audio/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/audio/resampler.h"
#include "platform/file_io.h"

namespace platform {
namespace {

constexpr size_t kDecodeFrames = 1024;
constexpr size_t kMaxOggBytes = size_t{256} << 20;

struct MemoryFile {
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t left = file->bytes.size() - file->position;
    const size_t items = std::min(count, left / size);
    if (items == 0) return 0;
    std::memcpy(out, file->bytes.data() + file->position, items * size);
    file->position += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->position);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(file->bytes.size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(file->bytes.size())) return -1;
    file->position = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->position);
}

// Each channel's share of the left and right output, in Vorbis's channel order for 1 to 8
// channels: front left, centre, front right, side or rear pairs, rear centre, low frequency
// last (4 channels have no centre: front pair, then rear pair). Centre and surround reach both
// sides at -3 dB; the effects channel is left out, as in the usual stereo fold-down. Each row
// set is scaled so that one side's weights sum to one: a full mix never clips.
struct ChannelWeight {
    float left;
    float right;
};
constexpr float kSide = 0.70710678f;
constexpr ChannelWeight kFrontLeft{1, 0}, kFrontRight{0, 1}, kCentre{kSide, kSide},
    kLeftBack{kSide, 0}, kRightBack{0, kSide}, kRearCentre{0.5f, 0.5f}, kEffects{0, 0};
const std::vector<ChannelWeight> kDownMix[9] = {
    {},
    {{1, 1}},
    {kFrontLeft, kFrontRight},
    {kFrontLeft, kCentre, kFrontRight},
    {kFrontLeft, kFrontRight, kLeftBack, kRightBack},
    {kFrontLeft, kCentre, kFrontRight, kLeftBack, kRightBack},
    {kFrontLeft, kCentre, kFrontRight, kLeftBack, kRightBack, kEffects},
    {kFrontLeft, kCentre, kFrontRight, kLeftBack, kRightBack, kRearCentre, kEffects},
    {kFrontLeft, kCentre, kFrontRight, kLeftBack, kRightBack, kLeftBack, kRightBack, kEffects},
};

// Stereo frames from a decoded block of `channels` channels. Past 8 channels the order is the
// encoder's own: the first two play as left and right.
void DownMix(float** pcm, int channels, long frames, float* stereo) {
    if (channels > 8) {
        for (long i = 0; i < frames; ++i) {
            stereo[i * 2] = pcm[0][i];
            stereo[i * 2 + 1] = pcm[1][i];
        }
        return;
    }
    const std::vector<ChannelWeight>& weights = kDownMix[channels];
    float leftSum = 0;
    for (const ChannelWeight& w : weights) leftSum += w.left;
    const float scale = channels <= 2 ? 1.0f : 1.0f / leftSum;
    for (long i = 0; i < frames; ++i) {
        float left = 0;
        float right = 0;
        for (int c = 0; c < channels; ++c) {
            left += weights[static_cast<size_t>(c)].left * pcm[c][i];
            right += weights[static_cast<size_t>(c)].right * pcm[c][i];
        }
        stereo[i * 2] = left * scale;
        stereo[i * 2 + 1] = right * scale;
    }
}

}  // namespace

struct OggStream::Decoder {
    MemoryFile file;
    OggVorbis_File vf{};
    bool open = false;
    int rate = 0;
    int channels = 0;
    bool decodedSinceRewind = false;  // an empty song must not loop forever
    LinearResampler resampler;
    std::vector<float> scratch = std::vector<float>(kDecodeFrames * 2);
    std::vector<float> output = std::vector<float>(kDecodeFrames * 2);

    explicit Decoder(int outRate) : resampler(outRate, outRate, kDecodeFrames * 4) {}
    ~Decoder() {
        if (open) ov_clear(&vf);
    }
};

OggStream::OggStream(Mixer& mixer) : mixer_(mixer) {
    std::lock_guard lock(mixer_.Mutex());
    mixer_.AddSourceLocked(this);
}

OggStream::~OggStream() {
    std::unique_ptr<Decoder> old;
    {
        std::lock_guard lock(mixer_.Mutex());
        mixer_.RemoveSourceLocked(this);
        old = std::move(decoder_);
    }
}

bool OggStream::Load(const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error, kMaxOggBytes)) return false;
    return LoadBytes(std::move(bytes), path, error);
}

bool OggStream::LoadBytes(std::vector<uint8_t> bytes, const std::string& path, std::string* error) {
    auto decoder = std::make_unique<Decoder>(mixer_.Rate());
    decoder->file.bytes = std::move(bytes);
    const ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&decoder->file, &decoder->vf, nullptr, 0, callbacks) != 0) {
        if (error) *error = path + ": not an Ogg Vorbis file";
        return false;
    }
    decoder->open = true;
    const vorbis_info* info = ov_info(&decoder->vf, -1);
    if (!info || info->rate <= 0 || info->channels <= 0) {
        if (error) *error = path + ": unusable Ogg Vorbis stream";
        return false;
    }
    decoder->rate = static_cast<int>(info->rate);
    decoder->channels = info->channels;
    decoder->resampler.Reset(decoder->rate);

    std::unique_ptr<Decoder> old;
    {
        std::lock_guard lock(mixer_.Mutex());
        old = std::move(decoder_);
        decoder_ = std::move(decoder);
        playing_ = false;
    }
    return true;
}

void OggStream::ReleaseData() {
    std::unique_ptr<Decoder> old;
    std::lock_guard lock(mixer_.Mutex());
    old = std::move(decoder_);
    playing_ = false;
}

void OggStream::Play() {
    std::lock_guard lock(mixer_.Mutex());
    if (!decoder_) return;
    ov_pcm_seek(&decoder_->vf, 0);
    const vorbis_info* info = ov_info(&decoder_->vf, -1);
    decoder_->rate = static_cast<int>(info->rate);
    decoder_->channels = info->channels;
    decoder_->resampler.Reset(decoder_->rate);
    decoder_->decodedSinceRewind = false;
    loopsLeft_ = loops_;
    playing_ = true;
}

void OggStream::Stop() {
    std::lock_guard lock(mixer_.Mutex());
    playing_ = false;
}

void OggStream::SetLoopCount(int count) {
    std::lock_guard lock(mixer_.Mutex());
    loops_ = std::max(count, 0);
    loopsLeft_ = loops_;
}

void OggStream::SetVolume(float volume) {
    std::lock_guard lock(mixer_.Mutex());
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool OggStream::IsPlaying() const {
    std::lock_guard lock(mixer_.Mutex());
    return playing_;
}

void OggStream::MixInto(float* out, size_t frames) {
    if (!playing_ || !decoder_) return;
    Decoder& d = *decoder_;
    size_t done = 0;
    while (done < frames) {
        const size_t want = std::min(frames - done, kDecodeFrames);
        const size_t made = d.resampler.Pull(d.output.data(), want);
        for (size_t i = 0; i < made * 2; ++i) out[done * 2 + i] += d.output[i] * volume_;
        done += made;
        if (made == want) continue;
        if (d.resampler.Exhausted()) {
            playing_ = false;
            return;
        }
        if (d.resampler.Ended()) continue;
        // Decode more; the end of the song rewinds it at once when a loop is left, so the
        // seam carries no gap.
        float** pcm = nullptr;
        int section = 0;
        const size_t space = std::min(d.resampler.Space(), kDecodeFrames);
        const long got = ov_read_float(&d.vf, &pcm, static_cast<int>(space), &section);
        if (got == OV_HOLE) continue;
        if (got < 0) {
            d.resampler.MarkEnd();
            continue;
        }
        if (got == 0) {
            if (loopsLeft_ > 0 && d.decodedSinceRewind && ov_pcm_seek(&d.vf, 0) == 0) {
                if (loopsLeft_ != kEndless) --loopsLeft_;
                d.decodedSinceRewind = false;
            } else {
                d.resampler.MarkEnd();
            }
            continue;
        }
        d.decodedSinceRewind = true;
        const vorbis_info* info = ov_info(&d.vf, section);
        if (info && (static_cast<int>(info->rate) != d.rate || info->channels != d.channels)) {
            // A chained file whose next link has another format.
            d.rate = static_cast<int>(info->rate);
            d.channels = info->channels;
            d.resampler.Reset(d.rate);
        }
        DownMix(pcm, d.channels, got, d.scratch.data());
        d.resampler.Push(d.scratch.data(), static_cast<size_t>(got));
    }
}

}  // namespace platform
