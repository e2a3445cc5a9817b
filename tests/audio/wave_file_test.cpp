#include <gtest/gtest.h>

#include "audio/wave_file.h"
#include "platform/text_encoding.h"
#include "support/audio_fixtures.h"

using namespace audio_test;

namespace {

const char* kInvalid = "不正なファイルです。";
const char* kUnsupported = "対応していない形式か、不正なwavファイルです。";
const char* kNotPcm = "PCM形式以外の形式です。";

std::vector<uint8_t> Samples(size_t n) {
    std::vector<uint8_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<uint8_t>(i * 7);
    return s;
}

std::vector<uint8_t> WaveWith(const std::vector<uint8_t>& fmt, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunks;
    AppendChunk(chunks, "fmt ", fmt);
    AppendChunk(chunks, "data", data);
    return RiffWave(chunks);
}

struct WaveCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool loads;
    const char* message;  // expected in the report log, or null for none
    size_t sampleBytes;
};

std::vector<WaveCase> Cases() {
    std::vector<uint8_t> cut = WaveWith(FmtBody(1, 1, 22050, 8), Samples(100));
    cut.resize(cut.size() - 40);
    std::vector<uint8_t> dataFirst;
    AppendChunk(dataFirst, "data", Samples(10));
    AppendChunk(dataFirst, "fmt ", FmtBody(1, 1, 22050, 8));
    std::vector<uint8_t> extraChunk;
    AppendChunk(extraChunk, "fmt ", FmtBody(1, 2, 44100, 16));
    AppendChunk(extraChunk, "LIST", Samples(7));  // odd size: padded
    AppendChunk(extraChunk, "data", Samples(64));
    std::vector<uint8_t> noData;
    AppendChunk(noData, "fmt ", FmtBody(1, 1, 22050, 8));
    std::vector<uint8_t> noFmt;
    AppendChunk(noFmt, "data", Samples(10));
    std::vector<uint8_t> hugeData = WaveWith(FmtBody(1, 1, 22050, 8), Samples(10));
    hugeData[hugeData.size() - 14] = 0xFF;  // data size byte 3: far past the end
    hugeData[hugeData.size() - 13] = 0xFF;
    std::vector<uint8_t> badRiff = WaveWith(FmtBody(1, 1, 22050, 8), Samples(10));
    badRiff[8] = 'X';
    return {
        {"fmt 16 bytes", WaveWith(FmtBody(1, 1, 22050, 8, 16), Samples(100)), true, nullptr, 100},
        {"fmt 18 bytes", WaveWith(FmtBody(1, 2, 44100, 16, 18), Samples(64)), true, nullptr, 64},
        {"unknown chunk before data", RiffWave(extraChunk), true, nullptr, 64},
        {"truncated data keeps what is there", cut, true, nullptr, 60},
        {"data size past the end", hugeData, true, nullptr, 10},
        {"fmt 20 bytes", WaveWith(FmtBody(1, 1, 22050, 8, 20), Samples(10)), false, kUnsupported,
         0},
        {"fmt 14 bytes", WaveWith(FmtBody(1, 1, 22050, 8, 14), Samples(10)), false, kUnsupported,
         0},
        {"float 16 bytes", WaveWith(FmtBody(3, 1, 22050, 32, 16), Samples(16)), false, kNotPcm, 0},
        {"float 18 bytes", WaveWith(FmtBody(3, 1, 22050, 32, 18), Samples(16)), false, kNotPcm, 0},
        {"not WAVE", badRiff, false, kInvalid, 0},
        {"shorter than a header", {'R', 'I', 'F', 'F', 4, 0}, false, kInvalid, 0},
        {"empty data", WaveWith(FmtBody(1, 1, 22050, 8), {}), false, nullptr, 0},
        {"no data chunk", RiffWave(noData), false, nullptr, 0},
        {"no fmt chunk", RiffWave(noFmt), false, nullptr, 0},
        {"data before fmt", RiffWave(dataFirst), false, nullptr, 0},
    };
}

}  // namespace

TEST(WaveFile, AcceptsPcmAndRefusesTheRestWithTheirMessages) {
    for (const WaveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TempGameFolder folder;
        folder.Write("wave/Test.wav", c.bytes);
        WaveData wave;
        EXPECT_EQ(DS_LoadWave("wave\\TEST.WAV", wave), c.loads);
        EXPECT_EQ(wave.samples.size(), c.sampleBytes);
        const std::string log = folder.ReportLog();
        if (c.message) {
            EXPECT_NE(
                log.find(std::string("wave\\TEST.WAV の読み込みに失敗しました…\n") + c.message),
                std::string::npos)
                << log;
        } else {
            EXPECT_EQ(log, "");
        }
    }
}

TEST(WaveFile, KeepsTheFormatBlockAndSamples) {
    TempGameFolder folder;
    folder.Write("a.wav", WaveWith(FmtBody(1, 2, 44100, 16, 18), Samples(64)));
    WaveData wave;
    ASSERT_TRUE(DS_LoadWave("a.wav", wave));
    EXPECT_EQ(wave.format.formatTag, 1);
    EXPECT_EQ(wave.format.channels, 2);
    EXPECT_EQ(wave.format.samplesPerSec, 44100u);
    EXPECT_EQ(wave.format.avgBytesPerSec, 44100u * 4);
    EXPECT_EQ(wave.format.blockAlign, 4);
    EXPECT_EQ(wave.format.bitsPerSample, 16);
    EXPECT_EQ(wave.samples, Samples(64));
    DS_FreeWave(wave);
    EXPECT_TRUE(wave.samples.empty());
}

TEST(WaveFile, MissingFileFailsSilently) {
    TempGameFolder folder;
    WaveData wave;
    EXPECT_FALSE(DS_LoadWave("wave\\none.wav", wave));
    EXPECT_EQ(folder.ReportLog(), "");
}
