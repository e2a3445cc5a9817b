#include "audio/midi_output.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/report_log.h"
#include "platform/audio/fluid_synth.h"
#include "platform/audio/mixer.h"
#include "platform/clock.h"
#include "platform/process_clock.h"

namespace {

std::shared_ptr<platform::MidiSink> MakeFluidSynth(int rate, std::string* error) {
    return platform::FluidSynthSink::Shared(rate, error);
}

std::atomic<MidiSinkFactory> g_factory{nullptr};
std::atomic<bool> g_deferred{false};
std::atomic<int> g_loadsRunning{0};

// The moment deferred loads may begin. Never destroyed: a load abandoned at the program's end
// may still finish after static destruction began.
struct StartGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};
StartGate& Gate() {
    static StartGate* gate = new StartGate();
    return *gate;
}

MidiSinkFactory Factory() {
    MidiSinkFactory factory = g_factory.load();
    return factory ? factory : MakeFluidSynth;
}

// A synthesiser made on a worker. Until it is there the sink is not ready: the renderer holds
// its songs and nothing is sent here. The mixer calls come with the mixer's lock held; the
// worker hands the synthesiser over under its own lock, read with one atomic flag.
//
// Loading the SoundFont cannot be interrupted and takes seconds on a busy machine, so a sink
// that goes while it loads (the program quits) does not wait: it leaves the load to finish on
// its own. Everything the worker touches is in a state the two share, and the worker drops the
// synthesiser it made once it finds the sink gone.
class DeferredMidiSink final : public platform::MidiSink {
public:
    explicit DeferredMidiSink(int rate)
        : state_(std::make_shared<State>()),
          worker_([state = state_, rate] { Load(*state, rate); }) {}
    ~DeferredMidiSink() override {
        bool loading;
        {
            std::lock_guard lock(Gate().mutex);
            state_->stopping = true;
            loading = state_->loading;
        }
        Gate().opened.notify_all();
        if (loading)
            worker_.detach();
        else
            worker_.join();
    }

    bool Ready() const override { return state_->ready.load(std::memory_order_acquire); }
    void ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) override {
        if (Ready()) state_->real->ShortMessage(status, data1, data2);
    }
    void SysEx(const uint8_t* data, size_t length) override {
        if (Ready()) state_->real->SysEx(data, length);
    }
    void AllNotesOff() override {
        if (Ready()) state_->real->AllNotesOff();
    }
    void SetVolume(float volume) override {
        std::lock_guard lock(state_->volumeMutex);
        state_->volume = volume;
        if (Ready()) state_->real->SetVolume(volume);
    }
    void Render(float* out, size_t frames) override {
        if (Ready()) state_->real->Render(out, frames);
    }

private:
    struct State {
        std::shared_ptr<platform::MidiSink> real;
        std::atomic<bool> ready{false};
        bool stopping = false;  // under the gate's mutex
        bool loading = false;   // under the gate's mutex
        std::mutex volumeMutex;
        float volume = 1.0f;
    };

    static void Load(State& state, int rate) {
        {
            std::unique_lock lock(Gate().mutex);
            Gate().opened.wait_for(lock, std::chrono::milliseconds(kDeferredLoadWaitMs),
                                   [&state] { return Gate().open || state.stopping; });
            if (state.stopping) return;
            state.loading = true;
            g_loadsRunning.fetch_add(1);
        }
        const uint32_t began = platform::NowMs();
        std::string error;
        std::shared_ptr<platform::MidiSink> sink = Factory()(rate, &error);
        {
            std::lock_guard lock(Gate().mutex);
            state.loading = false;
            g_loadsRunning.fetch_sub(1);
            // The sink went meanwhile: nobody listens, and the report log may be closed.
            if (state.stopping) return;
        }
        if (!sink) {
            WriteReport("BGM: MIDI music is silent (%s)", error.c_str());
            return;
        }
        sink->AllNotesOff();
        std::lock_guard lock(state.volumeMutex);
        sink->SetVolume(state.volume);
        state.real = std::move(sink);
        state.ready.store(true, std::memory_order_release);
        WriteReport("SoundFont : ready at %u ms (%u ms to load)", platform::ProcessMs(),
                    platform::NowMs() - began);
    }

    std::shared_ptr<State> state_;
    std::thread worker_;  // last: starts once everything it uses exists
};

}  // namespace

std::unique_ptr<MidiRenderer> OpenMidiOutput(platform::Mixer& mixer, std::string* error) {
    std::shared_ptr<platform::MidiSink> sink;
    if (g_deferred.load()) {
        sink = std::make_shared<DeferredMidiSink>(mixer.Rate());
    } else {
        sink = Factory()(mixer.Rate(), error);
        if (!sink) return nullptr;
    }
    sink->AllNotesOff();
    sink->SetVolume(1.0f);
    return std::make_unique<MidiRenderer>(mixer, std::move(sink));
}

MidiSinkFactory SetMidiSinkFactory(MidiSinkFactory factory) {
    return g_factory.exchange(factory);
}

void SetMidiLoadDeferred(bool deferred) {
    // Turning it on waits for a new first frame; asking again (the BGM started anew from the
    // options) keeps a gate already opened.
    if (g_deferred.exchange(deferred) || !deferred) return;
    std::lock_guard lock(Gate().mutex);
    Gate().open = false;
}

bool MidiLoadInProgress() {
    return g_loadsRunning.load() > 0;
}

void StartDeferredMidiLoads() {
    {
        std::lock_guard lock(Gate().mutex);
        Gate().open = true;
    }
    Gate().opened.notify_all();
}
