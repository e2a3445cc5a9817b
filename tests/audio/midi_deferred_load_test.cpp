// The player makes its MIDI synthesiser after the first frame is shown, on a worker: the music
// starts from its beginning once the synthesiser is there.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "audio/midi_output.h"
#include "audio/smf_file.h"
#include "fake_midi_sink.h"
#include "support/audio_fixtures.h"

using namespace audio_test;

namespace {

constexpr int kRate = 48000;
std::atomic<int> g_made{0};
std::shared_ptr<FakeMidiSink> g_sink;

std::shared_ptr<platform::MidiSink> MakeSlowSink(int, std::string*) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a sound bank loading
    ++g_made;
    return g_sink;
}

bool WaitUntil(const std::function<bool()>& condition, int seconds = 2) {
    for (int i = 0; i < seconds * 200 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

}  // namespace

TEST(MidiDeferredLoad, SongsWaitForTheSynthesiserAndThenStartFromTheirBeginning) {
    g_sink = std::make_shared<FakeMidiSink>();
    g_made = 0;
    SetMidiSinkFactory(MakeSlowSink);
    SetMidiLoadDeferred(true);
    {
        platform::Mixer mixer(kRate);
        std::string error;
        std::unique_ptr<MidiRenderer> renderer = OpenMidiOutput(mixer, &error);
        ASSERT_NE(renderer, nullptr) << error;  // at once, without the synthesiser
        EXPECT_FALSE(renderer->Sink().Ready());

        TempGameFolder folder;
        folder.Write(
            "s.mid",
            Smf(0, 480, {{0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}}));
        cSmfFile file("s.mid");
        ASSERT_TRUE(file.HasImage());
        MidiSequencer sequencer(kRate);
        {
            std::lock_guard lock(mixer.Mutex());
            renderer->AttachLocked(&sequencer);
            sequencer.SetImage(std::make_shared<const std::vector<uint8_t>>(file.Image()));
            sequencer.Start();
        }
        std::vector<float> out(1024 * 2);
        for (int i = 0; i < 20; ++i) mixer.Render(out.data(), 1024);
        // Before the first frame: nothing is made, nothing played, the song holds its place.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(g_made.load(), 0);
        EXPECT_TRUE(g_sink->events.empty());
        EXPECT_EQ(sequencer.Tick(), 0u);

        StartDeferredMidiLoads();
        ASSERT_TRUE(WaitUntil([&] { return renderer->Sink().Ready(); }));
        EXPECT_EQ(g_made.load(), 1);
        for (int i = 0; i < 30; ++i) mixer.Render(out.data(), 1024);
        const std::vector<SinkEvent> notes = g_sink->Notes();
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[0], (SinkEvent{0, {0x90, 60, 100}}));  // the song's start, first frame
        EXPECT_EQ(notes[1].frame, 24000u);
        std::lock_guard lock(mixer.Mutex());
        renderer->DetachLocked(&sequencer);
    }
    SetMidiLoadDeferred(false);
    SetMidiSinkFactory(nullptr);
    g_sink.reset();
}

TEST(MidiDeferredLoad, WithoutAFirstFrameTheLoadBeginsAfterItsWait) {
    // A program that never shows a frame (a tool, a failed start) still gets its music, and
    // closing before the load began ends the worker at once.
    g_sink = std::make_shared<FakeMidiSink>();
    g_made = 0;
    SetMidiSinkFactory(MakeSlowSink);
    SetMidiLoadDeferred(true);
    {
        platform::Mixer mixer(kRate);
        const auto started = std::chrono::steady_clock::now();
        { auto closedAtOnce = OpenMidiOutput(mixer, nullptr); }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
        EXPECT_EQ(g_made.load(), 0);
        const auto opened = std::chrono::steady_clock::now();
        auto renderer = OpenMidiOutput(mixer, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return renderer->Sink().Ready(); }, 10));
        EXPECT_GE(std::chrono::steady_clock::now() - opened,
                  std::chrono::milliseconds(kDeferredLoadWaitMs));
        EXPECT_EQ(g_made.load(), 1);
    }
    SetMidiLoadDeferred(false);
    SetMidiSinkFactory(nullptr);
    g_sink.reset();
}

namespace {

// A load that lasts until the test lets it end (a sound bank on a busy machine).
struct LoadLatch {
    std::mutex mutex;
    std::condition_variable changed;
    bool began = false;
    bool released = false;
};
LoadLatch* g_latch = nullptr;

std::shared_ptr<platform::MidiSink> MakeHeldSink(int, std::string*) {
    LoadLatch& latch = *g_latch;
    std::unique_lock lock(latch.mutex);
    latch.began = true;
    latch.changed.notify_all();
    latch.changed.wait(lock, [&] { return latch.released; });
    return std::make_shared<FakeMidiSink>();
}

}  // namespace

TEST(MidiDeferredLoad, ClosingWhileTheSynthesiserLoadsDoesNotWaitForTheLoad) {
    // The quit goes on while the load is still held: the renderer's end returns before the
    // load is let go, and the load is reported as running until it ends on its own.
    static LoadLatch latch;  // outlives the worker the renderer leaves behind
    g_latch = &latch;
    SetMidiSinkFactory(MakeHeldSink);
    SetMidiLoadDeferred(true);
    EXPECT_FALSE(MidiLoadInProgress());
    std::atomic<bool> closed{false};
    {
        platform::Mixer mixer(kRate);
        auto renderer = OpenMidiOutput(mixer, nullptr);
        ASSERT_NE(renderer, nullptr);
        StartDeferredMidiLoads();
        {
            std::unique_lock lock(latch.mutex);
            ASSERT_TRUE(
                latch.changed.wait_for(lock, std::chrono::seconds(10), [] { return latch.began; }));
        }
        EXPECT_TRUE(MidiLoadInProgress());
        // Were the close to wait for the load, this would let it go after 10 s and the check
        // below would see it released.
        std::thread safetyNet([&] {
            for (int i = 0; i < 1000 && !closed.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard lock(latch.mutex);
            latch.released = true;
            latch.changed.notify_all();
        });
        renderer.reset();
        {
            std::lock_guard lock(latch.mutex);
            EXPECT_FALSE(latch.released) << "the close waited for the load";
        }
        closed = true;
        safetyNet.join();
    }
    EXPECT_TRUE(WaitUntil([] { return !MidiLoadInProgress(); }, 10));
    SetMidiLoadDeferred(false);
    SetMidiSinkFactory(nullptr);
}
