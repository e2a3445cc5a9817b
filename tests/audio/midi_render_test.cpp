#include <gtest/gtest.h>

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
