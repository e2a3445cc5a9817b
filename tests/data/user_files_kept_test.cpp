// User files that are there but do not load (damaged, from a newer version, unreadable) are
// never replaced in silence: the load tells a missing file from an unusable one, the player is
// told which file it was, and the next save keeps the old file whole beside the new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/path_table.h"
#include "base/system_ini.h"
#include "data/record/unusable_files.h"
#include "data/record/user_file_notices.h"
#include "data/system/system_data.h"
#include "data/user/option_data.h"
#include "data/user/ranking_file.h"
#include "data/user/save_slots.h"
#include "data/worldmap/world_map.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"
#include "support/temp_dir.h"

using quorvex::test::TempDir;

namespace {

std::string FixtureBytes(const std::string& name) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(platform::ReadWholeFile(std::string(QUORVEX_TEST_DATA_DIR) + "/" + name, bytes));
    return std::string(bytes.begin(), bytes.end());
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

class UserFilesKeptTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemData = cSystemData();
        WorldMap = cWorldMap();
        ForgetUnusableFiles();
        dir.MakeDir("user_data/story");
        dir.MakeDir("user_data/challenge");
        // A good save of every kind, to damage in the ways below.
        cUserData progress;
        progress.nTotalScore = 1234;
        ASSERT_TRUE(progress.SaveToFile("user_data\\story\\Story01.dat"));
        good = dir.ReadFile("user_data/story/Story01.dat");
        std::filesystem::remove(dir / "user_data/story/Story01.dat");
    }
    void TearDown() override {
        ForgetUnusableFiles();
        SystemData = cSystemData();
        WorldMap = cWorldMap();
    }
    // A file that loads nowhere: cut short.
    std::string Truncated() const { return good.substr(0, good.size() / 2); }
    // The same record from a later version of the program.
    std::string Newer() const { return std::string("\xff\x7f\x00\x00", 4) + good.substr(4); }

    TempDir dir;
    std::string good;
};

}  // namespace

TEST_F(UserFilesKeptTest, OnlyAFileThatIsNotThereCountsAsMissing) {
    cUserData record;
    LoadStatus status;
    EXPECT_FALSE(record.LoadFromFile("user_data\\story\\Story07.dat", &status));
    EXPECT_EQ(status.result, LoadResult::Missing);
    // A folder where the file should be cannot be read: it is there, so it is no empty slot.
    dir.MakeDir("user_data/story/Story07.dat");
    EXPECT_FALSE(record.LoadFromFile("user_data\\story\\Story07.dat", &status));
    EXPECT_EQ(status.result, LoadResult::Unreadable);
    EXPECT_NE(status.detail.find("Story07.dat"), std::string::npos) << status.detail;

    std::vector<cSlotInfo> slots(SLOT_COUNT);
    LoadSlotList(slots);
    EXPECT_EQ(slots[6].bUsed, 1);
    EXPECT_EQ(slots[6].bUnreadable, 1);
    EXPECT_EQ(slots[5].bUsed, 0);
}

// Each user file, damaged each way, loaded as the program loads it and then saved: the old
// bytes stay whole under "<name>.damaged-1", the new file loads, and two notices name the file
// (what failed, then where it was kept).
TEST_F(UserFilesKeptTest, AnUnusableFileIsKeptAsideBeforeTheSaveThatReplacesIt) {
    struct Kind {
        const char* name;
        const char* file;            // relative to the game folder
        std::function<bool()> load;  // true when the file was read as the program reads it
        std::function<bool()> save;
    };
    cRankingSet ranking;
    // A stage's rank name keeps the dot its extension left ("Meadow." of "Meadow.stg4").
    const char* const rankName = "Meadow.";
    const std::vector<Kind> kinds = {
        {"story slot", "user_data/story/Story02.dat",
         [] {
             LoadSlotList();
             return SlotList[1].bUsed == 1 && SlotList[1].bUnreadable == 0;
         },
         [] {
             cUserData r;
             return SaveStorySlot(1, r);
         }},
        {"challenge save", "user_data/challenge/Challenge.dat",
         [] {
             cUserData r;
             return LoadChallengeData(r);
         },
         [] {
             cUserData r;
             return SaveChallengeData(r);
         }},
        {"ranking", "user_data/story/Meadow.rkg",
         [&] { return LoadRanking(ranking, GAMETYPE_STORY, rankName) == 1; },
         [&] { return SaveRanking(ranking, GAMETYPE_STORY, rankName) == 1; }},
        {"options", "user_data/Option.dat",
         [] {
             cOptionData options;
             return LoadOptionData(PathTable[PATH_OPTION], options);
         },
         [] {
             cOptionData options;
             return SaveOptionData(PathTable[PATH_OPTION], options);
         }},
    };
    const std::vector<std::pair<const char*, std::string>> damages = {
        {"truncated", Truncated()},
        {"newer version", Newer()},
        {"random bytes", FixtureBytes("damaged/Meadow-random.rkg")},
    };
    for (const Kind& kind : kinds) {
        for (const auto& [how, bytes] : damages) {
            SCOPED_TRACE(std::string(kind.name) + ", " + how);
            ForgetUnusableFiles();
            std::filesystem::remove_all(dir / (std::string(kind.file) + ".damaged-1"));
            dir.WriteFile(kind.file, bytes);
            EXPECT_FALSE(kind.load());
            EXPECT_EQ(dir.ReadFile(kind.file), bytes) << "a load changes nothing";
            ASSERT_TRUE(kind.save());
            EXPECT_EQ(dir.ReadFile(std::string(kind.file) + ".damaged-1"), bytes);
            EXPECT_NE(dir.ReadFile(kind.file), bytes);
            const std::vector<std::string> notices = TakeUserFileNotices();
            ASSERT_EQ(notices.size(), 2u) << Joined(notices);
            // Both boxes name the file as the game's own boxes name files, though the second
            // learns the name from the file system.
            std::string boxPath = kind.file;
            std::replace(boxPath.begin(), boxPath.end(), '/', '\\');
            EXPECT_EQ(notices[0].rfind(boxPath + " ", 0), 0u) << notices[0];
            EXPECT_NE(notices[1].find("\n" + boxPath + "\n"), std::string::npos) << notices[1];
            EXPECT_NE(notices[1].find(boxPath + ".damaged-1"), std::string::npos) << notices[1];
            // The new file is good: the next save replaces it as any save does.
            EXPECT_TRUE(kind.load());
            ASSERT_TRUE(kind.save());
            EXPECT_FALSE(dir.Exists(std::string(kind.file) + ".damaged-2"));
            EXPECT_TRUE(TakeUserFileNotices().empty());
        }
    }
}

// The boxes were added by this player, so they speak the game's language (the "English"
// setting, as the player's dialogs): a challenge save from a later version, loaded and saved.
TEST_F(UserFilesKeptTest, TheBoxesSpeakTheGamesLanguage) {
    struct Language {
        int32_t english;
        const char* unusable;  // UTF-8
        const char* keptAside;
    };
    const Language languages[] = {
        {1,
         "user_data\\challenge\\Challenge.dat cannot be read!\nThe file is from a newer version "
         "of the software.\nThe file will not be overwritten; it will be kept under another name.",
         "The file that could not be read was kept under another name.\n"
         "user_data\\challenge\\Challenge.dat\nkept as "
         "user_data\\challenge\\Challenge.dat.damaged-1"},
        {0,
         "user_data\\challenge\\Challenge.dat が読み込めません！\nソフトより上位のバージョンのファ"
         "イルです。\nこのファイルは上書きせずに、別の名前で残します。",
         "読み込めなかったファイルを、別の名前で残しました。\nuser_data\\challenge\\Challenge.dat\n"
         "→ user_data\\challenge\\Challenge.dat.damaged-1"},
    };
    const int32_t setting = SystemSettings.nEnglish;
    for (const Language& language : languages) {
        SCOPED_TRACE(language.english);
        SystemSettings.nEnglish = language.english;
        ForgetUnusableFiles();
        std::filesystem::remove(dir / "user_data/challenge/Challenge.dat.damaged-1");
        dir.WriteFile("user_data/challenge/Challenge.dat", Newer());
        cUserData record;
        EXPECT_FALSE(LoadChallengeData(record));
        ASSERT_TRUE(SaveChallengeData(record));
        const std::vector<std::string> notices = TakeUserFileNotices();
        ASSERT_EQ(notices.size(), 2u) << Joined(notices);
        EXPECT_EQ(platform::Cp932ToUtf8(notices[0]), language.unusable);
        EXPECT_EQ(platform::Cp932ToUtf8(notices[1]), language.keptAside);
    }
    SystemSettings.nEnglish = setting;
}

TEST_F(UserFilesKeptTest, AnEarlierCopyKeptAsideIsNeverReplacedAndAFolderIsKeptToo) {
    dir.WriteFile("user_data/challenge/Challenge.dat.damaged-1", "older");
    dir.MakeDir("user_data/challenge/Challenge.dat");  // unreadable: a folder in its place
    dir.WriteFile("user_data/challenge/Challenge.dat/inside", "x");
    cUserData r;
    EXPECT_FALSE(LoadChallengeData(r));
    ASSERT_TRUE(SaveChallengeData(r));
    EXPECT_EQ(dir.ReadFile("user_data/challenge/Challenge.dat.damaged-1"), "older");
    EXPECT_EQ(dir.ReadFile("user_data/challenge/Challenge.dat.damaged-2/inside"), "x");
    cUserData loaded;
    EXPECT_TRUE(LoadChallengeData(loaded));
}

TEST_F(UserFilesKeptTest, AMissingFileIsNoFaultAndNothingIsKeptAside) {
    cRankingSet ranking;
    EXPECT_EQ(LoadRanking(ranking, GAMETYPE_STORY, "Cave."), 0);
    ASSERT_EQ(SaveRanking(ranking, GAMETYPE_STORY, "Cave."), 1);
    EXPECT_TRUE(TakeUserFileNotices().empty());
    EXPECT_FALSE(dir.Exists("user_data/story/Cave.rkg.damaged-1"));
}

TEST_F(UserFilesKeptTest, LeftoverTemporaryFilesOfAKilledSaveAreRemoved) {
    dir.WriteFile("user_data/story/Story05.dat.tmp", good);
    dir.WriteFile("user_data/challenge/Challenge.dat.tmp", good);
    dir.WriteFile("user_data/story/Story05.dat", good);
    dir.WriteFile("user_data/notes.txt", "mine");
    const std::vector<std::string> removed = platform::RemoveLeftoverTempFiles((dir / "user_data"));
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_FALSE(dir.Exists("user_data/story/Story05.dat.tmp"));
    EXPECT_FALSE(dir.Exists("user_data/challenge/Challenge.dat.tmp"));
    EXPECT_EQ(dir.ReadFile("user_data/story/Story05.dat"), good);
    EXPECT_EQ(dir.ReadFile("user_data/notes.txt"), "mine");
}
