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
// With deferred loading on, the renderer comes at once and the synthesiser is made on a worker
// once StartDeferredMidiLoads is called (or after kDeferredLoadWaitMs): until then songs hold
// at their start; a SoundFont that does not load leaves them silent (the report log says why).
std::unique_ptr<MidiRenderer> OpenMidiOutput(platform::Mixer& mixer, std::string* error);
// Tests put a recording sink here; null restores FluidSynth. Returns the previous factory (null
// for FluidSynth).
MidiSinkFactory SetMidiSinkFactory(MidiSinkFactory factory);

// The General MIDI SoundFont is large (150 MB): the player loads it after its first frame is on
// the screen, so that the window never waits for it.
void SetMidiLoadDeferred(bool deferred);
// The moment deferred loads may begin (the first frame is shown).
void StartDeferredMidiLoads();
// How long a deferred load waits for that moment before it begins anyway.
constexpr int kDeferredLoadWaitMs = 3000;
// True while a deferred load is running on its worker (the synthesiser library opening or the
// SoundFont loading), also one abandoned by a sink that went meanwhile.
bool MidiLoadInProgress();
