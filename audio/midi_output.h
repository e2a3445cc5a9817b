#pragma once
// The synthesiser both MIDI paths play through: the General MIDI SoundFont in FluidSynth,
// rendered inside the mixer.
#include <memory>
#include <string>

#include "audio/midi_sequencer.h"

namespace platform {
class Mixer;
class MidiSink;
}  // namespace platform

// Makes the sink for a mixer rate; null with `error` set when none can be made.
using MidiSinkFactory = std::shared_ptr<platform::MidiSink> (*)(int rate, std::string* error);

// A renderer over a new (or the cached) synthesiser in `mixer`; null when no SoundFont loads.
std::unique_ptr<MidiRenderer> OpenMidiOutput(platform::Mixer& mixer, std::string* error);
// Tests put a recording sink here; null restores FluidSynth.
void SetMidiSinkFactory(MidiSinkFactory factory);
