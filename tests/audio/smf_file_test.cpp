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

TEST(SmfFile, BrokenFilesGiveOneLineAndNoImage) {
    auto good = Smf(0, 480, {Join({Note(0, 0x90, 60, 100), EndOfTrack(10)})});
    auto cut = good;
    cut.resize(good.size() - 5);  // inside the note-off... inside the end event
    auto zeroTracks = Smf(0, 480, {});
    zeroTracks.insert(zeroTracks.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
    auto moreTracks = good;
    moreTracks[11] = 3;  // three tracks announced, one present
    auto hugeSysEx = Smf(0, 480, {{0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0x01}});
    auto hugeMeta = Smf(0, 480, {{0x00, 0xFF, 0x01, 0x8F, 0xFF, 0x7F}});
    auto longVarLen = Smf(0, 480, {{0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 100}});
    auto noStatus = Smf(0, 480, {Join({{0x00, 60, 100}, EndOfTrack()})});
    auto zeroDivision = Smf(0, 0, {EndOfTrack()});
    auto tooLong =
        Smf(0, 480, {Join({Note(0x0FFFFFFF, 0x90, 60, 1), Note(0x0FFFFFFF, 0x80, 60, 0)})});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"cut in a track", cut},
                 {"zero tracks", zeroTracks},
                 {"missing tracks", moreTracks},
                 {"SysEx past the end", hugeSysEx},
                 {"meta past the end", hugeMeta},
                 {"five-byte delta", longVarLen},
                 {"data byte first", noStatus},
                 {"division 0", zeroDivision},
                 {"beyond the longest delta", tooLong}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameFolder folder;
        folder.Write("bad.mid", c.bytes);
        cSmfFile smf("bad.mid");
        EXPECT_FALSE(smf.HasImage());
        const std::string log = folder.ReportLog();
        EXPECT_EQ(log.rfind("Midi bad.mid Init ", 0), 0u) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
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
