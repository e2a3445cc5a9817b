#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/direct_sound.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "support/audio_fixtures.h"

using namespace audio_test;

namespace {

bool WaitForFrames(platform::Mixer& mixer, uint64_t frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (mixer.FramesRendered() < frames) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

TEST(AudioDevice, DummyDriverRunsTheMixerAndSoundsPlayThroughIt) {
    TempGameFolder folder;
    folder.Write("beep.wav", SineWav(22050, 16, 1, 0.05));
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    platform::AudioDevice& device = platform::AudioDevice::Instance();
    EXPECT_EQ(device.DriverName(), "dummy");
    platform::Mixer* mixer = device.GetMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_GT(mixer->Rate(), 0);

    DSSOUNDDATA entry;
    ASSERT_TRUE(DS_CreateSound(entry, "beep.wav", 1, 0));
    DS_Play(entry, 0);
    // The device's own thread plays the sound to its end.
    ASSERT_TRUE(WaitForFrames(*mixer, static_cast<uint64_t>(mixer->Rate()) / 5));
    EXPECT_FALSE(entry.lpBuffers[0]->IsPlaying());
    EXPECT_EQ(entry.lpBuffers[0]->CurrentPosition(), entry.lpBuffers[0]->Block()->Frames());
    DS_ReleaseSound(entry);
    DS_End();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(folder.ReportLog(), "");
}

TEST(AudioDevice, NoUsableDriverFallsBackToSilenceWithOneReportLine) {
    TempGameFolder folder;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));  // the game still starts
    EXPECT_EQ(platform::AudioDevice::Instance().DriverName(), "dummy");
    const std::string log = folder.ReportLog();
    EXPECT_EQ(log.rfind("Sound: no audio device (", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    DS_End();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}
