#pragma once
// The General MIDI synthesiser: FluidSynth with no audio driver of its own; it is rendered
// inside our mixer, so its timing is ours, sample by sample.
#include <memory>
#include <string>

#include "platform/audio/midi_sink.h"

namespace platform {

// The SoundFont to use: the environment's QUORVEX_SOUNDFONT when set, else the build's
// configured path, else the usual Debian paths. Empty when none exists.
std::string FindSoundFont();

class FluidSynthSink : public MidiSink {
public:
    // The process-wide synthesiser at `rate` (the SoundFont is loaded once; a later call with
    // another rate makes a new one). Null with `error` set when no SoundFont loads.
    static std::shared_ptr<FluidSynthSink> Shared(int rate, std::string* error);

    ~FluidSynthSink() override;
    void ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) override;
    void SysEx(const uint8_t* data, size_t length) override;
    void AllNotesOff() override;
    void SetVolume(float volume) override;
    void Render(float* out, size_t frames) override;
    int Rate() const { return rate_; }

private:
    FluidSynthSink() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int rate_ = 0;
};

}  // namespace platform
