#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/fluid_synth.h"
#include "platform/audio/mixer.h"
#include "support/audio_fixtures.h"

using namespace audio_test;

TEST(MidiRender, OneNoteSongThroughTheSoundFontHasSoundAndEndsQuiet) {
    if (platform::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    TempGameFolder folder;
    // A GM reset, piano, one second of middle C at 120 bpm, then a second of rest.
    folder.Write("bgm/one.mid", Smf(0, 480, {{0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00,
                                              0xC0, 0x00, 0x00, 0x90, 60,   110,  0x87, 0x40, 0x80,
                                              60,   0,    0x87, 0x40, 0xFF, 0x2F, 0x00}}));
    platform::AudioDevice::Instance().OpenOffline(44100);
    BgmOggRow ogg[kBgmSlotCount];
    BgmMidiRow midi[kBgmSlotCount];
    cBgm bgm;
    ASSERT_EQ(bgm.Init(1, ogg, midi, kBgmSlotCount, 0), 1);
    ASSERT_TRUE(bgm.UsesMidiLibrary());
    bgm.SetFile(4, "bgm\\one.mid", 100);
    ASSERT_EQ(bgm.Play(0, 4, 0, 0, 1), 1);
    std::vector<float> out(44100 * 2 * 2);
    platform::Mixer* mixer = platform::AudioDevice::Instance().GetMixer();
    for (size_t i = 0; i < 88200; i += 1024) {
        mixer->Render(out.data() + i * 2, std::min<size_t>(1024, 88200 - i));
    }
    EXPECT_GT(Rms(out, 0, 22050), 1e-3);
    EXPECT_LT(Rms(out, 44100 + 22050, 22050), Rms(out, 0, 22050) / 10);  // released
    bgm.Release();
    platform::AudioDevice::Instance().CloseOffline();
}

// A song copied only in part still plays through the game's music path: the tracks read whole
// and the cut track up to its last whole event, with one report line naming the file.
TEST(MidiRender, ASongCutShortPlaysWhatItHolds) {
    if (platform::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    TempGameFolder folder;
    // Track 1: a GM reset, piano, one second of middle C at 120 bpm, then a second of rest.
    // Track 2: an E struck at the start whose note-off and end were lost with the file's end.
    auto song = Smf(1, 480,
                    {{0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xC0, 0x00, 0x00, 0x90,
                      60,   110,  0x87, 0x40, 0x80, 60,   0,    0x87, 0x40, 0xFF, 0x2F, 0x00},
                     {0x00, 0x91, 64, 110, 0x87, 0x40, 0x81, 64, 0, 0x00, 0xFF, 0x2F, 0x00}});
    song.resize(song.size() - 6);  // inside track 2's note-off
    folder.Write("bgm/cut.mid", song);
    platform::AudioDevice::Instance().OpenOffline(44100);
    BgmOggRow ogg[kBgmSlotCount];
    BgmMidiRow midi[kBgmSlotCount];
    cBgm bgm;
    ASSERT_EQ(bgm.Init(1, ogg, midi, kBgmSlotCount, 0), 1);
    bgm.SetFile(4, "bgm\\cut.mid", 100);
    ASSERT_EQ(bgm.Play(0, 4, 0, 0, 1), 1);
    std::vector<float> out(44100 * 2 * 2);
    platform::Mixer* mixer = platform::AudioDevice::Instance().GetMixer();
    for (size_t i = 0; i < 88200; i += 1024) {
        mixer->Render(out.data() + i * 2, std::min<size_t>(1024, 88200 - i));
    }
    EXPECT_GT(Rms(out, 0, 22050), 1e-3);
    EXPECT_LT(Rms(out, 44100 + 22050, 22050), Rms(out, 0, 22050) / 10);  // released at its end
    bgm.Release();
    platform::AudioDevice::Instance().CloseOffline();
    // Track 1 is 25 bytes (its chunk at 14); track 2's chunk is at 47, its events from 55:
    // 00 91 40 6E, then the note-off from 59 whose velocity and the end event were cut.
    std::vector<std::string> midiLines;
    std::istringstream report(folder.ReportLog());
    for (std::string line; std::getline(report, line);) {
        if (line.rfind("Midi ", 0) == 0) midiLines.push_back(line);
    }
    EXPECT_EQ(midiLines, std::vector<std::string>{
                             "Midi bgm\\cut.mid Init トラック 2 の 59 バイト目でファイルが切れて"
                             "います：その前までを再生します"});
}
