#include <gtest/gtest.h>

#include "audio/audio_service.h"
#include "audio/bgm.h"
#include "audio/ggs_player.h"
#include "audio/midi_output.h"
#include "audio/ogg_player.h"
#include "fake_midi_sink.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "support/audio_fixtures.h"

using namespace audio_test;

namespace {

constexpr int kRate = 48000;
std::shared_ptr<FakeMidiSink> g_sink;

std::shared_ptr<platform::MidiSink> MakeFakeSink(int, std::string*) {
    return g_sink;
}
std::shared_ptr<platform::MidiSink> MakeNoSink(int, std::string* error) {
    *error = "no SoundFont";
    return nullptr;
}

std::vector<uint8_t> OneNoteSong() {
    return Smf(0, 480, {{0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}});
}

class Project : public AudioProjectData {
public:
    std::string SystemSoundName(int) const override { return ""; }
    int SoundRecordCount() const override { return 1; }
    std::string SoundFileName(int) const override { return ""; }
    int BgmRecordCount() const override { return 3; }
    bool BgmRecord(int n, std::string* file, int* volume) const override {
        static const char* files[] = {"bgm\\record0.ogg", "bgm\\t.ogg", "bgm\\m.mid"};
        if (n < 0 || n >= 3) return false;
        *file = files[n];
        *volume = 100;
        return true;
    }
    int SceneBgm(int slot) const override { return slot == 0 ? 1 : (slot == 1 ? 2 : 0); }
    bool SceneBgmLoop(int slot) const override { return slot == 0; }
};

class Bgm : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AudioDevice::Instance().OpenOffline(kRate);
        g_sink = std::make_shared<FakeMidiSink>();
        SetMidiSinkFactory(MakeFakeSink);
        folder.Write("bgm/t.ogg", SineOgg(kRate, 1, 0.5));
        folder.Write("bgm/m.mid", OneNoteSong());
        folder.Write("bgm/odd.Mid", OneNoteSong());
        for (int i = 0; i < kBgmSlotCount; ++i) {
            ogg[i] = BgmOggTable[i];
            midi[i] = BgmMidiTable[i];
        }
    }
    void TearDown() override {
        bgm.Release();
        SetAudioProjectData(nullptr);
        g_Bgm.Release();
        SetMidiSinkFactory(nullptr);
        SetMidiLibraryMissingForTest(false);
        SetOggLibraryMissingForTest(false);
        EXPECT_EQ(platform::AudioDevice::Instance().Users(), 0);
        platform::AudioDevice::Instance().CloseOffline();
        g_sink.reset();
    }
    int Init() { return bgm.Init(1, ogg, midi, kBgmSlotCount, 0); }
    std::vector<float> Render(size_t frames) {
        std::vector<float> out(frames * 2);
        platform::AudioDevice::Instance().GetMixer()->Render(out.data(), frames);
        return out;
    }
    size_t NoteOns() const {
        size_t n = 0;
        for (const auto& e : g_sink->Notes()) n += (e.bytes[0] & 0xF0) == 0x90 ? 1 : 0;
        return n;
    }

    TempGameFolder folder;
    BgmOggRow ogg[kBgmSlotCount];
    BgmMidiRow midi[kBgmSlotCount];
    cBgm bgm;
};

}  // namespace

TEST_F(Bgm, SetFileSortsNamesByTheirExactExtension) {
    ASSERT_EQ(Init(), 1);
    struct Case {
        const char* file;
        int result, type;
        const char* oggRow;
        const char* midiRow;
    } cases[] = {
        {"bgm\\a.mid", 1, cBgm::TYPE_MIDI, "bgm\\Option.ogg", "bgm\\a.mid"},
        {"bgm\\b.MID", 1, cBgm::TYPE_MIDI, "bgm\\Option.ogg", "bgm\\b.mid"},
        {"bgm\\c.ogg", 1, cBgm::TYPE_OGG, "bgm\\c.ogg", "bgm\\b.mid"},
        {"bgm\\d.OGG", 1, cBgm::TYPE_OGG, "bgm\\d.OGG", "bgm\\b.mid"},
        {"bgm\\e.Mid", 0, cBgm::TYPE_EITHER, "bgm\\e.Mid", "bgm\\e.Mid"},
        {"bgm\\f.wav", 0, cBgm::TYPE_EITHER, "bgm\\f.wav", "bgm\\f.wav"},
        {"bgm\\noext", 0, cBgm::TYPE_EITHER, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(bgm.SetFile(3, c.file, 70), c.result);
        EXPECT_EQ(bgm.SlotType(3), c.type);
        EXPECT_EQ(ogg[3].strFileName, c.oggRow);
        EXPECT_EQ(midi[3].strFileName, c.midiRow);
    }
    EXPECT_EQ(ogg[3].nVolume, 0);  // the name without extension cleared both rows
    EXPECT_EQ(midi[3].nVolume, 0);
    EXPECT_EQ(bgm.SetFile(9, "x.ogg", 1), 0);  // no such slot
}

TEST_F(Bgm, PlaysEachKindAndStopsTheOther) {
    ASSERT_EQ(Init(), 1);
    EXPECT_TRUE(bgm.UsesMidiLibrary());
    bgm.SetFile(0, "bgm\\t.ogg", 100);
    bgm.SetFile(1, "bgm\\m.mid", 100);
    ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
    EXPECT_EQ(bgm.PlayingType(0), cBgm::PLAYING_OGG);
    EXPECT_GT(Rms(Render(4800), 0, 4800), 0.3);

    ASSERT_EQ(bgm.Play(0, 1, 1, 0, 1), 1);
    EXPECT_EQ(bgm.PlayingType(0), cBgm::PLAYING_MIDI);
    EXPECT_EQ(bgm.CurrentSlot(), 1);
    EXPECT_FALSE(bgm.OggPlayer().IsPlaying(0));
    EXPECT_EQ(Rms(Render(4800), 0, 4800), 0.0);  // the fake synth is silent; the Ogg stopped
    EXPECT_EQ(NoteOns(), 1u);

    // The same slot without force goes on; with force it starts again.
    EXPECT_EQ(bgm.Play(0, 1, 1, 0, 0), 1);
    Render(100);
    EXPECT_EQ(NoteOns(), 1u);
    EXPECT_EQ(bgm.Play(0, 1, 1, 0, 1), 1);
    Render(100);
    EXPECT_EQ(NoteOns(), 2u);

    ASSERT_EQ(bgm.Play(0, 0, 0, 0, 1), 1);  // back to the Ogg: the MIDI song stops
    GgsPlayerStatus status;
    Ggs4()->GetPlayerStatus(&status, sizeof status);
    EXPECT_EQ(status.nState, 0);
    EXPECT_EQ(bgm.Stop(), 1);
    EXPECT_FALSE(bgm.OggPlayer().IsPlaying(0));
}

TEST_F(Bgm, EitherTypeTriesOggThenMidiAndAFailureLeavesNothing) {
    ASSERT_EQ(Init(), 1);
    folder.Write("bgm/song.Ogg", SineOgg(kRate, 1, 0.2));
    bgm.SetFile(2, "bgm\\song.Ogg", 100);  // mixed case: type 0, the Ogg player takes it
    ASSERT_EQ(bgm.Play(0, 2, 0, 0, 1), 1);
    EXPECT_EQ(bgm.PlayingType(0), cBgm::PLAYING_OGG);

    bgm.SetFile(2, "bgm\\odd.Mid", 100);  // neither player takes it
    EXPECT_EQ(bgm.Play(0, 2, 0, 0, 1), 0);
    EXPECT_EQ(bgm.CurrentSlot(), -1);
    EXPECT_EQ(bgm.PlayingType(0), cBgm::PLAYING_NONE);
    EXPECT_FALSE(bgm.OggPlayer().IsPlaying(0));
    EXPECT_EQ(NoteOns(), 0u);

    bgm.SetFile(2, "bgm\\missing.mid", 100);
    EXPECT_EQ(bgm.Play(0, 2, 0, 0, 1), 0);
    bgm.SetFile(2, "bgm\\noext", 100);
    EXPECT_EQ(bgm.Play(0, 2, 0, 0, 1), 0);
    EXPECT_EQ(bgm.CurrentSlot(), -1);
}

TEST_F(Bgm, MidiLibraryHonoursVolumeAndTheStreamPathIsTheFallback) {
    ASSERT_EQ(Init(), 1);
    bgm.SetFile(4, "bgm\\m.mid", 50);
    ASSERT_EQ(bgm.Play(0, 4, 0, 0, 1), 1);
    EXPECT_FLOAT_EQ(g_sink->volume, 63.0f / 127.0f);  // master volume trunc(50 x 1.27) - 127
    bgm.SetFile(4, "bgm\\m.mid", 250);                // clamped: never above full
    ASSERT_EQ(bgm.Play(0, 4, 0, 0, 1), 1);
    EXPECT_FLOAT_EQ(g_sink->volume, 1.0f);
    bgm.Release();

    SetMidiLibraryMissingForTest(true);
    ASSERT_EQ(Init(), 1);
    EXPECT_FALSE(bgm.UsesMidiLibrary());
    bgm.SetFile(4, "bgm\\m.mid", 50);
    ASSERT_EQ(bgm.Play(0, 4, 1, 0, 1), 1);
    ASSERT_NE(bgm.MidiStreams().Player(0), nullptr);
    EXPECT_EQ(bgm.MidiStreams().Player(0)->State(), cMidiStream::STATE_PLAYING);
    g_sink->events.clear();
    Render(kRate * 5 / 4);  // the song is 0.5 s long and loops
    EXPECT_EQ(NoteOns(), 3u);

    bgm.SetFile(4, "bgm\\m.MID", 50);  // stored as ".mid", which the stream player takes
    EXPECT_EQ(bgm.Play(0, 4, 0, 0, 1), 1);
}

TEST_F(Bgm, NoSoundFontLeavesMidiSilentButOggPlays) {
    SetMidiSinkFactory(MakeNoSink);
    ASSERT_EQ(Init(), 1);
    EXPECT_FALSE(bgm.UsesMidiLibrary());
    bgm.SetFile(1, "bgm\\m.mid", 100);
    EXPECT_EQ(bgm.Play(0, 1, 1, 0, 1), 0);  // not reported as playing
    EXPECT_EQ(bgm.CurrentSlot(), -1);
    bgm.SetFile(0, "bgm\\t.ogg", 100);
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
    EXPECT_NE(folder.ReportLog().find("BGM: MIDI music is silent (no SoundFont)"),
              std::string::npos);
}

TEST_F(Bgm, OffManagerDoesNothingAndMissingOggLibraryKeepsItOff) {
    EXPECT_EQ(bgm.SetFile(0, "bgm\\t.ogg", 100), 1);
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
    EXPECT_EQ(bgm.Stop(), 1);
    EXPECT_EQ(bgm.SetChannels(2), 1);
    EXPECT_EQ(bgm.Release(), 0);
    EXPECT_EQ(ogg[0].strFileName, "bgm\\Title.ogg");
    EXPECT_EQ(AudibleSpan(Render(1024), 0.0f).second, 0u);

    SetOggLibraryMissingForTest(true);
    EXPECT_EQ(Init(), 0);
    EXPECT_FALSE(bgm.IsInitialized());
    EXPECT_EQ(Ggs4(), nullptr);  // the MIDI library opened by the first step is closed again
    EXPECT_EQ(platform::AudioDevice::Instance().Users(), 0);
    EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
}

TEST_F(Bgm, RequestsPlaySceneAndStageMusicFromTheDatabase) {
    Project project;
    SetAudioProjectData(&project);
    ASSERT_EQ(StartBgmManager(0), 1);
    BgmRequest(BGM_TITLE, 0, 0);
    EXPECT_EQ(g_Bgm.PlayingType(0), cBgm::PLAYING_OGG);
    EXPECT_EQ(BgmOggTable[BGM_TITLE].strFileName, "bgm\\t.ogg");
    BgmRequest(BGM_WORLDMAP, 0, 0);
    EXPECT_EQ(g_Bgm.PlayingType(0), cBgm::PLAYING_MIDI);
    BgmRequest(BGM_STAGE, 1, 1);
    EXPECT_EQ(g_Bgm.CurrentSlot(), BGM_STAGE);
    EXPECT_EQ(g_Bgm.PlayingType(0), cBgm::PLAYING_OGG);
    EXPECT_TRUE(g_Bgm.OggPlayer().IsPlaying(0));
    // A stop still overwrites the stage slot, with no file rather than record 0's.
    BgmRequest(BGM_STAGE, 0, 1);
    EXPECT_FALSE(g_Bgm.OggPlayer().IsPlaying(0));
    EXPECT_EQ(BgmOggTable[BGM_STAGE].strFileName, "");
    EXPECT_EQ(BgmMidiTable[BGM_STAGE].strFileName, "");
    BgmRequest(BGM_TITLE, 0, 0);
    BgmRequest(BGM_CHALLENGE, 0, 0);  // the scene has no BGM: stop
    EXPECT_FALSE(g_Bgm.OggPlayer().IsPlaying(0));
    BgmRequest(BGM_STAGE, 7, 1);  // not in the database: logged, stopped
    EXPECT_NE(folder.ReportLog().find("BGM 7 is not in the BGM database"), std::string::npos);
    g_Bgm.Release();
    for (int i = 0; i < kBgmSlotCount; ++i) {
        BgmOggTable[i] = ogg[i];
        BgmMidiTable[i] = midi[i];
    }
}

TEST_F(Bgm, SwitchingOnAndOffRepeatedlyReleasesEverything) {
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(Init(), 1);
        bgm.SetFile(0, i % 2 ? "bgm\\t.ogg" : "bgm\\m.mid", 100);
        ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
        Render(256);
        ASSERT_EQ(bgm.Release(), 1);
        EXPECT_EQ(platform::AudioDevice::Instance().Users(), 0);
        EXPECT_EQ(Ggs4(), nullptr);
    }
}
