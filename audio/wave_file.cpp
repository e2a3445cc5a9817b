#include "audio/wave_file.h"

#include <cstring>

#include "base/report_log.h"
#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/text_encoding.h"

namespace {

// Far beyond any sound effect; keeps a bogus file from taking the memory.
constexpr size_t kMaxWaveBytes = size_t{256} << 20;
constexpr uint32_t kLowestSoundRate = 100;
constexpr uint32_t kHighestSoundRate = 384000;

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct Chunk {
    size_t data = 0;  // first byte of the chunk's contents
    uint32_t size = 0;
};

// Finds the next chunk called `id` from `pos` within [pos, end): chunks are walked by their
// lengths, each padded to an even size.
bool FindChunk(const std::vector<uint8_t>& bytes, size_t pos, size_t end, const char* id,
               Chunk& found) {
    while (pos + 8 <= end) {
        const uint32_t size = Le32(&bytes[pos + 4]);
        if (std::memcmp(&bytes[pos], id, 4) == 0) {
            found.data = pos + 8;
            found.size = size;
            return true;
        }
        const uint64_t next = static_cast<uint64_t>(pos) + 8 + size + (size & 1);
        if (next > end) return false;
        pos = static_cast<size_t>(next);
    }
    return false;
}

}  // namespace

bool DS_ParseWave(const std::string& file, const std::vector<uint8_t>& bytes, WaveData& wave,
                  bool report) {
    wave = WaveData();
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        if (report)
            WriteReportAndLog(SJ("%s の読み込みに失敗しました…\n不正なファイルです。").c_str(),
                              file.c_str());
        return false;
    }
    // The RIFF chunk's contents, as far as the file really holds them.
    const uint64_t riffEnd = 8 + static_cast<uint64_t>(Le32(&bytes[4]));
    const size_t end = static_cast<size_t>(std::min<uint64_t>(riffEnd, bytes.size()));

    Chunk fmt;
    if (!FindChunk(bytes, 12, end, "fmt ", fmt)) return false;
    // A format block shorter than the PCM fields would leave them undefined: refused like an
    // extended one.
    if (fmt.size > 18 || fmt.size < 16 || fmt.data + fmt.size > end) {
        if (report)
            WriteReportAndLog(
                SJ("%s "
                   "の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルで"
                   "す。\n本ソフトではPCM形式のみ再生できます。")
                    .c_str(),
                file.c_str());
        return false;
    }
    const uint8_t* f = &bytes[fmt.data];
    wave.format.formatTag = Le16(f);
    wave.format.channels = Le16(f + 2);
    wave.format.samplesPerSec = Le32(f + 4);
    wave.format.avgBytesPerSec = Le32(f + 8);
    wave.format.blockAlign = Le16(f + 12);
    wave.format.bitsPerSample = Le16(f + 14);
    wave.format.extraSize = fmt.size == 18 ? Le16(f + 16) : 0;
    if (wave.format.formatTag != 1) {
        if (report)
            WriteReportAndLog(
                SJ("%s "
                   "の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形"
                   "式のみ再生できます。")
                    .c_str(),
                file.c_str());
        wave = WaveData();
        return false;
    }

    Chunk data;
    const size_t afterFmt = fmt.data + fmt.size + (fmt.size & 1);
    if (!FindChunk(bytes, afterFmt, end, "data", data) || data.size == 0) {
        wave = WaveData();
        return false;
    }
    // A file cut short keeps the samples it has, never more.
    const size_t available = end - std::min(end, data.data);
    const size_t count = std::min<size_t>(data.size, available);
    if (count == 0) {
        wave = WaveData();
        return false;
    }
    wave.samples.assign(bytes.begin() + data.data, bytes.begin() + data.data + count);
    return true;
}

bool DS_LoadWave(const std::string& file, WaveData& wave, bool report) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(platform::ResolvePath(file), bytes, nullptr, kMaxWaveBytes)) {
        wave = WaveData();
        return false;
    }
    return DS_ParseWave(file, bytes, wave, report);
}

void DS_FreeWave(WaveData& wave) {
    std::vector<uint8_t>().swap(wave.samples);
}

bool IsPlayableWaveFormat(const WaveFormat& f) {
    return (f.channels == 1 || f.channels == 2) && f.samplesPerSec >= kLowestSoundRate &&
           f.samplesPerSec <= kHighestSoundRate &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 ||
            f.bitsPerSample == 32) &&
           f.blockAlign == f.channels * f.bitsPerSample / 8;
}
