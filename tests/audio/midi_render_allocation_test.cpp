// The mixer's render pass runs on the audio thread and must never allocate: an allocation there
// can stall on the allocator's lock and drop a buffer. This binary counts every operator new
// made on a thread while that thread has counting switched on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "audio/midi_sequencer.h"
#include "audio/smf_file.h"
#include "support/audio_fixtures.h"
#include "support/sanitized_build.h"

namespace {
thread_local bool counting = false;
thread_local size_t allocations = 0;
}  // namespace

#if !QUORVEX_SANITIZED_BUILD
// The sanitizers bring their own operator new; the count is taken in the normal build only.
void* operator new(size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Not inlined: GCC would otherwise pair the inlined free with the builtin new and warn.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#endif

using namespace audio_test;

namespace {

constexpr int kRate = 48000;

// A sink that does nothing but count, so every allocation seen is the sequencer's own.
class CountingSink : public platform::MidiSink {
public:
    void ShortMessage(uint8_t, uint8_t, uint8_t) override { ++messages; }
    void SysEx(const uint8_t*, size_t) override { ++messages; }
    void AllNotesOff() override {}
    void SetVolume(float) override {}
    void Render(float*, size_t) override {}
    size_t messages = 0;
};

std::shared_ptr<const std::vector<uint8_t>> LongSong() {
    // Many short notes, so one render pass dispatches many times.
    std::vector<uint8_t> track;
    for (int i = 0; i < 400; ++i) {
        Delta(track, 10);
        track.insert(track.end(), {0x90, 60, 100});
        Delta(track, 10);
        track.insert(track.end(), {0x80, 60, 0});
    }
    const std::vector<uint8_t> end = EndOfTrack();
    track.insert(track.end(), end.begin(), end.end());
    TempGameFolder folder;
    folder.Write("s.mid", Smf(0, 480, {track}));
    cSmfFile file("s.mid");
    EXPECT_TRUE(file.HasImage());
    return std::make_shared<const std::vector<uint8_t>>(file.Image());
}

}  // namespace

TEST(MidiRenderPass, AllocatesNothingWhetherPlayingStoppedOrEmpty) {
    if (QUORVEX_SANITIZED_BUILD) GTEST_SKIP() << "allocations are counted in the normal build";
    platform::Mixer mixer{kRate};
    auto sink = std::make_shared<CountingSink>();
    MidiRenderer renderer{mixer, sink};
    MidiSequencer playing{kRate};
    MidiSequencer stopped{kRate};
    MidiSequencer empty{kRate};
    const auto song = LongSong();
    std::vector<float> out(4096 * 2);
    {
        std::lock_guard lock(mixer.Mutex());
        renderer.AttachLocked(&playing);
        renderer.AttachLocked(&stopped);
        renderer.AttachLocked(&empty);
        playing.SetImage(song);
        playing.Start();
        stopped.SetImage(song);
    }
    mixer.Render(out.data(), 16);  // the mixer's own buffers are made on its first pass

    counting = true;
    allocations = 0;
    for (int pass = 0; pass < 40; ++pass) mixer.Render(out.data(), 4096);
    counting = false;

    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(sink->messages, 100u);  // the pass really dispatched notes
    std::lock_guard lock(mixer.Mutex());
    renderer.DetachLocked(&playing);
    renderer.DetachLocked(&stopped);
    renderer.DetachLocked(&empty);
}
