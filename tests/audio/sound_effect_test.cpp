#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "audio/audio_service.h"
#include "audio/direct_sound.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "support/audio_fixtures.h"

using namespace audio_test;

namespace {

constexpr int kRate = 48000;

// A project with named system sounds and a small sound database.
class TestProject : public AudioProjectData {
public:
    std::vector<std::string> system = std::vector<std::string>(17);
    std::vector<std::string> records = {""};
    std::string SystemSoundName(int id) const override { return system[static_cast<size_t>(id)]; }
    int SoundRecordCount() const override { return static_cast<int>(records.size()); }
    std::string SoundFileName(int r) const override { return records[static_cast<size_t>(r)]; }
    int BgmRecordCount() const override { return 1; }
    bool BgmRecord(int, std::string*, int*) const override { return false; }
    int SceneBgm(int) const override { return 0; }
    bool SceneBgmLoop(int) const override { return false; }
};

class SoundEffects : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AudioDevice::Instance().OpenOffline(kRate);
        ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
        folder.Write("wave/beep.wav", SineWav(22050, 8, 1, 0.1));
        folder.Write("wave/beep16.wav", SineWav(44100, 16, 2, 0.1));
    }
    void TearDown() override {
        DS_End();
        for (auto& e : entries) DS_ReleaseSound(e);
        SetAudioProjectData(nullptr);
        SoundEntries.clear();
        SoundDefinitions.clear();
        platform::AudioDevice::Instance().CloseOffline();
    }
    std::vector<float> Render(size_t frames) {
        std::vector<float> out(frames * 2);
        platform::AudioDevice::Instance().GetMixer()->Render(out.data(), frames);
        return out;
    }
    DSSOUNDDATA& Make(const std::string& file, int count = 1, int volume = 0) {
        entries.emplace_back();
        EXPECT_TRUE(DS_CreateSound(entries.back(), file, count, volume));
        return entries.back();
    }

    TempGameFolder folder;
    std::deque<DSSOUNDDATA> entries;
};

}  // namespace

TEST_F(SoundEffects, PlaysOnceForTheLengthOfTheFile) {
    for (const char* file : {"wave\\beep.wav", "WAVE\\BEEP16.WAV"}) {
        SCOPED_TRACE(file);
        DSSOUNDDATA& e = Make(file);
        DS_Play(e, 0);
        const auto out = Render(kRate / 5);
        const auto span = AudibleSpan(out, 0.01f);
        EXPECT_LE(span.first, 48u);
        EXPECT_NEAR(static_cast<double>(span.second), kRate / 10.0, 48.0);  // 100 ms +- 1 ms
        EXPECT_NEAR(Rms(out, 0, kRate / 10), 0.5 / std::sqrt(2.0), 0.01);
    }
}

TEST_F(SoundEffects, VolumeLevelsScaleByTheirDecibels) {
    DSSOUNDDATA& e = Make("wave\\beep.wav");
    DS_Play(e, 0);
    const double full = Rms(Render(4800), 0, 4800);
    for (int level = 0; level <= 10; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(DS_SetVolume(e, 0, SeVolumeTable[level], 0), SeVolumeTable[level]);
        DS_Play(e, 0);
        const auto out = Render(4800);
        if (level == 0) {
            EXPECT_EQ(AudibleSpan(out, 0.0f).second, 0u);  // exact silence
        } else {
            EXPECT_NEAR(Rms(out, 0, 4800) / full, std::pow(10.0, SeVolumeTable[level] / 2000.0),
                        0.001);
        }
    }
    EXPECT_EQ(SeVolumeForLevel(-1), -10000);  // a damaged option file's level
    EXPECT_EQ(SeVolumeForLevel(11), 0);
    EXPECT_EQ(SeVolumeForLevel(5), -500);
}

TEST_F(SoundEffects, SetVolumeClampsAndAddsWhenRelative) {
    DSSOUNDDATA& e = Make("wave\\beep.wav");
    struct Case {
        int start, volume, relative, result;
    } cases[] = {{0, -12000, 0, -10000},
                 {-300, 500, 1, 0},
                 {-300, -200, 1, -500},
                 {-9000, -5000, 1, -10000},
                 {-300, 500, 0, 0}};
    for (const Case& c : cases) {
        DS_SetVolume(e, 0, c.start, 0);
        EXPECT_EQ(DS_SetVolume(e, 0, c.volume, c.relative), c.result);
        EXPECT_EQ(DS_GetVolume(e, 0), c.result);
    }
    EXPECT_EQ(DS_SetVolume(e, 5, -100, 0), 0);  // no such buffer
}

TEST_F(SoundEffects, SecondRequestRestartsAOneBufferSoundAndCopiesOverlap) {
    DSSOUNDDATA& one = Make("wave\\beep.wav", 1);
    DS_Play(one, 0);
    Render(kRate / 20);  // 50 ms in
    DS_Play(one, 0);
    auto out = Render(kRate / 5);
    EXPECT_NEAR(static_cast<double>(AudibleSpan(out, 0.01f).second), kRate / 10.0, 48.0);

    DSSOUNDDATA& two = Make("wave\\beep.wav", 2);
    DS_Play(two, 0);
    DS_Play(two, 0);
    out = Render(480);
    EXPECT_NEAR(Rms(out, 0, 480), 2 * 0.5 / std::sqrt(2.0), 0.03);  // both copies sound
    EXPECT_EQ(two.nNext, 0);
}

TEST_F(SoundEffects, CursorSoundPlaysOncePerWatchedAxis) {
    SoundEntries.resize(1);
    SoundDefinitions.assign(1, DSSOUNDDEF{"wave\\beep.wav", 2, 0});
    DS_LoadSoundTable(&SoundEntries, &SoundDefinitions, 0);
    struct Case {
        int input, flags, plays;
    } cases[] = {{1 | 4, 3, 2}, {1, 2, 0}, {8, 2, 1}, {2, 1, 1}, {4, 1, 0}, {0, 3, 0}};
    for (const Case& c : cases) {
        DSSOUNDDATA& e = SoundEntries[0];
        for (auto& b : e.lpBuffers) b->Stop();
        e.nNext = 0;
        DS_PlayCursorSound(c.input, c.flags, 0);
        int playing = 0;
        for (auto& b : e.lpBuffers) playing += b->IsPlaying() ? 1 : 0;
        EXPECT_EQ(playing, c.plays) << c.input << " " << c.flags;
    }
    DS_PlayCursorSound(1, 1, 7);  // an id outside the table plays nothing
}

TEST_F(SoundEffects, StartUpMakesIdsFromSystemNamesAndDatabase) {
    TestProject project;
    project.system[1] = "wave\\beep.wav";
    project.system[5] = "wave\\missing.wav";
    project.records = {"wave\\record0.wav", "wave\\beep16.wav"};
    SetAudioProjectData(&project);
    DS_End();  // start-up opens the output itself
    ASSERT_TRUE(InitSoundDevice(nullptr));
    LoadSoundEntries(SeVolumeTable[5]);
    ASSERT_EQ(SoundEntries.size(), 18u);
    EXPECT_EQ(SoundEntries[1].strFileName, "wave\\beep.wav");
    EXPECT_EQ(SoundEntries[17].strFileName, "wave\\beep16.wav");
    EXPECT_EQ(DS_GetVolume(SoundEntries[17], 0), -500);
    EXPECT_TRUE(SoundEntries[0].lpBuffers.empty());  // unnamed: nothing loaded, nothing logged
    EXPECT_EQ(SoundEntries[16].strFileName, "");     // record 0 is never a sound
    // Only the missing file is reported.
    EXPECT_EQ(folder.ReportLog(), "wave\\missing.wav の読み込みに失敗しました！\n");
    ASSERT_EQ(SoundEntries[5].lpBuffers.size(), 1u);
    EXPECT_EQ(SoundEntries[5].lpBuffers[0], nullptr);  // stays silent, not made again

    // Level 10 sets no volume; a database with only record 0 gives the 17 system ids.
    project.records = {""};
    DS_End();
    ASSERT_TRUE(InitSoundDevice(nullptr));
    LoadSoundEntries(SeVolumeTable[10]);
    EXPECT_EQ(SoundEntryCount(), 17);
    EXPECT_EQ(SoundDefinitions[1].nVolume, 0);
    EXPECT_EQ(DS_GetVolume(SoundEntries[1], 0), 0);
}

// The table's sounds are converted ahead on worker threads, yet every failure is reported once,
// in the order of the table, and each sound plays the samples a load of its own gives.
TEST_F(SoundEffects, TableLoadReportsInTableOrderAndMatchesSingleLoads) {
    folder.Write("wave/junk.wav", std::vector<uint8_t>(64, 'x'));
    const std::vector<std::string> files = {"wave\\gone1.wav", "wave\\beep16.wav",
                                            "wave\\junk.wav",  "wave\\gone2.wav",
                                            "wave\\beep.wav",  "wave\\beep16.wav"};
    SoundEntries.resize(files.size());
    SoundDefinitions.clear();
    for (const std::string& file : files) SoundDefinitions.push_back(DSSOUNDDEF{file, 1, 0});
    DS_LoadSoundTable(&SoundEntries, &SoundDefinitions, 0);
    const std::string log = folder.ReportLog();
    const std::string junkWhy = "wave\\junk.wav の読み込みに失敗しました…\n不正なファイルです。\n";
    EXPECT_EQ(log, "wave\\gone1.wav の読み込みに失敗しました！\n" + junkWhy +
                       "wave\\junk.wav の読み込みに失敗しました！\n"
                       "wave\\gone2.wav の読み込みに失敗しました！\n");
    for (size_t id : {size_t{1}, size_t{4}, size_t{5}}) {
        SCOPED_TRACE(files[id]);
        ASSERT_EQ(SoundEntries[id].lpBuffers.size(), 1u);
        ASSERT_NE(SoundEntries[id].lpBuffers[0], nullptr);
        const DSSOUNDDATA& single = Make(files[id]);
        EXPECT_EQ(SoundEntries[id].lpBuffers[0]->Block()->samples,
                  single.lpBuffers[0]->Block()->samples);
    }
    for (size_t id : {size_t{0}, size_t{2}, size_t{3}})
        EXPECT_TRUE(SoundEntries[id].lpBuffers.empty() || !SoundEntries[id].lpBuffers[0]);
}

TEST_F(SoundEffects, RequestsPlayTheirIdAndIgnoreIdsOutsideTheTable) {
    TestProject project;
    project.system[0] = "wave\\beep.wav";
    project.records = {"", "wave\\beep16.wav"};
    SetAudioProjectData(&project);
    DS_End();
    ASSERT_TRUE(InitSoundDevice(nullptr));
    LoadSoundEntries(0);
    PlaySoundEntry(3);  // unnamed: silent
    PlaySoundEntry(18);
    PlaySoundEntry(-1);
    EXPECT_EQ(AudibleSpan(Render(256), 0.0f).second, 0u);
    PlaySoundEntry(17);
    EXPECT_TRUE(SoundEntries[17].lpBuffers[0]->IsPlaying());
    EXPECT_FALSE(SoundEntries[0].lpBuffers[0]->IsPlaying());
    EXPECT_EQ(folder.ReportLog(), "");
}

TEST_F(SoundEffects, FormatsTheOutputCannotTakeLeaveTheSoundSilent) {
    // 8-bit mono unless said: each file's data is 4,096 bytes of 1 (a loud negative level).
    struct Case {
        const char* file;
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    };
    const Case cases[] = {
        {"three.wav", 3, 22050, 16},
        {"zero.wav", 1, 0, 16},
        // Stretched to 48 kHz, 4,096 frames at 1 Hz would be 196,608,000 frames (1.5 GB of
        // samples), at 99 Hz still 1,985,940; the lowest rate a sound buffer takes is 100 Hz.
        {"one_hertz.wav", 1, 1, 8},
        {"ninety_nine.wav", 1, 99, 8},
        {"too_fast.wav", 1, 384001, 8},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> chunks;
        AppendChunk(chunks, "fmt ", FmtBody(1, c.channels, c.rate, c.bits));
        AppendChunk(chunks, "data", std::vector<uint8_t>(4096, 1));
        folder.Write(std::string("wave/") + c.file, RiffWave(chunks));
        entries.emplace_back();
        EXPECT_FALSE(DS_CreateSound(entries.back(), std::string("wave\\") + c.file, 1, 0))
            << c.file;
        DS_Play(entries.back(), 0);
    }
    EXPECT_EQ(AudibleSpan(Render(1024), 0.0f).second, 0u);
}

TEST_F(SoundEffects, TheSlowestRateASoundBufferTakesPlaysForItsLength) {
    // 10 frames at 100 Hz are 0.1 s: 4,800 frames of the 48 kHz mixer.
    std::vector<uint8_t> chunks;
    AppendChunk(chunks, "fmt ", FmtBody(1, 1, 100, 8));
    AppendChunk(chunks, "data", std::vector<uint8_t>(10, 255));
    folder.Write("wave/slow.wav", RiffWave(chunks));
    DS_Play(Make("wave\\slow.wav"), 0);
    const auto span = AudibleSpan(Render(9600));
    EXPECT_EQ(span.first, 0u);
    EXPECT_NEAR(static_cast<double>(span.second), 4800.0, 48.0);
}
