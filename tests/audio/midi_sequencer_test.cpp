#include <gtest/gtest.h>

#include "audio/midi_sequencer.h"
#include "audio/smf_file.h"
#include "fake_midi_sink.h"
#include "support/audio_fixtures.h"

using namespace audio_test;

namespace {

constexpr int kRate = 48000;

std::vector<uint8_t> Ev(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> t;
    Delta(t, delta);
    t.insert(t.end(), bytes);
    return t;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::shared_ptr<const std::vector<uint8_t>> ImageOf(const std::vector<uint8_t>& smf) {
    TempGameFolder folder;
    folder.Write("s.mid", smf);
    cSmfFile file("s.mid");
    EXPECT_TRUE(file.HasImage());
    return std::make_shared<const std::vector<uint8_t>>(file.Image());
}

// Drives a sequencer the way the mixer does, in blocks of `block` frames.
struct Rig {
    platform::Mixer mixer{kRate};
    std::shared_ptr<FakeMidiSink> sink = std::make_shared<FakeMidiSink>();
    MidiRenderer renderer{mixer, sink};
    MidiSequencer sequencer{kRate};

    Rig() {
        std::lock_guard lock(mixer.Mutex());
        renderer.AttachLocked(&sequencer);
    }
    ~Rig() {
        std::lock_guard lock(mixer.Mutex());
        renderer.DetachLocked(&sequencer);
    }
    void Play(const std::vector<uint8_t>& smf, bool loop = false) {
        std::lock_guard lock(mixer.Mutex());
        sequencer.SetImage(ImageOf(smf));
        sequencer.SetLoop(loop);
        sequencer.Start();
    }
    void Render(size_t frames, size_t block = 1024) {
        std::vector<float> out(block * 2);
        while (frames > 0) {
            const size_t n = std::min(frames, block);
            mixer.Render(out.data(), n);
            frames -= n;
        }
    }
};

}  // namespace

TEST(MidiSequencer, EventsLandOnTheirExactFramesWhateverTheBlockSize) {
    // Division 480 at the default tempo: 480 ticks = 0.5 s = 24000 frames.
    const auto song = Smf(0, 480,
                          {Join({Ev(0, {0x90, 60, 100}), Ev(480, {0x80, 60, 0}),
                                 Ev(1, {0x90, 62, 100}), Ev(479, {0x80, 62, 0}), EndOfTrack()})});
    const std::vector<SinkEvent> expected = {{0, {0x90, 60, 100}},
                                             {24000, {0x80, 60, 0}},
                                             {24050, {0x90, 62, 100}},  // 1 tick = 50 frames
                                             {48000, {0x80, 62, 0}}};
    for (size_t block : {1, 7, 512, 1024, 4096}) {
        SCOPED_TRACE(block);
        Rig rig;
        rig.Play(song);
        rig.Render(60000, block);
        EXPECT_EQ(rig.sink->Notes(), expected);
        EXPECT_EQ(rig.sequencer.GetState(), MidiSequencer::State::Stopped);
    }
}

TEST(MidiSequencer, TempoChangeRescalesFromItsTickOnAndTextKeepsSpacing) {
    // 480 ticks at 120 bpm, tempo to 60 bpm at tick 480, a text meta between notes.
    const auto song = Smf(
        0, 480,
        {Join({Ev(0, {0x90, 60, 100}), TempoEvent(480, 1000000), Ev(240, {0xFF, 0x01, 0x01, 'x'}),
               Ev(240, {0x80, 60, 0}), Ev(480, {0x90, 61, 1}), EndOfTrack()})});
    Rig rig;
    rig.Play(song);
    rig.Render(kRate * 3);
    const std::vector<SinkEvent> expected = {
        {0, {0x90, 60, 100}}, {24000 + 48000, {0x80, 60, 0}}, {24000 + 96000, {0x90, 61, 1}}};
    EXPECT_EQ(rig.sink->Notes(), expected);
}

TEST(MidiSequencer, TimeCodeDivisionCountsFramesPerSecond) {
    // 25 frames per second, 40 ticks per frame: 1000 ticks per second, tempo ignored.
    const int division = (0x100 - 25) << 8 | 40;
    const auto song =
        Smf(0, division, {Join({TempoEvent(0, 1000000), Ev(500, {0x90, 60, 1}), EndOfTrack()})});
    Rig rig;
    rig.Play(song);
    rig.Render(kRate);
    ASSERT_EQ(rig.sink->Notes().size(), 1u);
    EXPECT_EQ(rig.sink->Notes()[0].frame, 24000u);
}

TEST(MidiSequencer, SysExReachesTheSinkWithItsBytes) {
    const auto song =
        Smf(0, 480, {Join({Ev(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), EndOfTrack(10)})});
    Rig rig;
    rig.Play(song);
    rig.Render(2048);
    ASSERT_FALSE(rig.sink->events.empty());
    EXPECT_EQ(rig.sink->events[0], (SinkEvent{0, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}));
}

TEST(MidiSequencer, LoopStartsOverAtTheEndFrameWithNotesCut) {
    // A song shorter than one render block: 96 ticks = 4800 frames.
    const auto song =
        Smf(0, 480, {Join({Ev(0, {0x90, 60, 100}), Ev(48, {0x80, 60, 0}), EndOfTrack(48)})});
    Rig rig;
    rig.Play(song, true);
    rig.Render(4800 * 3 + 10, 8192);
    // Three whole passes, and the fourth has begun.
    const std::vector<SinkEvent> notes = rig.sink->Notes();
    ASSERT_EQ(notes.size(), 7u);
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].frame, 4800u * (i / 2) + (i % 2) * 2400) << i;
    }
    // All notes off at every seam.
    int seams = 0;
    for (const auto& e : rig.sink->events) {
        if (e.bytes == std::vector<uint8_t>{0xB0, 123}) {
            EXPECT_EQ(e.frame % 4800, 0u);
            ++seams;
        }
    }
    EXPECT_EQ(seams, 3);
    EXPECT_EQ(rig.sequencer.GetState(), MidiSequencer::State::Playing);
}

TEST(MidiSequencer, PauseResumesWhereItStoodAndRewindBeginsAgain) {
    const auto song = Smf(0, 480,
                          {Join({Ev(0, {0x90, 60, 1}), Ev(480, {0x90, 61, 1}),
                                 Ev(480, {0x90, 62, 1}), EndOfTrack()})});
    Rig rig;
    rig.Play(song);
    rig.Render(30000);  // past the second note
    {
        std::lock_guard lock(rig.mixer.Mutex());
        rig.sequencer.Pause(rig.sink.get());
    }
    rig.Render(100000);  // nothing plays while paused
    EXPECT_EQ(rig.sink->Notes().size(), 2u);
    {
        std::lock_guard lock(rig.mixer.Mutex());
        rig.sequencer.Start();
    }
    rig.Render(30000);
    ASSERT_EQ(rig.sink->Notes().size(), 3u);
    // 18000 frames were left before the third note when paused at 30000 of 48000.
    EXPECT_EQ(rig.sink->Notes()[2].frame, 130000u + 18000u);

    {
        std::lock_guard lock(rig.mixer.Mutex());
        rig.sequencer.Rewind(rig.sink.get());
        rig.sequencer.Start();
    }
    const uint64_t restart = rig.sink->frames;
    rig.Render(1);
    ASSERT_EQ(rig.sink->Notes().size(), 4u);
    EXPECT_EQ(rig.sink->Notes()[3], (SinkEvent{restart, {0x90, 60, 1}}));
}

TEST(MidiSequencer, DamagedImagesStopWithoutReadingPastThem) {
    Rig rig;
    const auto song =
        Smf(0, 480, {Join({Ev(0, {0x90, 60, 1}), Ev(10, {0xF0, 0x03, 1, 2, 0xF7}), EndOfTrack()})});
    auto image = std::make_shared<std::vector<uint8_t>>(*ImageOf(song));
    image->resize(image->size() - 6);  // the SysEx now claims more than is left
    std::vector<std::shared_ptr<const std::vector<uint8_t>>> images = {
        image, std::make_shared<const std::vector<uint8_t>>(10, 0),
        std::make_shared<const std::vector<uint8_t>>()};
    for (const auto& img : images) {
        {
            std::lock_guard lock(rig.mixer.Mutex());
            rig.sequencer.SetImage(img);
            rig.sequencer.Start();
        }
        rig.Render(48000);
    }
    EXPECT_EQ(rig.sink->Notes().size(), 1u);
}

// What the reader makes of a cut file and of meta counts written long is what plays. At 480
// ticks per quarter and 120 per minute, 480 ticks are 24000 frames.
TEST(MidiSequencer, ACutSongAndLongMetaCountsPlayAsRead) {
    struct Case {
        const char* name;
        std::vector<uint8_t> smf;
        std::vector<SinkEvent> notes;
        uint64_t allOffAt;  // the song's end: every note released
    };
    // Two tracks: on 60 @0 and off @480; on 64 @240 whose off @720 is cut in its data. The
    // song ends at track 1's end @480 (24000), which also releases 64, struck @240 (12000).
    auto cut = Smf(1, 480,
                   {Join({Ev(0, {0x90, 60, 100}), Ev(480, {0x80, 60, 0}), EndOfTrack()}),
                    Join({Ev(240, {0x91, 64, 100}), Ev(480, {0x81, 64, 0}), EndOfTrack()})});
    cut.resize(cut.size() - 6);  // the off's two data bytes and the end event gone
    const Case cases[] = {
        {"cut inside track 2",
         cut,
         {{0, {0x90, 60, 100}}, {12000, {0x91, 64, 100}}, {24000, {0x80, 60, 0}}},
         24000},
        // FF 2F 01 00 @0 is passed over: the off @480 still plays.
        {"2F with data",
         Smf(0, 480,
             {Join({Ev(0, {0x90, 60, 100}), Ev(0, {0xFF, 0x2F, 0x01, 0x00}), Ev(480, {0x80, 60, 0}),
                    EndOfTrack()})}),
         {{0, {0x90, 60, 100}}, {24000, {0x80, 60, 0}}},
         24000},
        // Tempo 250000 (count 80 03) @0: 480 ticks are 0.25 s, 12000 frames.
        {"tempo count in two bytes",
         Smf(0, 480,
             {Join({Ev(0, {0xFF, 0x51, 0x80, 0x03, 0x03, 0xD0, 0x90}), Ev(0, {0x90, 60, 100}),
                    Ev(480, {0x80, 60, 0}), EndOfTrack()})}),
         {{0, {0x90, 60, 100}}, {12000, {0x80, 60, 0}}},
         12000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.Play(c.smf);
        rig.Render(kRate * 2);
        EXPECT_EQ(rig.sink->Notes(), c.notes);
        std::vector<uint64_t> allOff;
        for (const auto& e : rig.sink->events) {
            if (e.bytes == std::vector<uint8_t>{0xB0, 123}) allOff.push_back(e.frame);
        }
        EXPECT_EQ(allOff, std::vector<uint64_t>{c.allOffAt});
        EXPECT_EQ(rig.sequencer.GetState(), MidiSequencer::State::Stopped);
    }
}
