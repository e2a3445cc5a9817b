#include "audio/midi_output.h"

#include <atomic>

#include "platform/audio/fluid_synth.h"
#include "platform/audio/mixer.h"

namespace {

std::shared_ptr<platform::MidiSink> MakeFluidSynth(int rate, std::string* error) {
    return platform::FluidSynthSink::Shared(rate, error);
}

std::atomic<MidiSinkFactory> g_factory{nullptr};

}  // namespace

std::unique_ptr<MidiRenderer> OpenMidiOutput(platform::Mixer& mixer, std::string* error) {
    MidiSinkFactory factory = g_factory.load();
    if (!factory) factory = MakeFluidSynth;
    std::shared_ptr<platform::MidiSink> sink = factory(mixer.Rate(), error);
    if (!sink) return nullptr;
    sink->AllNotesOff();
    sink->SetVolume(1.0f);
    return std::make_unique<MidiRenderer>(mixer, std::move(sink));
}

void SetMidiSinkFactory(MidiSinkFactory factory) {
    g_factory = factory;
}
