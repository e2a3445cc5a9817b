// Loading a stage on the stage-loader thread: the numbered-file look-up, the trailer check, the
// messages of a failed load, the play copy and hero, and stopping a load on close.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>

#include "app/stage_load_report.h"
#include "base/close_request.h"
#include "base/worker_thread.h"
#include "data/stage_test_util.h"
#include "support/app_folder.h"
#include "support/scoped_override.h"
#include "support/scripted_dialogs.h"

using namespace stagetest;
using quorvex::test::ScriptedDialogs;
using testing::HasSubstr;

namespace {

class StageLoad : public testing::Test {
protected:
    void SetUp() override {
        saved_ = LoadedStage();
        LoadedStage() = cStageData();
        LoadedStage().strHeaderText = "previous";
        ResetAppCloseRequest();
    }
    void TearDown() override {
        LoadedStage() = saved_;
        SetStageLoadWait(nullptr);
        ResetAppCloseRequest();
    }
    // A stage file written at `version` into the test folder.
    void Write(const std::string& name, cStageData s, int32_t version = DATA_VERSION) {
        folder_.WriteFile(name, AsString(FileBytes(s, version)));
    }
    static cStageData Named(const char* header) {
        cStageData s = SmallStage();
        s.strHeaderText = header;
        return s;
    }

    quorvex::test::AppFolder folder_;
    cStageData saved_;
};

TEST_F(StageLoad, NewestNumberedFileIsLoadedWithItsPlayCopyAndHero) {
    Write("stg/a.stg4_005", Named("five"));
    Write("stg/a.stg4_012", Named("twelve"));
    Write("stg/ab.stg4_100", Named("other"));
    ScriptedDialogs dialogs({});
    cStageData play;
    cEdChara hero;
    ASSERT_TRUE(LoadStageAndReport("stg\\a.stg4", true, &play, &hero));
    EXPECT_EQ(LoadedStage().strHeaderText, "twelve");
    EXPECT_EQ(LoadedStage().strPath, "stg\\a.stg4_012");
    EXPECT_TRUE(LoadedStage().bFindNewest);
    EXPECT_EQ(play.strHeaderText, "twelve");
    EXPECT_EQ(play.backgrounds.size(), 2u);
    EXPECT_TRUE(play.charas.empty());
    EXPECT_EQ(hero.strName, "hero");
    EXPECT_EQ(hero.nOperator, 0);

    // A name without numbered files: false and no message.
    EXPECT_FALSE(LoadStageAndReport("stg\\none.stg4", true, nullptr, nullptr));
    EXPECT_EQ(LoadedStage().strHeaderText, "twelve");
    EXPECT_EQ(dialogs.Transcript(), "");
    EXPECT_FALSE(IsAppCloseRequested());
}

TEST_F(StageLoad, TrailerIsReadFrom173AndCheckedFrom174) {
    for (int32_t v : {172, 173, 174, 842}) {
        std::vector<uint8_t> bytes = FileBytes(SmallStage(), v);
        if (v >= 173) PutI32(bytes, bytes.size() - 4, 987654321);
        folder_.WriteFile("t" + std::to_string(v) + ".stg4", AsString(bytes));
    }
    ScriptedDialogs dialogs({"ok", "ok"});
    EXPECT_TRUE(PassesStageTrailerCheck(FileBytes(SmallStage(), 172)));
    std::vector<uint8_t> untrailed = FileBytes(SmallStage(), 174);
    PutI32(untrailed, untrailed.size() - 4, 987654321);
    EXPECT_FALSE(PassesStageTrailerCheck(untrailed));
    EXPECT_TRUE(LoadStageAndReport("t172.stg4", false, nullptr, nullptr));
    EXPECT_TRUE(LoadStageAndReport("t173.stg4", false, nullptr, nullptr));
    EXPECT_EQ(dialogs.Transcript(), "");
    LoadedStage().strHeaderText = "previous";
    for (const char* bad : {"t174.stg4", "t842.stg4"}) {
        SCOPED_TRACE(bad);
        ResetAppCloseRequest();
        EXPECT_FALSE(LoadStageAndReport(bad, false, nullptr, nullptr));
        EXPECT_TRUE(IsAppCloseRequested());
        EXPECT_EQ(LoadedStage().strHeaderText, "previous");
    }
    const std::string shown = dialogs.Transcript();
    EXPECT_THAT(shown, HasSubstr("ステージファイル t174.stg4 が破損しています！"));
    EXPECT_THAT(shown, HasSubstr("ステージファイル t842.stg4 が破損しています！"));
}

// Before the trailer is looked at, the file's first int32 must be a version the read takes:
// anything up to 842. Above it (a newer file, and most texts and pictures: "The " is
// 0x20656854, "BM\x36\x03" 0x03364D42) the read refuses the file, and so it does one too
// short to hold a version; both are files that did not load, not damaged ones. Only a file of
// 174 to 842 that does not end with the trailer is damaged. Versions 0 and below are older than
// every layout change and the trailer: their stages load as the oldest layout stores them.
TEST_F(StageLoad, OnlyAFileTheReadTakesCanBeDamagedAndEveryOlderVersionLoads) {
    const auto bytesOf = [](const std::string& text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    const auto withVersion = [](int32_t version, std::vector<uint8_t> bytes) {
        PutI32(bytes, 0, version);
        return bytes;
    };
    const auto untrailed = [](std::vector<uint8_t> bytes) {
        PutI32(bytes, bytes.size() - 4, 0);
        return bytes;
    };
    const std::vector<uint8_t> current = FileBytes(SmallStage(), DATA_VERSION);
    std::vector<uint8_t> bitmap = bytesOf(std::string("BM\x36\x03\x00\x00\x00\x00", 8));
    bitmap.resize(0x336, 0x7f);  // a 16 x 16 picture's size, pixels of one colour
    using O = StageLoadOutcome;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        StageLoadOutcome outcome;
    };
    const Case cases[] = {
        {"notes.txt", bytesOf("The Meadow, second draft.\r\nMore slimes near the end.\r\n"),
         O::ReadFailed},
        {"picture.bmp", bitmap, O::ReadFailed},
        {"empty.stg4", {}, O::ReadFailed},
        {"three.stg4", bytesOf("abc"), O::ReadFailed},
        {"v843.stg4", withVersion(DATA_VERSION + 1, current), O::ReadFailed},
        {"v843-untrailed.stg4", untrailed(withVersion(DATA_VERSION + 1, current)), O::ReadFailed},
        {"v900-untrailed.stg4", untrailed(withVersion(900, current)), O::ReadFailed},
        {"vmax.stg4", withVersion(INT32_MAX, current), O::ReadFailed},
        // Version 842 (4A 03 00 00) and three bytes: its last int32 is 00 15 CD 5B.
        {"seven.stg4", bytesOf(std::string("\x4a\x03\x00\x00\x15\xcd\x5b", 7)), O::Damaged},
        {"four.stg4", bytesOf(std::string("\x4a\x03\x00\x00", 4)), O::Damaged},
        {"v842-untrailed.stg4", untrailed(current), O::Damaged},
        {"v174-untrailed.stg4", untrailed(FileBytes(SmallStage(), 174)), O::Damaged},
        {"v842.stg4", current, O::Loaded},
        {"v172.stg4", FileBytes(SmallStage(), 172), O::Loaded},
        {"v1.stg4", FileBytes(SmallStage(), 1), O::Loaded},
        {"v0.stg4", FileBytes(SmallStage(), 0), O::Loaded},
        {"v1-as-0.stg4", withVersion(0, FileBytes(SmallStage(), 1)), O::Loaded},
        {"v-1.stg4", FileBytes(SmallStage(), -1), O::Loaded},
        {"vmin.stg4", FileBytes(SmallStage(), INT32_MIN), O::Loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.WriteFile(c.name, AsString(c.bytes));
        EXPECT_EQ(PassesStageTrailerCheck(c.bytes), c.outcome != O::Damaged);
        LoadedStage().strHeaderText = "previous";
        const StageLoadResult result = LoadStage(c.name, false, nullptr, nullptr);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(LoadedStage().strHeaderText, c.outcome == O::Loaded ? "header" : "previous");
    }
    // The bytes of a version-1 file read at version 0: the same stage.
    cStageData zero;
    cStageData one;
    ASSERT_TRUE(ReadStageFile("v1-as-0.stg4", zero).Ok());
    ASSERT_TRUE(ReadStageFile("v1.stg4", one).Ok());
    EXPECT_EQ(zero.ToFileBytes(), one.ToFileBytes());

    // As the player is told: a text did not load (the game goes on), a stage of 842 without
    // its trailer is damaged (the program ends).
    ScriptedDialogs dialogs({"ok", "ok"});
    EXPECT_FALSE(LoadStageAndReport("notes.txt", false, nullptr, nullptr));
    EXPECT_EQ(dialogs.Transcript(),
              "message-box [OK] エラー: ステージファイル notes.txt の読み込みに失敗しました！\n"
              "-> ok\n");
    EXPECT_FALSE(IsAppCloseRequested());
    EXPECT_FALSE(LoadStageAndReport("v842-untrailed.stg4", false, nullptr, nullptr));
    EXPECT_THAT(dialogs.Transcript(),
                HasSubstr("ステージファイル v842-untrailed.stg4 が破損しています！"));
    EXPECT_TRUE(IsAppCloseRequested());
}

// The boxes of a stage load name the file as every box does, however the path was typed.
TEST_F(StageLoad, TheBoxesNameTheFileRelativeToTheGameFolderWithBackslashes) {
    std::vector<uint8_t> damaged = FileBytes(SmallStage(), DATA_VERSION);
    PutI32(damaged, damaged.size() - 4, 0);
    folder_.WriteFile("data/stg4/damaged.stg4_000", AsString(damaged));
    std::vector<uint8_t> cut = FileBytes(SmallStage(), 172);
    cut.resize(cut.size() / 2);
    folder_.WriteFile("data/stg4/cut.stg4_000", AsString(cut));
    struct Case {
        std::string typed;
        const char* told;
    };
    const std::string inside = folder_.Path().string();
    const Case cases[] = {
        {"./data/stg4/damaged.stg4_000",
         "ステージファイル data\\stg4\\damaged.stg4_000 が破損しています！"},
        {"data/stg4/damaged.stg4_000",
         "ステージファイル data\\stg4\\damaged.stg4_000 が破損しています！"},
        {inside + "/data/./stg4/../stg4/damaged.stg4_000",
         "ステージファイル data\\stg4\\damaged.stg4_000 が破損しています！"},
        {".\\data\\stg4\\cut.stg4_000",
         "ステージファイル data\\stg4\\cut.stg4_000 の読み込みに失敗しました！"},
        {"data//stg4/cut.stg4_000",
         "ステージファイル data\\stg4\\cut.stg4_000 の読み込みに失敗しました！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ResetAppCloseRequest();  // each box ends the program; a close already asked shows none
        ScriptedDialogs dialogs({"ok"});
        EXPECT_FALSE(LoadStageAndReport(c.typed, false, nullptr, nullptr));
        EXPECT_EQ(dialogs.Transcript(),
                  std::string("message-box [OK] エラー: ") + c.told + "\n-> ok\n");
    }
}

TEST_F(StageLoad, AFailedReadKeepsThePreviousStage) {
    // Version 172 has no trailer: only the read itself can find the file is cut short.
    std::vector<uint8_t> cut = FileBytes(SmallStage(), 172);
    cut.resize(cut.size() / 2);
    folder_.WriteFile("cut.stg4", AsString(cut));
    std::vector<uint8_t> newer = FileBytes(SmallStage(), DATA_VERSION);
    PutI32(newer, 0, DATA_VERSION + 1);
    folder_.WriteFile("newer.stg4", AsString(newer));
    ScriptedDialogs dialogs({"ok", "ok", "ok"});
    for (const char* name : {"cut.stg4", "newer.stg4", "missing.stg4"}) {
        EXPECT_FALSE(LoadStageAndReport(name, false, nullptr, nullptr)) << name;
        EXPECT_EQ(LoadedStage().strHeaderText, "previous");
        EXPECT_FALSE(LoadedStage().bLoaded);
    }
    const std::string shown = dialogs.Transcript();
    for (const char* name : {"cut.stg4", "newer.stg4", "missing.stg4"}) {
        EXPECT_THAT(shown, HasSubstr(std::string("ステージファイル ") + name +
                                     " の読み込みに失敗しました！"));
    }
    EXPECT_FALSE(IsAppCloseRequested());
    // The reason goes to the report log, naming the file.
    const std::vector<std::string> lines = folder_.ReportLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("cut.stg4") != std::string::npos && l.find("offset") != std::string::npos;
    }));
}

TEST_F(StageLoad, AStageWithoutHeroIsNotPlayed) {
    cStageData s = SmallStage();
    s.charas[0].nGraphic = 0;  // the only player character has no picture
    Write("nohero.stg4", s);
    ScriptedDialogs dialogs({"ok"});
    cStageData play;
    play.strHeaderText = "untouched";
    EXPECT_FALSE(LoadStageAndReport("nohero.stg4", false, &play, nullptr));
    EXPECT_THAT(dialogs.Transcript(), HasSubstr("主人公が配置されていないのでプレイできません！"));
    EXPECT_TRUE(IsAppCloseRequested());
    EXPECT_EQ(play.strHeaderText, "untouched");
}

TEST_F(StageLoad, NothingOfThePreviousStageSurvivesALoad) {
    cStageData first = SmallStage();
    first.screenOut[0].Set({1, 1, 1, 1}, {1, 1, 1, 1});
    first.nStartBanner2 = 1;
    Write("new.stg4", first);
    cStageData old = SmallStage();
    old.screenOut[0].Set({1, 0, 0, 0}, {2, 2, 2, 2});
    Write("old.stg4", old, 124);
    ASSERT_TRUE(LoadStageAndReport("new.stg4", false, nullptr, nullptr));
    ASSERT_TRUE(LoadStageAndReport("old.stg4", false, nullptr, nullptr));
    // Flags 2 to 4 are not in a version-124 file: they are the defaults, not the last stage's.
    EXPECT_EQ(LoadedStage().screenOut[0].flags, (std::array<int32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(LoadedStage().nStartBanner2, 0);
}

// A stage big enough that its read takes many list steps.
cStageData BigStage() {
    cStageData s = SmallStage();
    s.nWidth = 400;
    cEdChara c = Chara(3, 1);
    c.flows = {Flow(1, 1)};
    for (int i = 0; i < 4000; ++i) {
        c.nCellX = static_cast<int16_t>(i % 400);
        s.charas.push_back(c);
    }
    return s;
}

TEST_F(StageLoad, CloseDuringTheLoadStopsTheLoaderThread) {
    Write("big.stg4", BigStage());
    static std::atomic<int> waits{0};
    waits = 0;
    {
        quorvex::test::ScopedOverride wait(SetStageLoadWait, [] {
            ++waits;
            return false;  // the program is closing
        });
        ScriptedDialogs dialogs({});
        EXPECT_FALSE(LoadStageAndReport("big.stg4", false, nullptr, nullptr));
        EXPECT_FALSE(thLoadStage.IsRunning());
        EXPECT_EQ(LoadedStage().strHeaderText, "previous");
        EXPECT_EQ(dialogs.Transcript(), "");  // closing: no message
        EXPECT_LE(waits.load(), 1);
    }

    // With the wait let through, the same file loads.
    ASSERT_TRUE(LoadStageAndReport("big.stg4", false, nullptr, nullptr));
    EXPECT_EQ(LoadedStage().charas.size(), 4002u);
}

TEST_F(StageLoad, ACancelledReadStopsBetweenRecords) {
    Write("big.stg4", BigStage());
    static std::atomic<int> checks{0};
    checks = 0;
    ReadContext options;
    options.cancelled = [] { return ++checks > 100; };
    cStageData out;
    const LoadStatus status = ReadStageFile("big.stg4", out, options);
    EXPECT_EQ(status.result, LoadResult::Damaged);
    EXPECT_THAT(status.detail, HasSubstr("cancelled"));
    EXPECT_EQ(checks.load(), 101);
}

// What stands at a stage's name is said as what it is: only a name that is not there is
// missing; a folder, a pipe or a device is there and is refused unopened.
TEST_F(StageLoad, ANameThatIsNoFileIsNeverMissing) {
    folder_.MakeDir("folder.stg4_000");
    ASSERT_EQ(::mkfifo((folder_.Path() / "pipe.stg4_000").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", folder_.Path() / "device.stg4_000");
    struct Case {
        const char* name;
        LoadResult result;
        const char* words;
    };
    const Case cases[] = {
        {"none.stg4_000", LoadResult::Missing, "none.stg4_000: no such file"},
        {"folder.stg4_000", LoadResult::Folder, "folder.stg4_000: a folder, not a file"},
        {"pipe.stg4_000", LoadResult::Unreadable, "pipe.stg4_000: a pipe, not a file"},
        {"device.stg4_000", LoadResult::Unreadable, "device.stg4_000: a device, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StageLoadResult load = LoadStage(c.name, false, nullptr, nullptr);
        EXPECT_EQ(load.outcome, StageLoadOutcome::ReadFailed);
        EXPECT_EQ(load.status.result, c.result);
        EXPECT_THAT(load.status.detail, HasSubstr(c.words));
    }
}

}  // namespace
