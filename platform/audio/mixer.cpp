#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

float VolumeToGain(int hundredthsOfDb) {
    if (hundredthsOfDb <= kMinVolume) return 0.0f;
    if (hundredthsOfDb >= kMaxVolume) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
}

SoundBuffer::SoundBuffer(Mixer& mixer, std::shared_ptr<const PcmBlock> block)
    : mixer_(mixer), block_(std::move(block)) {}

SoundBuffer::~SoundBuffer() {
    std::lock_guard lock(mixer_.Mutex());
    mixer_.RemoveBufferLocked(this);
}

void SoundBuffer::Play(bool loop) {
    std::lock_guard lock(mixer_.Mutex());
    looping_ = loop;
    if (loop && block_ && position_ >= block_->Frames()) position_ = 0;
    playing_ = block_ && position_ < block_->Frames();
}

void SoundBuffer::Stop() {
    std::lock_guard lock(mixer_.Mutex());
    playing_ = false;
}

void SoundBuffer::SetCurrentPosition(size_t frame) {
    std::lock_guard lock(mixer_.Mutex());
    position_ = block_ ? std::min(frame, block_->Frames()) : 0;
}

size_t SoundBuffer::CurrentPosition() const {
    std::lock_guard lock(mixer_.Mutex());
    return position_;
}

bool SoundBuffer::IsPlaying() const {
    std::lock_guard lock(mixer_.Mutex());
    return playing_;
}

void SoundBuffer::SetVolume(int hundredthsOfDb) {
    const int clamped = std::clamp(hundredthsOfDb, kMinVolume, kMaxVolume);
    const float gain = VolumeToGain(clamped);
    std::lock_guard lock(mixer_.Mutex());
    volume_ = clamped;
    gain_ = gain;
}

int SoundBuffer::GetVolume() const {
    std::lock_guard lock(mixer_.Mutex());
    return volume_;
}

void SoundBuffer::MixLocked(float* out, size_t frames) {
    const size_t total = block_->Frames();
    while (playing_ && frames > 0) {
        const size_t count = std::min(frames, total - position_);
        const float* in = block_->samples.data() + position_ * 2;
        if (gain_ > 0.0f) {
            for (size_t i = 0; i < count * 2; ++i) out[i] += in[i] * gain_;
        }
        out += count * 2;
        frames -= count;
        position_ += count;
        if (position_ >= total) {
            // A buffer played once stays at its end, as a static buffer does.
            if (looping_) {
                position_ = 0;
            } else {
                playing_ = false;
            }
        }
    }
}

Mixer::Mixer(int rate) : rate_(rate) {
    buffers_.reserve(64);
    sources_.reserve(8);
}

void Mixer::Render(float* out, size_t frames) {
    std::memset(out, 0, frames * 2 * sizeof(float));
    std::lock_guard lock(mutex_);
    for (SoundBuffer* buffer : buffers_) buffer->MixLocked(out, frames);
    for (MusicSource* source : sources_) source->MixInto(out, frames);
    for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    framesRendered_ += frames;
}

std::shared_ptr<SoundBuffer> Mixer::CreateBuffer(std::shared_ptr<const PcmBlock> block) {
    auto buffer = std::make_shared<SoundBuffer>(*this, std::move(block));
    std::lock_guard lock(mutex_);
    AddBufferLocked(buffer.get());
    return buffer;
}

void Mixer::AddBufferLocked(SoundBuffer* buffer) {
    buffers_.push_back(buffer);
}

void Mixer::RemoveBufferLocked(SoundBuffer* buffer) {
    buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
}

void Mixer::AddSourceLocked(MusicSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void Mixer::RemoveSourceLocked(MusicSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

uint64_t Mixer::FramesRendered() const {
    std::lock_guard lock(mutex_);
    return framesRendered_;
}

}  // namespace platform
