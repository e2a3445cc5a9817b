// Replays: the run-length input log, the replay file with its stage and progress record, the
// default file name and the save keys of play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "data/data_file_kinds.h"
#include "data/record/record_json.h"
#include "data/user/user_data.h"
#include "platform/input_devices.h"
#include "stage_test_util.h"
#include "support/app_folder.h"

using namespace stagetest;
using testing::HasSubstr;

namespace {

struct Pair {
    int16_t dir, buttons;
    bool operator==(const Pair&) const = default;
};

std::vector<Pair> PlayBack(cReplay log) {
    log.Rewind();
    std::vector<Pair> out;
    Pair p{};
    while (log.GetInput(p.dir, p.buttons) == 0) {
        out.push_back(p);
        if (out.size() > 10000) break;
    }
    return out;
}

TEST(ReplayLog, RecordsRunsPerChannelAndPlaysThemBack) {
    const std::vector<Pair> frames = {{0, 0}, {0, 0}, {4, 0}, {4, 1}};
    cReplay log;
    for (const Pair& f : frames) log.AddInput(f.dir, f.buttons);
    EXPECT_EQ(log.dirValues, (std::vector<int16_t>{0, 4}));
    EXPECT_EQ(log.dirRuns, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(log.buttonValues, (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(log.buttonRuns, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(PlayBack(log), frames);
    int16_t d, b;
    EXPECT_EQ(log.GetInput(d, b), 0);
    for (int i = 0; i < 3; ++i) log.GetInput(d, b);
    EXPECT_EQ(log.GetInput(d, b), 1);  // used up
    EXPECT_EQ(log.GetInput(d, b), 1);

    cReplay copy;
    copy.nSeed = 1;
    log.nSeed = 77;
    copy.Copy(log);
    EXPECT_EQ(copy.nSeed, 77);
    EXPECT_EQ(PlayBack(copy), frames);
    copy.Reset();
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(copy.nSeed, 0);
}

TEST(ReplayLog, DamagedRunsNeverHoldPlaybackForever) {
    // What a damaged log that slipped past the load would do: every frame moves on.
    cReplay log;
    log.dirValues = {1, 2};
    log.dirRuns = {0, -5};
    log.buttonValues = {3, 4, 5};
    log.buttonRuns = {1};
    const std::vector<Pair> got = PlayBack(log);
    EXPECT_EQ(got, (std::vector<Pair>{{1, 3}}));
}

// A replay as play saves it: the stage, a short log, a progress record's bytes.
struct ReplayFixture {
    cStageData stage = SmallStage();
    cReplay log;
    std::vector<uint8_t> progress = {1, 0, 0, 0, 42, 0, 0, 0};
    ReplayFixture() {
        log.nSeed = 12345;
        for (int i = 0; i < 50; ++i)
            log.AddInput(static_cast<int16_t>(i / 10), static_cast<int16_t>(i % 3 == 0));
    }
    cReplayFile File() const {
        cReplayFile f;
        f.stage = stage;
        f.log.Copy(log);
        f.progress = progress;
        return f;
    }
};

struct ProgressSink {
    std::vector<uint8_t> bytes;
    int32_t version = 0;
    int calls = 0;
    ReplayProgressReader Reader(bool accept = true) {
        return [this, accept](const std::vector<uint8_t>& b, int32_t v) {
            ++calls;
            bytes = b;
            version = v;
            return accept;
        };
    }
};

TEST(ReplayFile, SavesAndOpensWithTheStageLogAndProgress) {
    quorvex::test::AppFolder folder;
    ReplayFixture fx;
    cStageData header;  // the play copy: header parts as they were at the start
    fx.stage.FillPlayCopy(header);
    header.nTimeLimit = 99;
    ASSERT_TRUE(SaveReplayFile(fx.log, "r.rpl4_842", fx.stage, header, fx.progress));

    cReplay log;
    cStageData stage, play;
    ProgressSink sink;
    int32_t version = 0;
    ASSERT_TRUE(LoadReplayFile(log, "r.rpl4_842", stage, &play, sink.Reader(), &version));
    EXPECT_EQ(version, DATA_VERSION);
    EXPECT_EQ(log.nSeed, 12345);
    EXPECT_EQ(PlayBack(log), PlayBack(fx.log));
    EXPECT_EQ(stage.nTimeLimit, 99);
    EXPECT_EQ(stage.charas.size(), 2u);
    EXPECT_EQ(play.nTimeLimit, 99);
    EXPECT_TRUE(play.charas.empty());
    EXPECT_EQ(sink.bytes, fx.progress);
    EXPECT_EQ(sink.version, DATA_VERSION);
}

TEST(ReplayFile, OldVersionsAndByteExactResave) {
    ReplayFixture fx;
    Refs refs(CommonFixture());
    for (int32_t v : {172, 173, 842}) {
        SCOPED_TRACE(v);
        const cReplayFile f = MustRead<cReplayFile>(FileBytes(fx.File(), v, &refs.refs), refs.refs);
        EXPECT_EQ(f.log.nSeed, 12345);
        EXPECT_EQ(PlayBack(f.log), PlayBack(fx.log));
        EXPECT_EQ(f.progress, v < 173 ? std::vector<uint8_t>{} : fx.progress);
        EXPECT_EQ(f.stage.varNames.size(), v < 754 ? 1000u : 3u);
    }
    const std::vector<uint8_t> first =
        FileBytes(MustRead<cReplayFile>(FileBytes(fx.File(), DATA_VERSION, &refs.refs), refs.refs),
                  DATA_VERSION, &refs.refs);
    cReplayFile loaded = MustRead<cReplayFile>(first, refs.refs);
    EXPECT_TRUE(FileBytes(loaded, DATA_VERSION, &refs.refs) == first);
}

TEST(ReplayFile, AVersion172ReplayLeavesTheProgressRecordAlone) {
    quorvex::test::AppFolder folder;
    ReplayFixture fx;
    folder.WriteFile("old.rpl4_172", AsString(FileBytes(fx.File(), 172)));
    cReplay log;
    cStageData stage;
    ProgressSink sink;
    int32_t version = 0;
    ASSERT_TRUE(LoadReplayFile(log, "old.rpl4_172", stage, nullptr, sink.Reader(), &version));
    EXPECT_EQ(version, 172);
    EXPECT_EQ(sink.calls, 0);
}

TEST(ReplayFile, BadReplaysChangeNothing) {
    quorvex::test::AppFolder folder;
    ReplayFixture fx;
    cReplayFile noHero = fx.File();
    noHero.stage.charas[0].nOperator = 1;
    cReplayFile shortRuns = fx.File();
    shortRuns.log.buttonRuns.pop_back();
    cReplayFile zeroRun = fx.File();
    zeroRun.log.dirRuns[1] = 0;
    cReplayFile negativeRun = fx.File();
    negativeRun.log.buttonRuns[0] = -5;
    std::vector<uint8_t> newer = FileBytes(fx.File(), DATA_VERSION);
    PutI32(newer, 0, DATA_VERSION + 1);
    folder.WriteFile("newer.rpl4_842", AsString(newer));
    struct Case {
        const char* name;
        cReplayFile file;
        const char* detail;
    };
    const Case cases[] = {{"nohero.rpl4_842", noHero, "no hero"},
                          {"short.rpl4_842", shortRuns, "replay runs"},
                          {"zero.rpl4_842", zeroRun, "run of 0 frames"},
                          {"negative.rpl4_842", negativeRun, "run of -5 frames"}};
    for (const Case& c : cases) folder.WriteFile(c.name, AsString(RawBytes(c.file)));

    cReplay log;
    log.nSeed = 5;
    cStageData stage;
    stage.strHeaderText = "before";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadStatus status;
        ProgressSink sink;
        EXPECT_FALSE(LoadReplayFile(log, c.name, stage, nullptr, sink.Reader(), nullptr, &status));
        EXPECT_THAT(status.detail, HasSubstr(c.name));
        EXPECT_THAT(status.detail, HasSubstr(c.detail));
        EXPECT_EQ(log.nSeed, 5);
        EXPECT_EQ(stage.strHeaderText, "before");
    }
    LoadStatus status;
    EXPECT_FALSE(LoadReplayFile(log, "newer.rpl4_842", stage, nullptr, nullptr, nullptr, &status));
    EXPECT_EQ(status.result, LoadResult::Newer);
    EXPECT_FALSE(
        LoadReplayFile(log, "missing.rpl4_842", stage, nullptr, nullptr, nullptr, &status));
    EXPECT_EQ(status.result, LoadResult::Missing);
    // A progress record its owner cannot read refuses the replay too.
    folder.WriteFile("ok.rpl4_842", AsString(FileBytes(fx.File(), DATA_VERSION)));
    ProgressSink refuse;
    EXPECT_FALSE(LoadReplayFile(log, "ok.rpl4_842", stage, nullptr, refuse.Reader(false)));
    EXPECT_EQ(log.nSeed, 5);
}

std::tm When() {
    std::tm t{};
    t.tm_year = 2015 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 3;
    t.tm_min = 4;
    return t;
}

// A replay's progress record in a dump is hex bytes, two digits each; anything else is
// refused with the field named (a scanf of "%2x" once took " f", "+f" and "0x" as bytes).
TEST(ReplayFile, TheProgressOfADumpIsTakenOnlyAsHexDigits) {
    struct Case {
        const char* hex;
        std::vector<uint8_t> bytes;  // what it reads as, when it is taken
        bool taken;
    };
    const Case cases[] = {
        {"", {}, true},
        {"2a00ff", {0x2a, 0x00, 0xff}, true},
        {"2A00FF", {0x2a, 0x00, 0xff}, true},
        {" f", {}, false},
        {"+f", {}, false},
        {"0x", {}, false},
        {"abc", {}, false},
        {"zz", {}, false},
    };
    for (const Case& c : cases) {
        cReplayFile f;
        f.progress = {9};
        try {
            cReplayFile::ProgressFromJson(f, rec::Json{{"progress", c.hex}});
            EXPECT_TRUE(c.taken) << c.hex;
            EXPECT_EQ(f.progress, c.bytes) << c.hex;
        } catch (const DataError& e) {
            EXPECT_FALSE(c.taken) << c.hex;
            EXPECT_NE(std::string(e.what()).find(".progress"), std::string::npos) << e.what();
        }
    }
    // And back: what a dump writes is what it reads.
    cReplayFile f;
    f.progress = {0, 1, 0x7f, 0x80, 0xff};
    rec::Json j;
    cReplayFile::ProgressToJson(f, j);
    EXPECT_EQ(j["progress"], "00017f80ff");
    cReplayFile back;
    cReplayFile::ProgressFromJson(back, j);
    EXPECT_EQ(back.progress, f.progress);
}

TEST(ReplayFile, DefaultNameIsDatedAndNumberedButNeverOverwrites) {
    quorvex::test::AppFolder folder;
    folder.MakeDir("user_data/rpl4");
    std::string name;
    ASSERT_TRUE(MakeReplayFileName(name, "stage\\a.stg4_003", When()));
    // Named from the game folder, as the save dialog offers it (never the folder's own place).
    EXPECT_EQ(name, "user_data\\rpl4\\a__2015__01_02__03_04.rpl4_842");

    folder.WriteFile("user_data/rpl4/a__2015__01_02__03_04.rpl4_842", "x");
    ASSERT_TRUE(MakeReplayFileName(name, "stage\\a.stg4_003", When()));
    EXPECT_EQ(name, "user_data\\rpl4\\a__2015__01_02__03_04 (2).rpl4_842");

    // The story-stage suffix sees the bare file name before the folder is put around it.
    std::string seen;
    ASSERT_TRUE(MakeReplayFileName(name, "stage\\b.stg4_003", When(), [&](std::string& s) {
        seen = s;
        s = "c.stg4";
    }));
    EXPECT_EQ(seen, "b.stg4_003");
    EXPECT_EQ(name, "user_data\\rpl4\\c__2015__01_02__03_04.rpl4_842");

    // A name that is there as no file is no free name either: a save could not take it.
    folder.MakeDir("user_data/rpl4/c__2015__01_02__03_04.rpl4_842");
    ASSERT_EQ(
        ::mkfifo((folder.Path() / "user_data/rpl4/c__2015__01_02__03_04 (2).rpl4_842").c_str(),
                 0600),
        0);
    ASSERT_TRUE(MakeReplayFileName(name, "stage\\c.stg4_003", When()));
    EXPECT_EQ(name, "user_data\\rpl4\\c__2015__01_02__03_04 (3).rpl4_842");

    for (int i = 2; i <= 999; ++i) {
        folder.WriteFile(
            "user_data/rpl4/a__2015__01_02__03_04 (" + std::to_string(i) + ").rpl4_842", "x");
    }
    EXPECT_FALSE(MakeReplayFileName(name, "stage\\a.stg4_003", When()));

    ASSERT_TRUE(MakeReplayFileName(name, "", When()));
    EXPECT_EQ(name, "");
}

}  // namespace

namespace {

std::vector<uint8_t> HexBytes(const rec::Json& hex) {
    const std::string text = hex.get<std::string>();
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

// The player's own reading of a replay's progress record.
bool PlayerReadsProgress(const std::vector<uint8_t>& bytes, int32_t version) {
    cUserData record;
    return ReadReplayProgress(bytes, version, record);
}

}  // namespace

TEST(ReplayTool, AnOldReplayRebuiltByTheToolPlays) {
    // A version-172 replay has no progress record; dumped and built back at this version it
    // must carry one the player reads, or the player refuses the file.
    quorvex::test::AppFolder folder;
    ReplayFixture fx;
    const std::vector<uint8_t> old = FileBytes(fx.File(), 172);
    const DataFileKind* kind = FindDataFileKind("replay");
    ASSERT_NE(kind, nullptr);
    rec::Json json;
    ASSERT_TRUE(kind->dump(old, "old.rpl4_172", json).Ok());
    const std::vector<uint8_t> rebuilt = kind->build(json);
    folder.WriteFile("new.rpl4_842", AsString(rebuilt));
    cReplay log;
    cStageData stage;
    int32_t version = 0;
    LoadStatus status;
    ASSERT_TRUE(LoadReplayFile(log, "new.rpl4_842", stage, nullptr, &PlayerReadsProgress, &version,
                               &status))
        << status.detail;
    EXPECT_EQ(version, DATA_VERSION);
    EXPECT_EQ(PlayBack(log), PlayBack(fx.log));
}

TEST(ReplayTool, AsThePlayerTheDumpShowsTheProgressRecordDecoded) {
    quorvex::test::AppFolder folder;
    ReplayFixture fx;
    cUserData progress;
    progress.Reset();
    progress.nTotalScore = 4321;
    fx.progress = ReplayProgressBytes(progress);
    const std::vector<uint8_t> bytes = FileBytes(fx.File(), DATA_VERSION);
    const DataFileKind* kind = FindDataFileKind("replay");
    rec::Json json;
    ASSERT_TRUE(kind->dump(bytes, "r.rpl4_842", json).Ok());
    EXPECT_FALSE(json.contains("progressRecord"));  // on its own: stored bytes only
    SetDumpAsPlayer(true);
    rec::Json asPlayer;
    const LoadStatus status = kind->dump(bytes, "r.rpl4_842", asPlayer);
    SetDumpAsPlayer(false);
    ASSERT_TRUE(status.Ok()) << status.detail;
    ASSERT_TRUE(asPlayer.contains("progressRecord"));
    EXPECT_EQ(asPlayer["progressRecord"]["totalScore"], 4321);
    // The decoded record is what a build writes.
    asPlayer["progressRecord"]["totalScore"] = 99;
    asPlayer.erase("progress");
    rec::Json rebuilt;
    ASSERT_TRUE(kind->dump(kind->build(asPlayer), "r.rpl4_842", rebuilt).Ok());
    cUserData read;
    ASSERT_TRUE(ReadReplayProgress(HexBytes(rebuilt["progress"]), DATA_VERSION, read));
    EXPECT_EQ(read.nTotalScore, 99);
}
