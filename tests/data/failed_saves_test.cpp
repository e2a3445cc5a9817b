// A save of the player's own files that cannot be written leaves the file saved before whole
// and no temporary file behind, and is never taken for a save that happened: the player is told
// which file was not saved and why, in the game's language. The saves are made to fail in ways
// that hold for any user, root too: a folder in the way of the temporary file, a missing folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/path_table.h"
#include "base/system_ini.h"
#include "data/record/unusable_files.h"
#include "data/record/user_file_notices.h"
#include "data/stage/replay.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/option_data.h"
#include "data/user/ranking_file.h"
#include "data/user/save_slots.h"
#include "data/worldmap/world_map.h"
#include "platform/text_encoding.h"
#include "support/temp_dir.h"

using quorvex::test::TempDir;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += platform::Cp932ToUtf8(line) + "\n";
    return all;
}

class FailedSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemData = cSystemData();
        WorldMap = cWorldMap();
        ForgetUnusableFiles();
        english = SystemSettings.nEnglish;
        for (const char* folder : {"user_data/story", "user_data/challenge", "user_data/rpl4"})
            dir.MakeDir(folder);
    }
    void TearDown() override {
        ForgetUnusableFiles();
        SystemSettings.nEnglish = english;
        SystemData = cSystemData();
        WorldMap = cWorldMap();
    }
    TempDir dir;
    int32_t english = 0;
};

// One save of each kind the player makes, as the game makes it.
struct SaveKind {
    const char* name;
    const char* file;     // in the game folder, '/' between folders
    const char* boxPath;  // how a box names it
    std::function<bool()> save;
};

std::vector<SaveKind> SaveKinds(std::vector<cSlotInfo>& slots) {
    return {
        {"story slot", "user_data/story/Story03.dat", "user_data\\story\\Story03.dat",
         [&slots] {
             cUserData progress;
             return SaveStorySlot(2, progress, slots);
         }},
        {"challenge save", "user_data/challenge/Challenge.dat",
         "user_data\\challenge\\Challenge.dat",
         [] {
             cUserData progress;
             return SaveChallengeData(progress);
         }},
        {"rankings", "user_data/story/Meadow.rkg", "user_data\\story\\Meadow.rkg",
         [] {
             cRankingSet set;
             return SaveRanking(set, GAMETYPE_STORY, "Meadow.") == 1;
         }},
        {"options", "user_data/Option.dat", "user_data\\Option.dat",
         [] {
             cOptionData options;
             return SaveOptionData(PathTable[PATH_OPTION], options);
         }},
        {"replay", "user_data/rpl4/Meadow.rpl4_842", "user_data\\rpl4\\Meadow.rpl4_842",
         [] {
             cStageData stage;
             cReplay log;
             return SaveReplayFile(log, "user_data\\rpl4\\Meadow.rpl4_842", stage, stage, {});
         }},
    };
}

}  // namespace

// Every kind of save, in both languages: the temporary file cannot be made (a folder holds its
// name, as a read-only or full folder would refuse it), so the save fails at its first step.
TEST_F(FailedSaveTest, EverySaveThatFailsKeepsTheOldFileAndTellsThePlayerWhichAndWhy) {
    struct Language {
        int32_t english;
        std::string (*said)(const std::string& boxPath);  // UTF-8
    };
    const Language languages[] = {
        {1,
         [](const std::string& file) {
             return file + " could not be saved!\nA folder named " + file +
                    ".tmp is in the way.\nAny file saved before is left as it was.";
         }},
        {0,
         [](const std::string& file) {
             return file + " を保存できませんでした！\n" + file +
                    ".tmp という名前のフォルダーがあるため、書き込めません。\n前に保存したファイル"
                    "は、そのまま残っています。";
         }},
    };
    std::vector<cSlotInfo> slots(SLOT_COUNT);
    slots[2].bUsed = 1;
    slots[2].Time = {2025, 6, 0, 1, 12, 30, 0, 0};
    const cSlotInfo before = slots[2];
    for (const Language& language : languages) {
        SystemSettings.nEnglish = language.english;
        for (const SaveKind& kind : SaveKinds(slots)) {
            SCOPED_TRACE(std::string(kind.name) + (language.english ? ", English" : ", Japanese"));
            const std::string old = std::string("saved before: ") + kind.name;
            const std::string temp = std::string(kind.file) + ".tmp";
            dir.WriteFile(kind.file, old);
            dir.MakeDir(temp);
            EXPECT_FALSE(kind.save());
            EXPECT_EQ(dir.ReadFile(kind.file), old) << "byte for byte";
            EXPECT_TRUE(std::filesystem::is_empty(dir / temp)) << "nothing written in its way";
            const std::vector<std::string> notices = TakeUserFileNotices();
            ASSERT_EQ(notices.size(), 1u) << Joined(notices);
            EXPECT_EQ(platform::Cp932ToUtf8(notices[0]), language.said(kind.boxPath));
            std::filesystem::remove(dir / temp);
        }
    }
    // The slot list still shows the save that is on the disk.
    EXPECT_EQ(slots[2].bUsed, before.bUsed);
    EXPECT_EQ(slots[2].Time, before.Time);

    // With the way clear the same saves go through, and nobody is told anything.
    for (const SaveKind& kind : SaveKinds(slots)) {
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(kind.save());
        EXPECT_NE(dir.ReadFile(kind.file), std::string("saved before: ") + kind.name);
    }
    EXPECT_NE(slots[2].Time, before.Time);
    EXPECT_TRUE(TakeUserFileNotices().empty());
}

// The cause in the box is the one the system gave for this save, whichever step failed.
TEST_F(FailedSaveTest, TheCauseNamedIsTheOneTheSystemGave) {
    SystemSettings.nEnglish = 1;
    struct Way {
        const char* what;
        std::function<void()> block;  // makes the save of Challenge.dat fail
        const char* cause;
    };
    const Way ways[] = {
        {"its folder is gone", [&] { std::filesystem::remove_all(dir / "user_data/challenge"); },
         "The folder to save in cannot be found."},
        // The box names the folder in the way, whichever name it holds.
        {"a folder holds the temporary file's name",
         [&] { dir.MakeDir("user_data/challenge/Challenge.dat.tmp"); },
         "A folder named user_data\\challenge\\Challenge.dat.tmp is in the way."},
        // The temporary file is written whole; the rename onto the folder fails.
        {"a folder holds the file's own name",
         [&] { dir.WriteFile("user_data/challenge/Challenge.dat/keep", "x"); },
         "A folder named user_data\\challenge\\Challenge.dat is in the way."},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        std::filesystem::remove_all(dir / "user_data/challenge");
        dir.MakeDir("user_data/challenge");
        way.block();
        cUserData progress;
        EXPECT_FALSE(SaveChallengeData(progress));
        EXPECT_FALSE(
            std::filesystem::is_regular_file(dir / "user_data/challenge/Challenge.dat.tmp"))
            << "no temporary file left";
        const std::vector<std::string> notices = TakeUserFileNotices();
        ASSERT_EQ(notices.size(), 1u) << Joined(notices);
        EXPECT_EQ(platform::Cp932ToUtf8(notices[0]),
                  std::string("user_data\\challenge\\Challenge.dat could not be saved!\n") +
                      way.cause + "\nAny file saved before is left as it was.");
    }
}

// Window placement and the launcher's choice are the player's settings too, but they are saved
// where no box can be shown (at the close, before the window): a failure is a report-log line.
TEST_F(FailedSaveTest, ASaveOutsideThePlayersFilesTellsOnlyItsCaller) {
    dir.MakeDir("user_data/Window.dat.tmp");
    cOptionData record;
    std::string error;
    EXPECT_FALSE(record.SaveToFile("user_data\\Window.dat", &error));
    EXPECT_NE(error.find("Window.dat"), std::string::npos) << error;
    EXPECT_TRUE(TakeUserFileNotices().empty());
}
