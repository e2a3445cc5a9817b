#pragma once
// A MIDI sink that records every event with the output frame it arrived at.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/midi_sink.h"

namespace audio_test {

struct SinkEvent {
    uint64_t frame;
    std::vector<uint8_t> bytes;  // a channel message, F0 + SysEx data, or {0xB0, 123} for all off
    bool operator==(const SinkEvent& o) const { return frame == o.frame && bytes == o.bytes; }
};

class FakeMidiSink : public platform::MidiSink {
public:
    void ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) override {
        std::vector<uint8_t> b = {status, data1};
        if (!(status >= 0xC0 && status <= 0xDF)) b.push_back(data2);
        events.push_back({frames, b});
    }
    void SysEx(const uint8_t* data, size_t length) override {
        std::vector<uint8_t> b = {0xF0};
        b.insert(b.end(), data, data + length);
        events.push_back({frames, b});
    }
    void AllNotesOff() override { events.push_back({frames, {0xB0, 123}}); }
    void SetVolume(float v) override { volume = v; }
    void Render(float* out, size_t n) override {
        // A constant level, so the mixer output shows when the synth was rendered.
        for (size_t i = 0; i < n * 2; ++i) out[i] += level * volume;
        frames += n;
    }

    std::vector<SinkEvent> Notes() const {
        std::vector<SinkEvent> out;
        for (const auto& e : events) {
            if ((e.bytes[0] & 0xF0) == 0x90 || (e.bytes[0] & 0xF0) == 0x80) out.push_back(e);
        }
        return out;
    }

    uint64_t frames = 0;
    float volume = 1.0f;
    float level = 0.0f;
    std::vector<SinkEvent> events;
};

}  // namespace audio_test
