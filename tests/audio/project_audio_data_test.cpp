#include <gtest/gtest.h>

#include "audio/audio_service.h"
#include "audio/project_audio_data.h"
#include "data/database/database.h"
#include "data/system/system_data.h"
#include "data/user/user_data.h"
#include "platform/audio/audio_device.h"
#include "support/audio_fixtures.h"

using namespace audio_test;

TEST(ProjectAudioData, SoundIdsAndBgmComeFromTheLoadedProject) {
    TempGameFolder folder;
    folder.Write("wave/jump.wav", SineWav(22050, 8, 1, 0.05));
    folder.Write("wave/coin.wav", SineWav(22050, 8, 1, 0.05));
    folder.Write("bgm/title.ogg", SineOgg(48000, 1, 0.2));
    SystemData.SystemSoundNames.assign(17, "");
    SystemData.SystemSoundNames[0] = "wave\\jump.wav";
    SystemData.SceneBgm = {1, 0, 5, 0};
    SystemData.SceneBgmLoop = {1, 0, 1, 0};
    Database.Sound.resize(3);
    Database.Sound[1].strWave = "wave\\coin.wav";
    Database.Bgm.resize(2);
    Database.Bgm[1].strMusic = "bgm\\title.ogg";
    Database.Bgm[1].nVolume = 140;

    platform::AudioDevice::Instance().OpenOffline(48000);
    ASSERT_TRUE(InitSoundDevice(nullptr));
    LoadSoundEntries(0);
    ASSERT_EQ(SoundEntryCount(), 19);
    EXPECT_EQ(SoundEntries[0].strFileName, "wave\\jump.wav");
    EXPECT_EQ(SoundEntries[17].strFileName, "wave\\coin.wav");
    EXPECT_TRUE(SoundEntries[18].lpBuffers.empty());  // a record without a file

    ASSERT_EQ(StartBgmManager(0), 1);
    PlayBgmRequest(BGM_TITLE, 0);
    EXPECT_EQ(g_Bgm.PlayingType(0), cBgm::PLAYING_OGG);
    EXPECT_EQ(BgmOggTable[BGM_TITLE].nVolume, 100);  // the record's volume, within 0..100
    PlayBgmRequest(BGM_CHALLENGE, 0);  // BGM 5 is not in the database: the music stops
    EXPECT_FALSE(g_Bgm.OggPlayer().IsPlaying(0));
    UserData.bStageBgmLoop = 0;  // the play scene's stored loop flag
    PlayBgmRequest(BGM_STAGE, 1);
    EXPECT_EQ(g_Bgm.CurrentSlot(), BGM_STAGE);
    EXPECT_FALSE(GetProjectAudioData().StageBgmLoop());

    StopAudio();
    platform::AudioDevice::Instance().CloseOffline();
    UserData.bStageBgmLoop = 0;
    Database.Sound.clear();
    Database.Bgm.clear();
}
