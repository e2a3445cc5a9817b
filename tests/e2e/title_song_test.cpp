// The built game's title song as the title plays it: the BGM manager asked for the title's scene
// music from the project's own databases, the song read from the game folder and played into a
// recording synthesiser. A copy whose first track declares 8 bytes more than it holds (a tool
// that counts the chunk header) must play the same notes as the song as built.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_service.h"
#include "audio/midi_output.h"
#include "audio/project_audio_data.h"
#include "built_game.h"
#include "data/project_data.h"
#include "data/system/system_tables.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/midi_sink.h"
#include "platform/audio/mixer.h"
#include "support/app_folder.h"

namespace {

constexpr int kRate = 8000;
constexpr int kSeconds = 12;

// Channel messages with the output frame each arrived at.
class RecordingSink : public platform::MidiSink {
public:
    void ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) override {
        if ((status & 0xE0) == 0x80) notes.push_back({frames, status, data1, data2});
    }
    void SysEx(const uint8_t*, size_t) override {}
    void AllNotesOff() override {}
    void SetVolume(float) override {}
    void Render(float*, size_t n) override { frames += n; }

    struct Note {
        uint64_t frame;
        uint8_t status, key, velocity;
        bool operator==(const Note&) const = default;
    };
    uint64_t frames = 0;
    std::vector<Note> notes;
};

std::shared_ptr<RecordingSink> g_sink;
std::shared_ptr<platform::MidiSink> MakeRecordingSink(int, std::string*) {
    return g_sink;
}

uint32_t Be32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
           static_cast<uint8_t>(b[at + 3]);
}

struct TitleRun {
    std::vector<RecordingSink::Note> notes;
    std::string report;
};

// The built game with its title song passed through `change`, the title's music requested and
// `kSeconds` of it rendered.
template <typename Change>
TitleRun PlayTitle(Change change) {
    quorvex::test::AppFolder game;
    builtgame::CopyGameFiles(game.Path());
    EXPECT_TRUE(LoadProjectDatabases());
    EXPECT_TRUE(LoadProjectSystemData("data\\System.dat"));
    const AudioProjectData& project = GetProjectAudioData();
    std::string file;
    int volume = 0;
    EXPECT_TRUE(project.BgmRecord(project.SceneBgm(BGM_TITLE), &file, &volume));
    for (char& c : file)
        if (c == '\\') c = '/';
    EXPECT_TRUE(file.size() > 4 && file.compare(file.size() - 4, 4, ".mid") == 0) << file;
    std::string song = game.ReadFile(file);
    change(song);
    game.WriteFile(file, song);

    platform::AudioDevice::Instance().OpenOffline(kRate);
    g_sink = std::make_shared<RecordingSink>();
    SetMidiSinkFactory(MakeRecordingSink);
    TitleRun run;
    EXPECT_EQ(StartBgmManager(0), 1);
    BgmRequest(BGM_TITLE, 0, 0);
    std::vector<float> out(1024 * 2);
    for (int block = 0; block < kRate * kSeconds / 1024; ++block) {
        platform::AudioDevice::Instance().GetMixer()->Render(out.data(), 1024);
    }
    g_Bgm.Release();
    SetMidiSinkFactory(nullptr);
    platform::AudioDevice::Instance().CloseOffline();
    run.notes = g_sink->notes;
    g_sink.reset();
    run.report = game.ReadFile("Report_Game.txt");
    return run;
}

TEST(TitleSong, PlaysWithItsFirstTrackDeclaredEightBytesLonger) {
    const TitleRun built = PlayTitle([](std::string& song) {
        // The chunks lie back to back: the first track at 14, a second after it, so 8 more
        // bytes end the first track inside the second, past its tag.
        ASSERT_GE(song.size(), 22u);
        ASSERT_EQ(song.compare(14, 4, "MTrk"), 0);
        const size_t second = 22 + Be32(song, 18);
        ASSERT_EQ(song.compare(second, 4, "MTrk"), 0);
    });
    const TitleRun longer = PlayTitle([](std::string& song) {
        const uint32_t length = Be32(song, 18) + 8;
        for (int i = 0; i < 4; ++i) song[18 + i] = static_cast<char>(length >> (24 - 8 * i));
    });
    EXPECT_GT(built.notes.size(), 20u) << "the title's song plays its notes";
    EXPECT_EQ(longer.notes, built.notes);
    EXPECT_EQ(built.report.find("Midi"), std::string::npos) << built.report;
    EXPECT_EQ(longer.report.find("Midi"), std::string::npos) << longer.report;
}

}  // namespace
