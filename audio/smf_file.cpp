#include "audio/smf_file.h"

#include <algorithm>
#include <cstring>

#include "base/report_log.h"
#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/text_encoding.h"

namespace {

// Larger than any song; keeps a hostile file from taking the memory.
constexpr size_t kMaxSmfBytes = size_t{16} << 20;
constexpr uint64_t kMaxTicks = 268435455;  // the largest delta an image can hold

uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}
int Be16(const uint8_t* p) {
    return p[0] << 8 | p[1];
}

bool TagAt(const std::vector<uint8_t>& bytes, size_t pos, const char* tag) {
    return pos + 4 <= bytes.size() && std::memcmp(bytes.data() + pos, tag, 4) == 0;
}

constexpr size_t kNoTrack = static_cast<size_t>(-1);

// A chunk of any kind at `pos`: a tag of four printable characters and a length that keeps the
// chunk inside the file. Gives the chunk's end, or 0 when no chunk stands there.
size_t ChunkEndAt(const std::vector<uint8_t>& bytes, size_t pos) {
    if (pos > bytes.size() || bytes.size() - pos < 8) return 0;
    for (size_t i = 0; i < 4; ++i) {
        if (bytes[pos + i] < 0x20 || bytes[pos + i] > 0x7E) return 0;
    }
    const uint64_t end = pos + 8 + static_cast<uint64_t>(Be32(bytes.data() + pos + 4));
    return end <= bytes.size() ? static_cast<size_t>(end) : 0;
}

bool TrackChunkAt(const std::vector<uint8_t>& bytes, size_t pos) {
    return pos <= bytes.size() && bytes.size() - pos >= 8 && TagAt(bytes, pos, "MTrk");
}

// The chunk of the track after one whose end event ended at `eventsEnd` and whose chunk
// declared it would end at `declaredEnd`. Tools write lengths a few bytes short or long (some
// count the chunk header), so the chunks after the end event are believed first. Only when no
// chunk stands there does the search start at the later of the two ends, which passes over
// bytes left after the end event. Chunks of other kinds are passed over whole, so a tag inside
// one is not taken for a track; stray bytes one at a time.
size_t NextTrackChunk(const std::vector<uint8_t>& bytes, size_t eventsEnd, uint64_t declaredEnd) {
    if (TrackChunkAt(bytes, eventsEnd)) return eventsEnd;
    size_t pos = eventsEnd;
    const bool chunkAfterEvents = ChunkEndAt(bytes, eventsEnd) != 0;
    if (!chunkAfterEvents && declaredEnd <= bytes.size() && declaredEnd > pos) {
        pos = static_cast<size_t>(declaredEnd);
    }
    while (pos < bytes.size()) {
        if (TrackChunkAt(bytes, pos)) return pos;
        const size_t chunkEnd = ChunkEndAt(bytes, pos);
        pos = chunkEnd != 0 ? chunkEnd : pos + 1;
    }
    return kNoTrack;
}

}  // namespace

int ReadVarLen(const uint8_t* bytes, size_t available, uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (static_cast<size_t>(i) >= available) return 0;
        v += bytes[i] & 0x7F;
        if ((bytes[i] & 0x80) == 0) {
            *value = v;
            return i + 1;
        }
        v <<= 7;
    }
    return 0;
}

int WriteVarLen(uint8_t* out, uint32_t value) {
    int count;
    if (value < 0x80) {
        count = 1;
    } else if (value < 0x4000) {
        count = 2;
    } else if (value < 0x200000) {
        count = 3;
    } else if (value <= 0x0FFFFFFF) {
        count = 4;
    } else {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        const int shift = 7 * (count - 1 - i);
        uint8_t b = static_cast<uint8_t>((value >> shift) & 0x7F);
        if (i < count - 1) b |= 0x80;
        out[i] = b;
    }
    return count;
}

double SmfSecondsPerTick(int division, uint32_t tempo) {
    if (division & 0x8000) {
        const int fps = -static_cast<int8_t>(division >> 8);
        const int perFrame = division & 0xFF;
        const double framesPerSecond = fps == 29 ? 29.97 : fps;
        if (framesPerSecond <= 0 || perFrame == 0) return 0.0;
        return 1.0 / (framesPerSecond * perFrame);
    }
    if (division == 0) return 0.0;
    return tempo * 0.000001 / division;
}

cSmfFile::cSmfFile(const std::string& fileName) : m_strFileName(fileName) {
    LoadFile(fileName);
}

cSmfFile::~cSmfFile() = default;

void cSmfFile::Fail(const std::string& cp932Reason) {
    WriteReportAndLog("Midi %s Init %s", m_strFileName.c_str(), cp932Reason.c_str());
}

bool cSmfFile::LoadFile(const std::string& fileName) {
    m_Image.clear();
    m_bHasImage = false;
    m_strFileName = fileName;
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(platform::ResolvePath(fileName), bytes, nullptr, kMaxSmfBytes)) {
        WriteReportAndLog(SJ("Midi %s Create ファイルが開けません").c_str(), fileName.c_str());
        return false;
    }
    std::vector<uint8_t> image;
    if (!CheckHeader(bytes, image)) return false;
    m_Image = std::move(image);
    m_bHasImage = true;
    return true;
}

bool cSmfFile::CheckHeader(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& image) {
    if (!TagAt(bytes, 0, "MThd")) {
        Fail(SJ("標準MIDIでない(4)"));
        return false;
    }
    if (bytes.size() < 14 || Be32(&bytes[4]) != 6) {
        Fail(SJ("標準MIDIでない(6)"));
        return false;
    }
    const int format = Be16(&bytes[8]);
    if (format == 2) {
        Fail(SJ("対応フォーマットが2でない"));
        return false;
    }
    if (format > 2) {
        Fail(SJ("対応フォーマットが0または1でない"));
        return false;
    }
    if (!TagAt(bytes, 14, "MTrk")) {
        Fail(SJ("標準MIDIでない(4)"));
        return false;
    }
    return ConvertToFormat0(bytes, image);
}

bool cSmfFile::ConvertToFormat0(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& image) {
    const int trackCount = Be16(&bytes[10]);
    const int division = Be16(&bytes[12]);
    if (trackCount == 0) {
        Fail(SJ("トラックがありません"));
        return false;
    }
    if (SmfSecondsPerTick(division, kSmfDefaultTempo) <= 0.0) {
        Fail(SJ("時間単位が不正です"));
        return false;
    }
    std::vector<std::vector<TimedEvent>> tracks;
    if (!SplitTracks(bytes, trackCount, tracks)) return false;
    const std::vector<TimedEvent> events = MergeTracks(tracks);
    ComputeLength(bytes, events, division);
    return WriteFormat0(bytes, events, image);
}

bool cSmfFile::SplitTracks(const std::vector<uint8_t>& bytes, int trackCount,
                           std::vector<std::vector<TimedEvent>>& tracks) {
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    size_t pos = 14;  // the header checked that the first track's chunk stands here
    uint64_t declaredEnd = 0;
    uint64_t endTime = 0;
    tracks.assign(static_cast<size_t>(trackCount), {});
    for (int t = 0; t < trackCount; ++t) {
        if (t > 0) pos = NextTrackChunk(bytes, pos, declaredEnd);
        if (pos == kNoTrack || !TrackChunkAt(bytes, pos)) {
            Fail(SJ("トラックが足りません"));
            return false;
        }
        declaredEnd = pos + 8 + static_cast<uint64_t>(Be32(data + pos + 4));
        pos += 8;
        uint64_t time = 0;
        uint8_t running = 0;
        std::vector<TimedEvent>& list = tracks[static_cast<size_t>(t)];
        for (;;) {
            // Tools on Windows write track lengths that are 0 or a few bytes short, so a track
            // runs to its end event; only one that has none ends at the next track's chunk
            // where its own length says, or at the end of the file.
            if (pos >= size || (pos == declaredEnd && TagAt(bytes, pos, "MTrk"))) break;
            uint32_t delta = 0;
            int used = ReadVarLen(data + pos, size - pos, &delta);
            if (used == 0) {
                Fail(SJ("トラックが壊れています"));
                return false;
            }
            pos += static_cast<size_t>(used);
            time += delta;
            if (time > kMaxTicks) {
                Fail(SJ("曲が長すぎます"));
                return false;
            }
            if (pos >= size) {
                Fail(SJ("トラックが壊れています"));
                return false;
            }
            uint8_t status;
            if (data[pos] & 0x80) {
                status = data[pos++];
                // Only channel messages carry over to data bytes without a status.
                if (status < 0xF0) running = status;
            } else if (running != 0) {
                status = running;
            } else {
                Fail(SJ("トラックが壊れています"));
                return false;
            }
            size_t length;
            bool endOfTrack = false;
            if (status == 0xF0 || status == 0xF7) {
                uint32_t count = 0;
                used = ReadVarLen(data + pos, size - pos, &count);
                if (used == 0) {
                    Fail(SJ("トラックが壊れています"));
                    return false;
                }
                length = static_cast<size_t>(used) + count;
            } else if (status == 0xFF) {
                if (pos >= size) {
                    Fail(SJ("トラックが壊れています"));
                    return false;
                }
                const uint8_t type = data[pos];
                uint32_t count = 0;
                used = ReadVarLen(data + pos + 1, size - pos - 1, &count);
                if (used == 0) {
                    Fail(SJ("トラックが壊れています"));
                    return false;
                }
                length = 1 + static_cast<size_t>(used) + count;
                endOfTrack = type == 0x2F;
            } else if (status >= 0xF1) {
                // System common and real-time bytes have no place in a file.
                Fail(SJ("トラックが壊れています"));
                return false;
            } else {
                length = (status >= 0xC0 && status <= 0xDF) ? 1 : 2;
            }
            if (length > size - pos) {
                Fail(SJ("トラックが壊れています"));
                return false;
            }
            if (!endOfTrack) {
                list.push_back(
                    {time, status, static_cast<uint32_t>(pos), static_cast<uint32_t>(length)});
            }
            pos += length;
            if (endOfTrack) break;
        }
        endTime = std::max(endTime, time);
    }
    // One end of track for the merged song, at the latest end of any track.
    tracks.back().push_back({endTime, 0xFF, 0, 0});
    return true;
}

std::vector<cSmfFile::TimedEvent> cSmfFile::MergeTracks(
    std::vector<std::vector<TimedEvent>>& tracks) {
    // Concatenated in track order, a stable sort by time puts equal times in track order.
    std::vector<TimedEvent> merged;
    size_t total = 0;
    for (const auto& track : tracks) total += track.size();
    merged.reserve(total);
    for (auto& track : tracks) {
        merged.insert(merged.end(), track.begin(), track.end());
        std::vector<TimedEvent>().swap(track);
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    return merged;
}

void cSmfFile::ComputeLength(const std::vector<uint8_t>& bytes,
                             const std::vector<TimedEvent>& events, int division) {
    double length = 0.0;
    uint32_t tempo = kSmfDefaultTempo;
    uint64_t last = 0;
    for (const TimedEvent& e : events) {
        if (e.status != 0xFF) continue;
        if (e.length == 0) {  // the merged end of track
            length += SmfSecondsPerTick(division, tempo) * static_cast<double>(e.time - last);
            continue;
        }
        const uint8_t* p = bytes.data() + e.offset;
        if (p[0] == 0x51 && e.length == 5 && p[1] == 3) {
            length += SmfSecondsPerTick(division, tempo) * static_cast<double>(e.time - last);
            last = e.time;
            tempo = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 8 | p[4];
        }
    }
    m_dLength = length;
}

bool cSmfFile::WriteFormat0(const std::vector<uint8_t>& bytes,
                            const std::vector<TimedEvent>& events, std::vector<uint8_t>& image) {
    size_t size = kSmfImageFirstEvent;
    for (const TimedEvent& e : events) size += 4 + 1 + (e.length == 0 ? 2 : e.length);
    image.clear();
    image.reserve(size);
    static const uint8_t header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
    image.insert(image.end(), header, header + sizeof header);
    image.push_back(bytes[12]);
    image.push_back(bytes[13]);
    static const uint8_t track[] = {'M', 'T', 'r', 'k', 0, 0, 0, 0};
    image.insert(image.end(), track, track + sizeof track);
    uint64_t previous = 0;
    for (const TimedEvent& e : events) {
        uint8_t delta[4];
        const int n = WriteVarLen(delta, static_cast<uint32_t>(e.time - previous));
        if (n == 0) {
            Fail(SJ("曲が長すぎます"));
            return false;
        }
        previous = e.time;
        image.insert(image.end(), delta, delta + n);
        image.push_back(e.status);
        if (e.length == 0) {
            image.push_back(0x2F);
            image.push_back(0x00);
        } else {
            image.insert(image.end(), bytes.begin() + e.offset,
                         bytes.begin() + e.offset + e.length);
            // Real songs carry note velocities above 127 (0xCC, 0xFF), which the synthesiser
            // refuses outright and the song plays silent: such a note plays at full velocity.
            const bool note = e.status >= 0x80 && e.status <= 0x9F;
            if (note && e.length == 2 && image.back() > 0x7F) image.back() = 0x7F;
        }
    }
    const uint32_t trackLength = static_cast<uint32_t>(image.size() - kSmfImageFirstEvent);
    image[18] = static_cast<uint8_t>(trackLength >> 24);
    image[19] = static_cast<uint8_t>(trackLength >> 16);
    image[20] = static_cast<uint8_t>(trackLength >> 8);
    image[21] = static_cast<uint8_t>(trackLength);
    return true;
}
