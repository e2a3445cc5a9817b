#pragma once
// Plays a format-0 image (see smf_file.h) into a MIDI sink at sample accuracy: every event is
// sent exactly at the output frame its tick falls on under the tempo in force, and the synth
// is rendered up to that frame first. This takes the place of a hardware MIDI stream: no
// buffers to refill, no timer thread; the mixer's render pass is the clock.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/audio/midi_sink.h"
#include "platform/audio/mixer.h"

class MidiSequencer {
public:
    enum class State { Stopped, Playing, Paused };
    static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

    explicit MidiSequencer(int rate);

    // The song; stops and rewinds. An image too short to hold a track plays as an empty song.
    void SetImage(std::shared_ptr<const std::vector<uint8_t>> image);
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    // Plays on from where the song stands (its start after Rewind).
    void Start();
    // Keeps the position; held notes are released through the sink.
    void Pause(platform::MidiSink* sink);
    // Back to the first event, stopped; held notes released.
    void Rewind(platform::MidiSink* sink);
    State GetState() const { return state_; }
    // Ticks played in the current pass.
    uint64_t Tick() const { return tick_; }

    // Frames until the next event is due (0: due now); kNever when nothing will come.
    uint64_t FramesUntilNextEvent() const;
    // Sends every event due at the current frame.
    void DispatchDue(platform::MidiSink& sink);
    // Moves the clock on by `frames` (only while playing).
    void Advance(uint64_t frames);

private:
    void ResetPosition();
    void ReadNextDelta();
    uint64_t TicksToFrames(uint64_t ticks) const;

    const int rate_;
    std::shared_ptr<const std::vector<uint8_t>> image_;
    size_t end_ = 0;  // end of the track in the image
    int division_ = 480;
    State state_ = State::Stopped;
    bool loop_ = false;

    size_t position_ = 0;  // the next event's status byte
    bool hasNext_ = false;
    uint64_t tick_ = 0;  // tick of the next event
    uint64_t now_ = 0;   // frames played in this pass
    uint64_t nextFrame_ = 0;
    uint32_t tempo_ = 500000;
    uint64_t tempoTick_ = 0;  // tick and frame where the tempo in force began
    uint64_t tempoFrame_ = 0;
};

// Renders one MIDI sink in the mixer and drives the sequencers attached to it, splitting each
// render pass at their events. Attach and Detach are made with the mixer's lock held.
class MidiRenderer : public platform::MusicSource {
public:
    MidiRenderer(platform::Mixer& mixer, std::shared_ptr<platform::MidiSink> sink);
    ~MidiRenderer() override;
    MidiRenderer(const MidiRenderer&) = delete;
    MidiRenderer& operator=(const MidiRenderer&) = delete;

    platform::Mixer& GetMixer() { return mixer_; }
    platform::MidiSink& Sink() { return *sink_; }
    void AttachLocked(MidiSequencer* sequencer);
    void DetachLocked(MidiSequencer* sequencer);

    void MixInto(float* out, size_t frames) override;

private:
    platform::Mixer& mixer_;
    std::shared_ptr<platform::MidiSink> sink_;
    std::vector<MidiSequencer*> sequencers_;
};
