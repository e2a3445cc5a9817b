#include "audio/smf_file.h"

#include <algorithm>
#include <cstring>

#include "base/format_string.h"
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

namespace {

// Why a track's reading stopped before its end event, or why tracks are missing.
enum class TrackStop { None, FileEnds, Broken, TooLong, TracksMissing };

// One track's events, read from `pos` up to its end event. A track that has none ends at the
// next track's chunk where its own length says, or at the end of the file when its own length
// ends there too and it held events; a file that ends before that is cut. Reading also stops
// at the first event that is not whole (the file ends inside it) or cannot be read; the events
// before it stay.
struct TrackRead {
    size_t next = 0;         // where reading stopped: after the end event, or at the bad event
    uint64_t endTime = 0;    // the end event's time, else the last whole event's
    size_t wholeEvents = 0;  // the end event included
    TrackStop stop = TrackStop::None;
};

TrackRead ReadTrackEvents(const std::vector<uint8_t>& bytes, size_t pos, uint64_t declaredEnd,
                          std::vector<cSmfFile::TimedEvent>& list) {
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    TrackRead read;
    uint64_t time = 0;
    uint8_t running = 0;
    // Each check below decides where an event ends; failing one leaves `read.next` at the
    // event's first byte, so the track keeps every event before it.
    const auto stop = [&](size_t at, TrackStop why) {
        read.next = at;
        read.endTime = time;
        read.stop = why;
        return read;
    };
    // A variable-length quantity that does not end within four bytes: broken where the file
    // still holds them, else cut by the end of the file.
    const auto varLenStop = [&](size_t eventAt, size_t at) {
        return stop(eventAt, size - at < 4 ? TrackStop::FileEnds : TrackStop::Broken);
    };
    for (;;) {
        // Tools on Windows write track lengths that are 0 or a few bytes short, so a track
        // runs to its end event; only one that has none ends at the next track's chunk where
        // its own length says, or at the end of the file.
        if (pos >= size) {
            // The file ends before the track's end event: cut, unless the track's own length
            // ends here too after whole events (a last track written without its end event).
            const bool cut = pos < declaredEnd || read.wholeEvents == 0;
            return stop(pos, cut ? TrackStop::FileEnds : TrackStop::None);
        }
        if (pos == declaredEnd && TagAt(bytes, pos, "MTrk")) return stop(pos, TrackStop::None);
        const size_t eventAt = pos;
        uint32_t delta = 0;
        int used = ReadVarLen(data + pos, size - pos, &delta);
        if (used == 0) return varLenStop(eventAt, pos);
        pos += static_cast<size_t>(used);
        if (time + delta > kMaxTicks) return stop(eventAt, TrackStop::TooLong);
        if (pos >= size) return stop(eventAt, TrackStop::FileEnds);
        uint8_t status;
        uint8_t newRunning = running;
        if (data[pos] & 0x80) {
            status = data[pos++];
            // Only channel messages carry over to data bytes without a status.
            if (status < 0xF0) newRunning = status;
        } else if (running != 0) {
            status = running;
        } else {
            return stop(eventAt, TrackStop::Broken);
        }
        size_t length;
        bool endOfTrack = false;
        if (status == 0xF0 || status == 0xF7) {
            uint32_t count = 0;
            used = ReadVarLen(data + pos, size - pos, &count);
            if (used == 0) return varLenStop(eventAt, pos);
            length = static_cast<size_t>(used) + count;
        } else if (status == 0xFF) {
            if (pos >= size) return stop(eventAt, TrackStop::FileEnds);
            const uint8_t type = data[pos];
            uint32_t count = 0;
            used = ReadVarLen(data + pos + 1, size - pos - 1, &count);
            if (used == 0) return varLenStop(eventAt, pos + 1);
            length = 1 + static_cast<size_t>(used) + count;
            // The end of the track has no data; a type 2F with data is an event like any other
            // meta event, passed over by its length.
            endOfTrack = type == 0x2F && count == 0;
        } else if (status >= 0xF1) {
            // System common and real-time bytes have no place in a file.
            return stop(eventAt, TrackStop::Broken);
        } else {
            length = (status >= 0xC0 && status <= 0xDF) ? 1 : 2;
        }
        if (length > size - pos) return stop(eventAt, TrackStop::FileEnds);
        time += delta;
        running = newRunning;
        ++read.wholeEvents;
        if (!endOfTrack) {
            list.push_back(
                {time, status, static_cast<uint32_t>(pos), static_cast<uint32_t>(length)});
        }
        pos += length;
        if (endOfTrack) return stop(pos, TrackStop::None);
    }
}

}  // namespace

bool cSmfFile::SplitTracks(const std::vector<uint8_t>& bytes, int trackCount,
                           std::vector<std::vector<TimedEvent>>& tracks) {
    size_t pos = 14;  // the header checked that the first track's chunk stands here
    uint64_t declaredEnd = 0;
    uint64_t endTime = 0;
    size_t wholeEvents = 0;
    // The first place the file is cut or broken: the song is what was read before it.
    TrackStop firstStop = TrackStop::None;
    size_t stopTrack = 0;
    size_t stopAt = 0;
    tracks.clear();
    tracks.reserve(static_cast<size_t>(trackCount));
    for (int t = 0; t < trackCount; ++t) {
        if (t > 0) pos = NextTrackChunk(bytes, pos, declaredEnd);
        if (pos == kNoTrack || !TrackChunkAt(bytes, pos)) {
            if (firstStop == TrackStop::None) {
                firstStop = TrackStop::TracksMissing;
                stopTrack = static_cast<size_t>(t);
            }
            break;
        }
        declaredEnd = pos + 8 + static_cast<uint64_t>(Be32(bytes.data() + pos + 4));
        tracks.emplace_back();
        const TrackRead read = ReadTrackEvents(bytes, pos + 8, declaredEnd, tracks.back());
        pos = read.next;
        wholeEvents += read.wholeEvents;
        endTime = std::max(endTime, read.endTime);
        if (read.stop != TrackStop::None && firstStop == TrackStop::None) {
            firstStop = read.stop;
            stopTrack = static_cast<size_t>(t);
            stopAt = read.next;
        }
    }
    if (firstStop != TrackStop::None) {
        // One line for the file, naming the first place it could not be read past: the track
        // (from 1) and the byte, or how many tracks of the header's count were there.
        static const char* const kStopTexts[] = {
            "",
            "トラック %zu の %zu バイト目でファイルが切れています",
            "トラック %zu の %zu バイト目が壊れています",
            "トラック %zu が %zu バイト目で長すぎます",
            "トラックが足りません（%zu 個のうち %zu 個）",
        };
        const bool missing = firstStop == TrackStop::TracksMissing;
        const size_t a = missing ? static_cast<size_t>(trackCount) : stopTrack + size_t{1};
        const size_t b = missing ? static_cast<size_t>(stopTrack) : stopAt;
        const std::string where = StringPrintf(
            platform::Utf8ToCp932(kStopTexts[static_cast<size_t>(firstStop)]).c_str(), a, b);
        if (wholeEvents == 0) {
            Fail(where + SJ("：読めるイベントがありません"));
            return false;
        }
        Fail(where + SJ("：その前までを再生します"));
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
        // The count may be written in more bytes than it needs (80 03): it is still 3.
        uint32_t count = 0;
        const int used = ReadVarLen(p + 1, e.length - 1, &count);
        if (p[0] == 0x51 && used != 0 && count == 3) {
            const uint8_t* t = p + 1 + used;
            length += SmfSecondsPerTick(division, tempo) * static_cast<double>(e.time - last);
            last = e.time;
            tempo = static_cast<uint32_t>(t[0]) << 16 | static_cast<uint32_t>(t[1]) << 8 | t[2];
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
