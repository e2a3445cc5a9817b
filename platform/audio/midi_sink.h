#pragma once
// Where a MIDI sequencer sends its events and whose sound it renders between them. The real
// one is a FluidSynth synthesiser; tests use a recording fake.
#include <cstddef>
#include <cstdint>

namespace platform {

class MidiSink {
public:
    virtual ~MidiSink() = default;
    // A channel message (status 0x80..0xEF); one-data-byte messages ignore `data2`.
    virtual void ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    // A system-exclusive message: the bytes after F0 (or F7), without a trailing F7.
    virtual void SysEx(const uint8_t* data, size_t length) = 0;
    // Releases every held note on every channel (a song's end, a stop or a pause).
    virtual void AllNotesOff() = 0;
    // Output level, 0.0 .. 1.0 of the calibrated full level.
    virtual void SetVolume(float volume) = 0;
    // Adds `frames` rendered stereo frames into `out`.
    virtual void Render(float* out, size_t frames) = 0;
    // False while the synthesiser is still being made (its sound bank loading): songs wait
    // where they stand, and start when it is ready.
    virtual bool Ready() const { return true; }
};

}  // namespace platform
