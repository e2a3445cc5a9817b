#include <gtest/gtest.h>

#include "audio/smf_file.h"
#include "support/audio_fixtures.h"

using namespace audio_test;

namespace {

std::vector<uint8_t> Note(uint32_t delta, uint8_t status, uint8_t key, uint8_t velocity) {
    std::vector<uint8_t> t;
    Delta(t, delta);
    t.insert(t.end(), {status, key, velocity});
    return t;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The events of an image as (absolute tick, bytes) pairs.
std::vector<std::pair<uint32_t, std::vector<uint8_t>>> Events(const std::vector<uint8_t>& image) {
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> out;
    size_t pos = kSmfImageFirstEvent;
    uint32_t tick = 0;
    while (pos < image.size()) {
        uint32_t delta;
        int n = ReadVarLen(&image[pos], image.size() - pos, &delta);
        EXPECT_GT(n, 0);
        if (n == 0) break;
        pos += n;
        tick += delta;
        const uint8_t status = image[pos];
        size_t length;
        if (status == 0xFF) {
            uint32_t count;
            int m = ReadVarLen(&image[pos + 2], image.size() - pos - 2, &count);
            length = 2 + m + count;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t count;
            int m = ReadVarLen(&image[pos + 1], image.size() - pos - 1, &count);
            length = 1 + m + count;
        } else {
            length = (status >= 0xC0 && status <= 0xDF) ? 2 : 3;
        }
        out.push_back(
            {tick, std::vector<uint8_t>(image.begin() + pos, image.begin() + pos + length)});
        pos += length;
    }
    return out;
}

}  // namespace

TEST(SmfFile, VarLenRoundTripsAndRefusesTooLong) {
    struct Case {
        uint32_t value;
        int bytes;
    } cases[] = {{0, 1},       {127, 1},     {128, 2},       {16383, 2},    {16384, 3},
                 {2097151, 3}, {2097152, 4}, {268435455, 4}, {268435456, 0}};
    for (const Case& c : cases) {
        uint8_t buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(WriteVarLen(buffer, c.value), c.bytes) << c.value;
        if (c.bytes == 0) {
            EXPECT_EQ(buffer[0], 0xAA);  // nothing written
            continue;
        }
        uint32_t back = 0;
        EXPECT_EQ(ReadVarLen(buffer, 4, &back), c.bytes);
        EXPECT_EQ(back, c.value);
    }
    const uint8_t fiveBytes[] = {0x81, 0x80, 0x80, 0x80, 0x00};
    uint32_t v;
    EXPECT_EQ(ReadVarLen(fiveBytes, 5, &v), 0);
    EXPECT_EQ(ReadVarLen(fiveBytes, 2, &v), 0);  // runs out before its last byte
}

TEST(SmfFile, RefusesBadHeadersWithTheirMessages) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    auto good = Smf(0, 480, {EndOfTrack()});
    auto longHeader = good;
    longHeader[7] = 8;
    auto format2 = Smf(2, 480, {EndOfTrack()});
    auto format3 = Smf(3, 480, {EndOfTrack()});
    auto notTrack = good;
    notTrack[14] = 'X';
    auto noMagic = good;
    noMagic[0] = 'R';
    const Case cases[] = {
        {"header length 8", longHeader, "Midi song.mid Init 標準MIDIでない(6)"},
        {"format 2", format2, "Midi song.mid Init 対応フォーマットが2でない"},
        {"format 3", format3, "Midi song.mid Init 対応フォーマットが0または1でない"},
        {"no MTrk", notTrack, "Midi song.mid Init 標準MIDIでない(4)"},
        {"no MThd", noMagic, "Midi song.mid Init 標準MIDIでない(4)"},
        {"shorter than the header",
         {'M', 'T', 'h', 'd', 0, 0},
         "Midi song.mid Init 標準MIDIでない(6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameFolder folder;
        folder.Write("song.mid", c.bytes);
        cSmfFile smf("song.mid");
        EXPECT_FALSE(smf.HasImage());
        EXPECT_EQ(folder.ReportLog(), std::string(c.message) + "\n");
    }
    TempGameFolder folder;
    cSmfFile missing("none.mid");
    EXPECT_FALSE(missing.HasImage());
    EXPECT_EQ(folder.ReportLog(), "Midi none.mid Create ファイルが開けません\n");
}

TEST(SmfFile, MergesFormat1TracksByTimeThenTrackOrder) {
    TempGameFolder folder;
    // Three tracks with notes at tick 0; track 1 also plays at 240 and ends last (960).
    auto t0 =
        Join({TempoEvent(0, 500000), Note(0, 0x90, 60, 100), Note(480, 0x80, 60, 0), EndOfTrack()});
    auto t1 = Join({Note(0, 0x91, 64, 100), Note(240, 0x81, 64, 0), EndOfTrack(720)});
    auto t2 = Join({Note(0, 0x92, 67, 100), Note(480, 0x82, 67, 0), EndOfTrack()});
    folder.Write("song.mid", Smf(1, 480, {t0, t1, t2}));
    cSmfFile smf("song.mid");
    ASSERT_TRUE(smf.HasImage());
    const auto& image = smf.Image();
    // Header: format 0, one track, the division copied, the track length consistent.
    const std::vector<uint8_t> head(image.begin(), image.begin() + 14);
    EXPECT_EQ(head, (std::vector<uint8_t>{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0}));
    const uint32_t length = image[18] << 24 | image[19] << 16 | image[20] << 8 | image[21];
    EXPECT_EQ(length, image.size() - 22);
    const auto events = Events(image);
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> expected = {
        {0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}},
        {0, {0x90, 60, 100}},
        {0, {0x91, 64, 100}},
        {0, {0x92, 67, 100}},
        {240, {0x81, 64, 0}},
        {480, {0x80, 60, 0}},
        {480, {0x82, 67, 0}},
        {960, {0xFF, 0x2F, 0x00}},  // one end, at the latest track end
    };
    EXPECT_EQ(events, expected);
    EXPECT_DOUBLE_EQ(smf.Length(), 1.0);  // 960 ticks at 480 per quarter, 120 per minute
}

TEST(SmfFile, WritesOutRunningStatusAndKeepsMetaAndSysEx) {
    TempGameFolder folder;
    std::vector<uint8_t> t = {0x00, 0x90, 60,   100,  0x10, 62,   100,  // running status
                              0x00, 0xFF, 0x01, 0x02, 'h',  'i',        // text between notes
                              0x10, 64,   100,  // channel status survives the meta
                              0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01,
                              0xF7, 0x00, 0xC0, 5,    0x00, 7};  // program change, running
    auto track = Join({t, EndOfTrack()});
    folder.Write("song.mid", Smf(0, 96, {track}));
    cSmfFile smf("song.mid");
    ASSERT_TRUE(smf.HasImage());
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> expected = {
        {0, {0x90, 60, 100}},
        {16, {0x90, 62, 100}},
        {16, {0xFF, 0x01, 0x02, 'h', 'i'}},
        {32, {0x90, 64, 100}},
        {32, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}},
        {32, {0xC0, 5}},
        {32, {0xC0, 7}},
        {32, {0xFF, 0x2F, 0x00}},
    };
    EXPECT_EQ(Events(smf.Image()), expected);
}

TEST(SmfFile, LengthFollowsTempoChanges) {
    TempGameFolder folder;
    // 480 ticks at 120 bpm (0.5 s), then 960 ticks at 60 bpm (2 s).
    auto track = Join({TempoEvent(480, 1000000), EndOfTrack(960)});
    folder.Write("song.mid", Smf(0, 480, {track}));
    cSmfFile smf("song.mid");
    ASSERT_TRUE(smf.HasImage());
    EXPECT_NEAR(smf.Length(), 2.5, 1e-12);
}

TEST(SmfFile, TrackWithoutEndEventEndsWithItsChunk) {
    TempGameFolder folder;
    auto t0 = Note(0, 0x90, 60, 100);  // no end of track: the chunk length ends it
    auto t1 = Join({Note(100, 0x91, 62, 100), EndOfTrack()});
    folder.Write("song.mid", Smf(1, 480, {t0, t1}));
    cSmfFile smf("song.mid");
    ASSERT_TRUE(smf.HasImage());
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> expected = {
        {0, {0x90, 60, 100}}, {100, {0x91, 62, 100}}, {100, {0xFF, 0x2F, 0x00}}};
    EXPECT_EQ(Events(smf.Image()), expected);
}

// Files with a bad header, or with no whole event to play, give one line and no image.
TEST(SmfFile, BrokenFilesGiveOneLineAndNoImage) {
    auto good = Smf(0, 480, {Join({Note(0, 0x90, 60, 100), EndOfTrack(10)})});
    auto cut = good;
    cut.resize(good.size() - 5);  // inside its only note (00 90 3C)
    auto zeroTracks = Smf(0, 480, {});
    zeroTracks.insert(zeroTracks.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
    auto hugeSysEx = Smf(0, 480, {{0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0x01}});
    auto hugeMeta = Smf(0, 480, {{0x00, 0xFF, 0x01, 0x8F, 0xFF, 0x7F}});
    auto longVarLen = Smf(0, 480, {{0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 100}});
    auto noStatus = Smf(0, 480, {Join({{0x00, 60, 100}, EndOfTrack()})});
    auto zeroDivision = Smf(0, 0, {EndOfTrack()});
    // The only track is its 8-byte chunk head and nothing after it, whether its length says 0
    // or 20 bytes (bytes 18..21): cut where its first event would stand (22).
    auto headOnly = Smf(0, 480, {{}});
    auto headOnlyCountingMore = headOnly;
    headOnlyCountingMore[21] = 20;
    const std::string headCut =
        "Midi bad.mid Init トラック 1 の 22 バイト目でファイルが切れています：読めるイベントがあり"
        "ません\n";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string report = {};  // the whole report log, when the case names it
    } cases[] = {{"cut inside its first event", cut},
                 {"zero tracks", zeroTracks},
                 {"SysEx past the end", hugeSysEx},
                 {"meta past the end", hugeMeta},
                 {"five-byte delta", longVarLen},
                 {"data byte first", noStatus},
                 {"division 0", zeroDivision},
                 {"a track head and no data", headOnly, headCut},
                 {"a track head counting bytes that are not there", headOnlyCountingMore, headCut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameFolder folder;
        folder.Write("bad.mid", c.bytes);
        cSmfFile smf("bad.mid");
        EXPECT_FALSE(smf.HasImage());
        const std::string log = folder.ReportLog();
        EXPECT_EQ(log.rfind("Midi bad.mid Init ", 0), 0u) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        if (!c.report.empty()) {
            EXPECT_EQ(log, c.report);
        }
    }
    // Every prefix of a good file is handled without a crash.
    TempGameFolder folder;
    for (size_t n = 0; n < good.size(); ++n) {
        folder.Write("cut.mid", std::vector<uint8_t>(good.begin(), good.begin() + n));
        cSmfFile smf("cut.mid");
        if (smf.HasImage()) {
            EXPECT_GE(smf.Image().size(), kSmfImageFirstEvent);
        }
    }
}

TEST(SmfFile, VelocitiesAbove127PlayAtFullVelocity) {
    TempGameFolder folder;
    auto track = Join({Note(0, 0x90, 60, 0xCC), Note(10, 0x80, 60, 0xFF), Note(0, 0x91, 64, 127),
                       Note(10, 0x91, 64, 0), EndOfTrack()});
    folder.Write("loud.mid", Smf(0, 96, {track}));
    cSmfFile smf("loud.mid");
    ASSERT_TRUE(smf.HasImage());
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> expected = {
        {0, {0x90, 60, 127}}, {10, {0x80, 60, 127}},    {10, {0x91, 64, 127}},
        {20, {0x91, 64, 0}},  {20, {0xFF, 0x2F, 0x00}},
    };
    EXPECT_EQ(Events(smf.Image()), expected);
}

namespace {

void SetTrackLength(std::vector<uint8_t>& file, size_t chunkAt, uint32_t length) {
    file[chunkAt + 4] = static_cast<uint8_t>(length >> 24);
    file[chunkAt + 5] = static_cast<uint8_t>(length >> 16);
    file[chunkAt + 6] = static_cast<uint8_t>(length >> 8);
    file[chunkAt + 7] = static_cast<uint8_t>(length);
}

// `bytes` load with no report line and convert into `events`, lasting `seconds`.
void ExpectConverts(const std::vector<uint8_t>& bytes,
                    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& events,
                    double seconds) {
    TempGameFolder folder;
    folder.Write("song.mid", bytes);
    cSmfFile smf("song.mid");
    EXPECT_TRUE(smf.HasImage()) << folder.ReportLog();
    EXPECT_EQ(Events(smf.Image()), events);
    EXPECT_NEAR(smf.Length(), seconds, 1e-12);
    EXPECT_EQ(folder.ReportLog(), "");
}

}  // namespace

TEST(SmfFile, TracksRunToTheirEndEventWhateverLengthTheyDeclare) {
    // Two tracks at 480 ticks per quarter and the default 120 per minute:
    //   track 0: note on 60 at 0, note off 60 at 480, end at 480 (13 event bytes);
    //   track 1: note on 64 at 240 (delta 240 = 81 70), end at 240 + 480 = 720.
    // Merged: on 60 @0, on 64 @240, off 60 @480, one end @720; 720 ticks are 1.5 quarters,
    // 0.75 s. The first track's chunk starts at 14, the second at 14 + 8 + 13 = 35.
    const auto t0 = Join({Note(0, 0x90, 60, 100), Note(480, 0x80, 60, 0), EndOfTrack()});
    const auto t1 = Join({Note(240, 0x91, 64, 100), EndOfTrack(480)});
    ASSERT_EQ(t0.size(), 13u);
    const size_t chunk0 = 14;
    const size_t chunk1 = chunk0 + 8 + t0.size();
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> twoTracks = {
        {0, {0x90, 60, 100}},
        {240, {0x91, 64, 100}},
        {480, {0x80, 60, 0}},
        {720, {0xFF, 0x2F, 0x00}},
    };

    auto lengthZero = Smf(1, 480, {t0, t1});
    SetTrackLength(lengthZero, chunk0, 0);
    auto fourShort = Smf(1, 480, {t0, t1});
    SetTrackLength(fourShort, chunk0, 13 - 4);  // the declared end falls on the end event
    auto firstPastTheFile = Smf(1, 480, {t0, t1});
    SetTrackLength(firstPastTheFile, chunk0, 0xFFFFFFFF);
    auto lastPastTheFile = Smf(1, 480, {t0, t1});
    SetTrackLength(lastPastTheFile, chunk1, static_cast<uint32_t>(t1.size()) + 100);
    // A note and a false tag after the end event, counted in the chunk's length: not played,
    // and the second track is still found after them.
    auto junkAfterEnd = Smf(1, 480, {Join({t0, {0x00, 0x90, 72, 100, 'M', 'T', 'r', 'x'}}), t1});

    // One track, declared empty: at 480 the tempo halves to 250000 (03 D0 90); the off at
    // 960 and the end with it. 480 ticks at 0.5 s a quarter + 480 at 0.25 s = 0.75 s.
    auto format0 = Smf(0, 480,
                       {Join({Note(0, 0x90, 60, 100), TempoEvent(480, 250000),
                              Note(480, 0x80, 60, 0), EndOfTrack()})});
    SetTrackLength(format0, chunk0, 0);
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> oneTrack = {
        {0, {0x90, 60, 100}},
        {480, {0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}},
        {960, {0x80, 60, 0}},
        {960, {0xFF, 0x2F, 0x00}},
    };

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& events;
        double seconds;
    } cases[] = {
        {"first track length 0", lengthZero, twoTracks, 0.75},
        {"first track 4 bytes short", fourShort, twoTracks, 0.75},
        {"first track longer than the file", firstPastTheFile, twoTracks, 0.75},
        {"last track longer than the file", lastPastTheFile, twoTracks, 0.75},
        {"bytes after the end event", junkAfterEnd, twoTracks, 0.75},
        {"format 0 with length 0", format0, oneTrack, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectConverts(c.bytes, c.events, c.seconds);
    }
}

TEST(SmfFile, NextTrackStartsRightAfterTheEndEvent) {
    // Three tracks at 480 ticks per quarter and the default 120 per minute:
    //   track 0: on 60 at 0, off 60 at 480 (delta 83 60), end at 480: 4 + 5 + 4 = 13 bytes;
    //   track 1: on 64 at 240 (delta 81 70), end at 240 + 480 = 720: 5 + 5 = 10 bytes;
    //   track 2: on 67 at 120 (delta 78), off 67 at 240, end at 240: 4 + 4 + 4 = 12 bytes.
    // Chunks at 14, 14 + 8 + 13 = 35 and 35 + 8 + 10 = 53; the file is 53 + 8 + 12 = 73 bytes.
    // Merged by time, equal times in track order: on 60 @0, on 67 @120, on 64 @240 before
    // off 67 @240, off 60 @480, one end @720; 720 ticks are 1.5 quarters, 0.75 s.
    const auto t0 = Join({Note(0, 0x90, 60, 100), Note(480, 0x80, 60, 0), EndOfTrack()});
    const auto t1 = Join({Note(240, 0x91, 64, 100), EndOfTrack(480)});
    const auto t2 = Join({Note(120, 0x92, 67, 100), Note(120, 0x82, 67, 0), EndOfTrack()});
    ASSERT_EQ(t0.size(), 13u);
    ASSERT_EQ(t1.size(), 10u);
    ASSERT_EQ(t2.size(), 12u);
    const size_t chunks[] = {14, 35, 53};
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> threeTracks = {
        {0, {0x90, 60, 100}}, {120, {0x92, 67, 100}}, {240, {0x91, 64, 100}},
        {240, {0x82, 67, 0}}, {480, {0x80, 60, 0}},   {720, {0xFF, 0x2F, 0x00}},
    };
    const auto song = Smf(1, 480, {t0, t1, t2});
    ASSERT_EQ(song.size(), 73u);
    const uint32_t lengths[] = {13, 10, 12};

    // A tool that counts the chunk header writes each length 8 too long: the first track's
    // declared end (43) then lies inside the second track, 8 bytes past its tag.
    auto firstPlus8 = song;
    SetTrackLength(firstPlus8, chunks[0], lengths[0] + 8);
    auto lastPlus8 = song;  // declared end 81, past the end of the file
    SetTrackLength(lastPlus8, chunks[2], lengths[2] + 8);
    auto everyPlus8 = song;
    for (int t = 0; t < 3; ++t) SetTrackLength(everyPlus8, chunks[t], lengths[t] + 8);

    // A chunk of another kind between the first two tracks holding a track chunk of its own,
    // a note on 72 with no end: passed over whole, the note never plays.
    const auto foreign = Join({{'X', 'F', 'I', 'H', 0, 0, 0, 12},  // 12 bytes inside
                               {'M', 'T', 'r', 'k', 0, 0, 0, 4},
                               {0x00, 0x93, 72, 100}});
    auto withForeign = song;
    withForeign.insert(withForeign.begin() + static_cast<std::ptrdiff_t>(chunks[1]),
                       foreign.begin(), foreign.end());
    // The same after a first track 8 too long: its declared end falls on the inner tag.
    auto foreignAfterPlus8 = withForeign;
    SetTrackLength(foreignAfterPlus8, chunks[0], lengths[0] + 8);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"as written", song},
        {"first track 8 too long", firstPlus8},
        {"last track 8 too long", lastPlus8},
        {"every track 8 too long", everyPlus8},
        {"other chunk holding a track tag", withForeign},
        {"other chunk after a track 8 too long", foreignAfterPlus8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectConverts(c.bytes, threeTracks, 0.75);
    }
}

namespace {

// A header line of a song that plays, in the report log.
std::string CutLine(const char* file, const char* where) {
    return std::string("Midi ") + file + " Init " + where + "：その前までを再生します\n";
}

struct PlayedCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> events;
    double seconds;
    std::string report;  // the whole report log
};

void ExpectPlays(const PlayedCase& c) {
    SCOPED_TRACE(c.name);
    TempGameFolder folder;
    folder.Write("song.mid", c.bytes);
    cSmfFile smf("song.mid");
    ASSERT_TRUE(smf.HasImage()) << folder.ReportLog();
    EXPECT_EQ(Events(smf.Image()), c.events);
    EXPECT_NEAR(smf.Length(), c.seconds, 1e-12);
    EXPECT_EQ(folder.ReportLog(), c.report);
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

}  // namespace

// A file cut short, or broken inside a track, plays what was read before: the whole tracks and
// each other track up to its last whole event, with one line naming the file and the first
// place it could not be read past. Every song below is at 480 ticks per quarter and the default
// 120 per minute unless it says otherwise: 480 ticks are 0.5 s.
TEST(SmfFile, ACutOrBrokenFilePlaysWhatWasReadBeforeIt) {
    // The whole song, two tracks:
    //   track 1 at 14, events from 22: on 60 @0 (00 90 3C 64), off 60 @480 (83 60 80 3C 00),
    //     end @480 (00 FF 2F 00): 13 bytes, ending at 35;
    //   track 2 at 35, events from 43: on 64 @240 (81 70 91 40 64, bytes 43..47), off 64 @720
    //     (83 60 81 40 00, bytes 48..52), end @720 (00 FF 2F 00, bytes 53..56): 57 bytes.
    const auto t1 = Join({Note(0, 0x90, 60, 100), Note(480, 0x80, 60, 0), EndOfTrack()});
    const auto t2 = Join({Note(240, 0x91, 64, 100), Note(480, 0x81, 64, 0), EndOfTrack()});
    const auto song = Smf(1, 480, {t1, t2});
    ASSERT_EQ(song.size(), 57u);
    const std::pair<uint32_t, std::vector<uint8_t>> on60 = {0, {0x90, 60, 100}};
    const std::pair<uint32_t, std::vector<uint8_t>> on64 = {240, {0x91, 64, 100}};
    const std::pair<uint32_t, std::vector<uint8_t>> off60 = {480, {0x80, 60, 0}};
    const std::pair<uint32_t, std::vector<uint8_t>> off64 = {720, {0x81, 64, 0}};
    const auto end = [](uint32_t tick) {
        return std::pair<uint32_t, std::vector<uint8_t>>{tick, {0xFF, 0x2F, 0x00}};
    };
    // The header counts three tracks, the file holds two.
    auto threeCounted = song;
    threeCounted[11] = 3;
    // Track 1's off is F4 (83 60 F4 3C 00): no status of a file. Track 1 keeps its on @0 and
    // ends there; track 2 stands at its chunk's declared place (35) and plays whole.
    auto broken = song;
    broken[28] = 0xF4;
    // One track with running status, at 96 ticks per quarter (96 ticks = 0.5 s): on 60 @0
    // (00 90 3C 64, bytes 22..25), on 60 velocity 0 @96 (60 3C 00, 26..28), on 64 @96
    // (00 40 64, 29..31), then 60 40 with its velocity cut: the song ends @96.
    const auto running = Smf(0, 96, {{0x00, 0x90, 60, 100, 0x60, 60, 0, 0x00, 64, 100, 0x60, 64}});
    // At 96 ticks per quarter: on 60 @0 (00 90 3C 64, bytes 22..25), off 60 @96 (60 80 3C 00,
    // 26..29), then a text meta whose five bytes of text are cut after two (00 FF 01 05 'a' 'b',
    // from 30).
    const auto metaCut =
        Smf(0, 96, {{0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x01, 0x05, 'a', 'b'}});
    // A SysEx of five bytes cut after two: 00 F0 05 7E 7F.
    const auto sysExCut = Smf(0, 96, {{0x00, 0x90, 60, 100, 0x00, 0xF0, 0x05, 0x7E, 0x7F}});
    // A delta of five bytes after on 60 @0 (81 80 80 80 00 from 26) and more bytes after it:
    // broken, not cut.
    const auto longDelta =
        Smf(0, 96, {{0x00, 0x90, 60, 100, 0x81, 0x80, 0x80, 0x80, 0x00, 0x80, 60, 0}});
    // On 60 at the last tick an image holds (FF FF FF 7F 90 3C 01, bytes 22..28), then an off
    // one tick later (from 29).
    const auto tooLong = Smf(0, 480, {Join({Note(0x0FFFFFFF, 0x90, 60, 1), Note(1, 0x80, 60, 0)})});
    const std::vector<PlayedCase> cases = {
        // Track 2's end event lost its count (file ends at 56): its notes are whole, end @720.
        {"cut inside the end event's count",
         Cut(song, 56),
         {on60, on64, off60, off64, end(720)},
         0.75,
         CutLine("song.mid", "トラック 2 の 53 バイト目でファイルが切れています")},
        // Cut after FF (55): the same.
        {"cut after the end event's status",
         Cut(song, 55),
         {on60, on64, off60, off64, end(720)},
         0.75,
         CutLine("song.mid", "トラック 2 の 53 バイト目でファイルが切れています")},
        // Off 64 cut in its data (81 40, file ends at 52): track 2 ends @240 with its on, the
        // song at track 1's end @480; 0.5 s.
        {"cut inside a note",
         Cut(song, 52),
         {on60, on64, off60, end(480)},
         0.5,
         CutLine("song.mid", "トラック 2 の 48 バイト目でファイルが切れています")},
        // Cut after off 64's delta, before its status (file ends at 50).
        {"cut after a delta",
         Cut(song, 50),
         {on60, on64, off60, end(480)},
         0.5,
         CutLine("song.mid", "トラック 2 の 48 バイト目でファイルが切れています")},
        // Cut inside off 64's delta (83, file ends at 49).
        {"cut inside a delta",
         Cut(song, 49),
         {on60, on64, off60, end(480)},
         0.5,
         CutLine("song.mid", "トラック 2 の 48 バイト目でファイルが切れています")},
        // Cut between two events of track 2 (after on 64, at 48), inside its declared 14
        // bytes: track 2 ends @240 with its on, as when the off's delta was read.
        {"cut between two events",
         Cut(song, 48),
         {on60, on64, off60, end(480)},
         0.5,
         CutLine("song.mid", "トラック 2 の 48 バイト目でファイルが切れています")},
        // Track 2 is its chunk head alone (the file ends at 43): it gives nothing.
        {"cut right after a track's chunk head",
         Cut(song, 43),
         {on60, off60, end(480)},
         0.5,
         CutLine("song.mid", "トラック 2 の 43 バイト目でファイルが切れています")},
        // Track 2's first event cut (81 70 91, ends at 46): track 2 gives nothing.
        {"cut inside a track's first event",
         Cut(song, 46),
         {on60, off60, end(480)},
         0.5,
         CutLine("song.mid", "トラック 2 の 43 バイト目でファイルが切れています")},
        // Track 2's chunk header cut (MTrk and two bytes of its length, ends at 41).
        {"cut inside a track's chunk header",
         Cut(song, 41),
         {on60, off60, end(480)},
         0.5,
         "Midi song.mid Init トラックが足りません（2 個のうち 1 個）：その前までを再生します\n"},
        {"fewer tracks than the header counts",
         threeCounted,
         {on60, on64, off60, off64, end(720)},
         0.75,
         "Midi song.mid Init トラックが足りません（3 個のうち 2 個）：その前までを再生します\n"},
        {"a status no file holds",
         broken,
         {on60, on64, off64, end(720)},
         0.75,
         CutLine("song.mid", "トラック 1 の 26 バイト目が壊れています")},
        {"cut inside running-status data",
         running,
         {{0, {0x90, 60, 100}}, {96, {0x90, 60, 0}}, {96, {0x90, 64, 100}}, end(96)},
         0.5,
         CutLine("song.mid", "トラック 1 の 32 バイト目でファイルが切れています")},
        {"cut inside a meta event's data",
         metaCut,
         {{0, {0x90, 60, 100}}, {96, {0x80, 60, 0}}, end(96)},
         0.5,
         CutLine("song.mid", "トラック 1 の 30 バイト目でファイルが切れています")},
        // On 60 @0 (22..25), then the SysEx from 26.
        {"cut inside a SysEx's data",
         sysExCut,
         {{0, {0x90, 60, 100}}, end(0)},
         0.0,
         CutLine("song.mid", "トラック 1 の 26 バイト目でファイルが切れています")},
        {"a delta of five bytes",
         longDelta,
         {{0, {0x90, 60, 100}}, end(0)},
         0.0,
         CutLine("song.mid", "トラック 1 の 26 バイト目が壊れています")},
        // 0x0FFFFFFF ticks at 480 a quarter and 0.5 s a quarter: about 279620.27 s.
        {"a tick past the longest delta",
         tooLong,
         {{0x0FFFFFFF, {0x90, 60, 1}}, end(0x0FFFFFFF)},
         SmfSecondsPerTick(480, kSmfDefaultTempo) * 0x0FFFFFFF,
         CutLine("song.mid", "トラック 1 が 29 バイト目で長すぎます")},
    };
    for (const PlayedCase& c : cases) ExpectPlays(c);
}

// Meta counts are values: the end of a track is type 2F with a count of 0, however many bytes
// the count takes, and a tempo is type 51 with a count of 3, however written. A 2F with data
// is an event like any other meta event, passed over by its length.
TEST(SmfFile, MetaCountsAreReadAsValues) {
    const auto on60 = Note(0, 0x90, 60, 100);
    const auto off60 = Note(480, 0x80, 60, 0);
    const std::vector<PlayedCase> cases = {
        // On 60 @0, FF 2F 01 00 @0 (kept, not the end), off 60 @480, end @480: 0.5 s.
        {"2F with one byte of data",
         Smf(0, 480, {Join({on60, {0x00, 0xFF, 0x2F, 0x01, 0x00}, off60, EndOfTrack()})}),
         {{0, {0x90, 60, 100}},
          {0, {0xFF, 0x2F, 0x01, 0x00}},
          {480, {0x80, 60, 0}},
          {480, {0xFF, 0x2F, 0x00}}},
         0.5,
         ""},
        // FF 2F 80 00: a count of 0 in two bytes ends the track @0; off 60 after it is not read.
        {"2F with its count 0 in two bytes",
         Smf(0, 480, {Join({on60, {0x00, 0xFF, 0x2F, 0x80, 0x00}, off60})}),
         {{0, {0x90, 60, 100}}, {0, {0xFF, 0x2F, 0x00}}},
         0.0,
         ""},
        // Tempo 250000 (03 D0 90) @0 with its count as 80 03: 960 ticks are two quarters of
        // 0.25 s, 0.5 s (1.0 s if the tempo were not taken).
        {"tempo count in two bytes",
         Smf(0, 480,
             {Join({{0x00, 0xFF, 0x51, 0x80, 0x03, 0x03, 0xD0, 0x90},
                    on60,
                    off60,
                    EndOfTrack(480)})}),
         {{0, {0xFF, 0x51, 0x80, 0x03, 0x03, 0xD0, 0x90}},
          {0, {0x90, 60, 100}},
          {480, {0x80, 60, 0}},
          {960, {0xFF, 0x2F, 0x00}}},
         0.5,
         ""},
        // Tempo 1000000 (0F 42 40) @480 with its count as 80 80 03: 480 ticks at 0.5 s a
        // quarter, then 480 at 1 s: 1.5 s.
        {"tempo count in three bytes",
         Smf(0, 480,
             {Join({on60,
                    {0x83, 0x60, 0xFF, 0x51, 0x80, 0x80, 0x03, 0x0F, 0x42, 0x40},
                    off60,
                    EndOfTrack()})}),
         {{0, {0x90, 60, 100}},
          {480, {0xFF, 0x51, 0x80, 0x80, 0x03, 0x0F, 0x42, 0x40}},
          {960, {0x80, 60, 0}},
          {960, {0xFF, 0x2F, 0x00}}},
         1.5,
         ""},
        // FF 51 04 with four bytes is no tempo: 960 ticks stay at 0.5 s a quarter, 1.0 s.
        {"type 51 with four bytes",
         Smf(0, 480, {Join({{0x00, 0xFF, 0x51, 0x04, 0x03, 0xD0, 0x90, 0x00}, EndOfTrack(960)})}),
         {{0, {0xFF, 0x51, 0x04, 0x03, 0xD0, 0x90, 0x00}}, {960, {0xFF, 0x2F, 0x00}}},
         1.0,
         ""},
    };
    for (const PlayedCase& c : cases) ExpectPlays(c);
}
