// Cost of one render block of the mixer with 16 sound effects playing and MIDI music through
// the General MIDI SoundFont, as a share of the real time that block lasts (target: < 5 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "audio/midi_sequencer.h"
#include "platform/audio/fluid_synth.h"
#include "platform/audio/mixer.h"

namespace {

constexpr int kRate = 48000;
constexpr size_t kBlock = 1024;

// A dense song: on each of 8 channels a three-note chord every eighth note, looping.
std::shared_ptr<const std::vector<uint8_t>> BusySong() {
    std::vector<uint8_t> events;
    for (int ch = 0; ch < 8; ++ch)
        events.insert(events.end(), {0x00, uint8_t(0xC0 | ch), uint8_t(ch * 8)});
    for (int beat = 0; beat < 64; ++beat) {
        for (int ch = 0; ch < 8; ++ch) {
            for (int n = 0; n < 3; ++n) {
                events.insert(events.end(), {0x00, uint8_t(0x90 | ch),
                                             uint8_t(48 + ch * 3 + n * 4 + beat % 5), 90});
            }
        }
        events.insert(events.end(), {0x3C});        // 60 ticks later
        events.insert(events.end(), {0x80, 0, 0});  // a note-off on channel 0 key 0: harmless
        for (int ch = 0; ch < 8; ++ch) {
            for (int n = 0; n < 3; ++n) {
                events.insert(events.end(), {0x00, uint8_t(0x80 | ch),
                                             uint8_t(48 + ch * 3 + n * 4 + beat % 5), 0});
            }
        }
    }
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> image = {'M', 'T', 'h', 'd', 0,   0,   0,   6,   0,
                                  0,   0,   1,   0,   120, 'M', 'T', 'r', 'k'};
    const uint32_t n = static_cast<uint32_t>(events.size());
    image.insert(image.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    image.insert(image.end(), events.begin(), events.end());
    return std::make_shared<const std::vector<uint8_t>>(std::move(image));
}

void BM_MixerSixteenSoundsAndMidi(benchmark::State& state) {
    // Arg 1: the sounds alone; 2: the music alone; 3: both.
    const bool withSounds = state.range(0) & 1, withMidi = state.range(0) & 2;
    state.SetLabel(withSounds && withMidi ? "16 sounds + MIDI"
                                          : (withSounds ? "16 sounds" : "MIDI"));
    std::string error;
    auto synth = platform::FluidSynthSink::Shared(kRate, &error);
    if (!synth) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::Mixer mixer(kRate);
    auto block = std::make_shared<platform::PcmBlock>();
    block->samples.resize(kRate * 2);
    for (size_t i = 0; i < block->samples.size(); ++i) {
        block->samples[i] = 0.1f * static_cast<float>(std::sin(static_cast<double>(i) * 0.01));
    }
    std::vector<std::shared_ptr<platform::SoundBuffer>> sounds;
    for (int i = 0; i < (withSounds ? 16 : 0); ++i) {
        sounds.push_back(mixer.CreateBuffer(block));
        sounds.back()->SetCurrentPosition(static_cast<size_t>(i) * 1000);
        sounds.back()->SetVolume(-300);
        sounds.back()->Play(true);
    }
    MidiRenderer renderer(mixer, synth);
    MidiSequencer sequencer(kRate);
    {
        std::lock_guard lock(mixer.Mutex());
        sequencer.SetImage(BusySong());
        sequencer.SetLoop(true);
        sequencer.Start();
        if (withMidi) renderer.AttachLocked(&sequencer);
    }
    std::vector<float> out(kBlock * 2);
    // One pass of the song first: the synthesiser prepares each sample at its first use.
    for (int i = 0; i < 16 * kRate / static_cast<int>(kBlock); ++i)
        mixer.Render(out.data(), kBlock);
    double seconds = 0;
    int64_t blocks = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        mixer.Render(out.data(), kBlock);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++blocks;
        benchmark::DoNotOptimize(out.data());
    }
    const double realTime = static_cast<double>(blocks) * kBlock / kRate;
    state.counters["share_of_real_time_pct"] = 100.0 * seconds / realTime;
    std::lock_guard lock(mixer.Mutex());
    renderer.DetachLocked(&sequencer);
    sequencer.Rewind(synth.get());
}
BENCHMARK(BM_MixerSixteenSoundsAndMidi)->Arg(1)->Arg(2)->Arg(3)->MinTime(1.0);

}  // namespace
