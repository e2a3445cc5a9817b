// The window thread plays sounds and stops the music, the game thread sets volumes, plays the
// cursor sound and switches BGM on and off, and the device's thread renders, all at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/bgm.h"
#include "audio/direct_sound.h"
#include "audio/ggs_player.h"
#include "audio/midi_output.h"
#include "fake_midi_sink.h"
#include "platform/audio/audio_device.h"
#include "support/audio_fixtures.h"

using namespace audio_test;

namespace {
std::shared_ptr<platform::MidiSink> MakeSink(int, std::string*) {
    return std::make_shared<FakeMidiSink>();
}
}  // namespace

TEST(AudioThreads, SoundAndMusicCallsFromTwoThreadsWhileTheDeviceRenders) {
    TempGameFolder folder;
    folder.Write("wave/a.wav", SineWav(22050, 8, 1, 0.02));
    folder.Write("bgm/t.ogg", SineOgg(22050, 1, 0.2));
    folder.Write("bgm/m.mid",
                 Smf(0, 96, {{0x00, 0x90, 60, 100, 0x30, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}}));
    SetMidiSinkFactory(MakeSink);
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    std::vector<DSSOUNDDATA> entries(2);
    std::vector<DSSOUNDDEF> defs = {{"wave\\a.wav", 2, 0}, {"wave\\a.wav", 1, -500}};
    DS_LoadSoundTable(&entries, &defs, 0);
    BgmOggRow ogg[kBgmSlotCount];
    BgmMidiRow midi[kBgmSlotCount];
    ASSERT_EQ(g_Bgm.Init(1, ogg, midi, kBgmSlotCount, 0), 1);

    std::atomic<bool> stop{false};
    std::thread window([&] {
        int i = 0;
        while (!stop) {
            DS_Play(entries[static_cast<size_t>(i % 2)], 0);
            if (i % 7 == 0) g_Bgm.Stop();
            if (i % 5 == 0) {
                g_Bgm.SetFile(0, i % 10 ? "bgm\\t.ogg" : "bgm\\m.mid", 80);
                g_Bgm.Play(0, 0, 1, 0, 1);
            }
            ++i;
            std::this_thread::yield();
        }
    });
    std::thread game([&] {
        for (int i = 0; i < 200; ++i) {
            DS_SetVolume(entries[0], i % 2, -(i * 50) % 10000, 0);
            DS_SetVolume(entries[1], 0, 100, 1);
            DS_PlayCursorSound(5, 3, 0);
            if (i % 40 == 0) {
                g_Bgm.Release();
                g_Bgm.Init(1, ogg, midi, kBgmSlotCount, 0);
            }
            std::this_thread::yield();
        }
        stop = true;
    });
    game.join();
    window.join();
    g_Bgm.Release();
    DS_End();
    SetMidiSinkFactory(nullptr);
    EXPECT_FALSE(platform::AudioDevice::Instance().IsOpen());
    EXPECT_GE(DS_GetVolume(entries[1], 0), 0);  // no device: volume calls answer 0
}
