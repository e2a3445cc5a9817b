#include "audio/midi_sequencer.h"

#include <algorithm>

#include "audio/smf_file.h"

MidiSequencer::MidiSequencer(int rate) : rate_(rate) {}

void MidiSequencer::SetImage(std::shared_ptr<const std::vector<uint8_t>> image) {
    image_ = std::move(image);
    end_ = 0;
    division_ = 480;
    if (image_ && image_->size() >= kSmfImageFirstEvent) {
        const auto& b = *image_;
        division_ = b[12] << 8 | b[13];
        const uint64_t length =
            static_cast<uint64_t>(b[18]) << 24 | b[19] << 16 | b[20] << 8 | b[21];
        end_ = static_cast<size_t>(std::min<uint64_t>(kSmfImageFirstEvent + length, b.size()));
    }
    state_ = State::Stopped;
    ResetPosition();
}

void MidiSequencer::ResetPosition() {
    position_ = kSmfImageFirstEvent;
    tick_ = 0;
    now_ = 0;
    tempo_ = kSmfDefaultTempo;
    tempoTick_ = 0;
    tempoFrame_ = 0;
    ReadNextDelta();
}

uint64_t MidiSequencer::TicksToFrames(uint64_t ticks) const {
    // Exact integer arithmetic: a song's events never drift from their ticks.
    using u128 = unsigned __int128;
    u128 numerator;
    u128 denominator;
    if (division_ & 0x8000) {
        const int fps = -static_cast<int8_t>(division_ >> 8);
        const int perFrame = division_ & 0xFF;
        if (fps <= 0 || perFrame == 0) return 0;
        // 29 stands for 29.97 frames per second.
        numerator = static_cast<u128>(ticks) * static_cast<u128>(rate_) * (fps == 29 ? 1001 : 1);
        denominator = static_cast<u128>(fps == 29 ? 30000 : fps) * static_cast<u128>(perFrame);
    } else {
        if (division_ == 0) return 0;
        numerator = static_cast<u128>(ticks) * tempo_ * static_cast<u128>(rate_);
        denominator = static_cast<u128>(1000000) * static_cast<u128>(division_);
    }
    return static_cast<uint64_t>(numerator / denominator);
}

void MidiSequencer::ReadNextDelta() {
    hasNext_ = false;
    if (!image_ || position_ >= end_) return;
    uint32_t delta = 0;
    const int used = ReadVarLen(image_->data() + position_, end_ - position_, &delta);
    if (used == 0 || position_ + static_cast<size_t>(used) >= end_) return;
    position_ += static_cast<size_t>(used);
    tick_ += delta;
    nextFrame_ = tempoFrame_ + TicksToFrames(tick_ - tempoTick_);
    hasNext_ = true;
}

void MidiSequencer::Start() {
    if (!image_) return;
    state_ = State::Playing;
}

void MidiSequencer::Pause(platform::MidiSink* sink) {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (sink) sink->AllNotesOff();
}

void MidiSequencer::Rewind(platform::MidiSink* sink) {
    state_ = State::Stopped;
    ResetPosition();
    if (sink) sink->AllNotesOff();
}

uint64_t MidiSequencer::FramesUntilNextEvent() const {
    if (state_ != State::Playing || !hasNext_) return kNever;
    return nextFrame_ > now_ ? nextFrame_ - now_ : 0;
}

void MidiSequencer::Advance(uint64_t frames) {
    if (state_ == State::Playing) now_ += frames;
}

void MidiSequencer::DispatchDue(platform::MidiSink& sink) {
    // Runs inside the mixer's render pass, which must not allocate: read the song in place.
    if (!image_) return;
    const std::vector<uint8_t>& b = *image_;
    while (state_ == State::Playing && hasNext_ && nextFrame_ <= now_) {
        const uint8_t status = b[position_];
        size_t p = position_ + 1;
        bool endOfTrack = false;
        if (status == 0xFF) {
            if (p >= end_) {
                hasNext_ = false;
                break;
            }
            const uint8_t type = b[p];
            uint32_t count = 0;
            const int used = ReadVarLen(b.data() + p + 1, end_ - p - 1, &count);
            if (used == 0 || count > end_ - p - 1 - static_cast<size_t>(used)) {
                hasNext_ = false;
                break;
            }
            const uint8_t* data = b.data() + p + 1 + used;
            if (type == 0x51 && count == 3) {
                tempoTick_ = tick_;
                tempoFrame_ = nextFrame_;
                tempo_ = static_cast<uint32_t>(data[0]) << 16 | data[1] << 8 | data[2];
                if (tempo_ == 0) tempo_ = 1;
            }
            endOfTrack = type == 0x2F && count == 0;  // a 2F with data is passed over
            p += 1 + static_cast<size_t>(used) + count;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t count = 0;
            const int used = ReadVarLen(b.data() + p, end_ - p, &count);
            if (used == 0 || count > end_ - p - static_cast<size_t>(used)) {
                hasNext_ = false;
                break;
            }
            sink.SysEx(b.data() + p + used, count);
            p += static_cast<size_t>(used) + count;
        } else if (status >= 0x80) {
            const size_t n = (status >= 0xC0 && status <= 0xDF) ? 1 : 2;
            if (n > end_ - p) {
                hasNext_ = false;
                break;
            }
            sink.ShortMessage(status, b[p], n == 2 ? b[p + 1] : 0);
            p += n;
        } else {
            hasNext_ = false;  // an image of ours always writes the status
            break;
        }
        position_ = p;
        if (endOfTrack || position_ >= end_) {
            // The song's end: notes are cut, and a looping song starts over at this very frame
            // (a song that takes no time at all does not loop: it would never let time pass).
            sink.AllNotesOff();
            const uint64_t endFrame = nextFrame_;
            const uint64_t overshoot = now_ - endFrame;
            ResetPosition();
            if (loop_ && endFrame > 0) {
                now_ = overshoot;
                nextFrame_ = tempoFrame_ + TicksToFrames(tick_ - tempoTick_);
            } else {
                state_ = State::Stopped;
            }
            continue;
        }
        ReadNextDelta();
    }
}

MidiRenderer::MidiRenderer(platform::Mixer& mixer, std::shared_ptr<platform::MidiSink> sink)
    : mixer_(mixer), sink_(std::move(sink)) {
    sequencers_.reserve(4);
    std::lock_guard lock(mixer_.Mutex());
    mixer_.AddSourceLocked(this);
}

MidiRenderer::~MidiRenderer() {
    std::lock_guard lock(mixer_.Mutex());
    mixer_.RemoveSourceLocked(this);
}

void MidiRenderer::AttachLocked(MidiSequencer* sequencer) {
    if (std::find(sequencers_.begin(), sequencers_.end(), sequencer) == sequencers_.end())
        sequencers_.push_back(sequencer);
}

void MidiRenderer::DetachLocked(MidiSequencer* sequencer) {
    sequencers_.erase(std::remove(sequencers_.begin(), sequencers_.end(), sequencer),
                      sequencers_.end());
}

void MidiRenderer::MixInto(float* out, size_t frames) {
    if (!sink_->Ready()) return;  // the songs keep their place until there is a synthesiser
    size_t done = 0;
    while (done < frames) {
        uint64_t step = frames - done;
        for (MidiSequencer* s : sequencers_) {
            s->DispatchDue(*sink_);
            step = std::min(step, s->FramesUntilNextEvent());
        }
        if (step == 0) continue;  // dispatching made a new event due at this frame
        sink_->Render(out + done * 2, static_cast<size_t>(step));
        for (MidiSequencer* s : sequencers_) s->Advance(step);
        done += static_cast<size_t>(step);
    }
    for (MidiSequencer* s : sequencers_) s->DispatchDue(*sink_);
}
