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
#include "data/stage/replay.h"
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

// Each kind of user file, loaded and saved as the program does.
struct UserFileKind {
    const char* name;
    const char* file;            // relative to the game folder
    std::function<bool()> load;  // true when the file was read as the program reads it
    std::function<bool()> save;
};

std::vector<UserFileKind> UserFileKinds(cRankingSet& ranking) {
    // A stage's rank name keeps the dot its extension left ("Meadow." of "Meadow.stg4").
    static const char* const rankName = "Meadow.";
    return {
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
         [&ranking] { return LoadRanking(ranking, GAMETYPE_STORY, rankName) == 1; },
         [&ranking] { return SaveRanking(ranking, GAMETYPE_STORY, rankName) == 1; }},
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
    EXPECT_EQ(status.result, LoadResult::Folder);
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
    cRankingSet ranking;
    const std::vector<UserFileKind> kinds = UserFileKinds(ranking);
    const std::vector<std::pair<const char*, std::string>> damages = {
        {"truncated", Truncated()},
        {"newer version", Newer()},
        {"random bytes", FixtureBytes("damaged/Meadow-random.rkg")},
    };
    for (const UserFileKind& kind : kinds) {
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

TEST_F(UserFilesKeptTest, AnEarlierCopyKeptAsideIsNeverReplaced) {
    dir.WriteFile("user_data/challenge/Challenge.dat.damaged-1", "older");
    dir.WriteFile("user_data/challenge/Challenge.dat", Truncated());
    cUserData r;
    EXPECT_FALSE(LoadChallengeData(r));
    ASSERT_TRUE(SaveChallengeData(r));
    EXPECT_EQ(dir.ReadFile("user_data/challenge/Challenge.dat.damaged-1"), "older");
    EXPECT_EQ(dir.ReadFile("user_data/challenge/Challenge.dat.damaged-2"), Truncated());
    cUserData loaded;
    EXPECT_TRUE(LoadChallengeData(loaded));
}

// A folder at a user file's own name is no damaged file: the load tells it once as a folder in
// the way that stays, every save to the name fails saying so, and the folder with what it holds
// is never moved. Also when the file was damaged at the load and a folder took its name before
// the save. Replays are saved the same way (their dialog refuses a folder's name before that).
TEST_F(UserFilesKeptTest, AFolderAtAUserFilesNameIsToldInTheWayAndNeverMoved) {
    cRankingSet ranking;
    std::vector<UserFileKind> kinds = UserFileKinds(ranking);
    kinds.push_back({"replay", "user_data/rpl4/meadow.rpl4_842", [] { return false; },
                     [] {
                         cStageData stage;
                         return SaveReplayFile(cReplay(), "user_data\\rpl4\\meadow.rpl4_842", stage,
                                               stage, {});
                     }});
    struct Way {
        int32_t english;
        bool damagedFirst;  // a damaged file at the load, a folder in its place at the save
        std::string (*told)(const std::string& boxPath);  // at the load (UTF-8)
        std::string (*refused)(const std::string& boxPath);
    };
    const Way ways[] = {
        {1, false,
         [](const std::string& file) {
             return file + " cannot be read!\nA folder named " + file +
                    " is in the way.\nThe folder is left as it is; nothing can be saved under "
                    "this name until it is moved.";
         },
         [](const std::string& file) {
             return file + " could not be saved!\nA folder named " + file +
                    " is in the way.\nAny file saved before is left as it was.";
         }},
        {0, false,
         [](const std::string& file) {
             return file + " が読み込めません！\n" + file +
                    " という名前のフォルダーがあります。\nフォルダーはそのまま残します。移動"
                    "するまで、この名前では保存できません。";
         },
         [](const std::string& file) {
             return file + " を保存できませんでした！\n" + file +
                    " という名前のフォルダーがあるため、書き込めません。\n前に保存したファイル"
                    "は、そのまま残っています。";
         }},
        {1, true, nullptr,
         [](const std::string& file) {
             return file + " could not be saved!\nA folder named " + file +
                    " is in the way.\nAny file saved before is left as it was.";
         }},
    };
    const int32_t setting = SystemSettings.nEnglish;
    for (const Way& way : ways) {
        SystemSettings.nEnglish = way.english;
        for (const UserFileKind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + (way.english ? ", English" : ", Japanese") +
                         (way.damagedFirst ? ", damaged at the load" : ""));
            ForgetUnusableFiles();
            const std::string file = kind.file;
            std::filesystem::remove_all(dir / file);
            if (way.damagedFirst) {
                dir.WriteFile(file, Truncated());
                EXPECT_FALSE(kind.load());
                std::filesystem::remove(dir / file);
                TakeUserFileNotices();
            }
            dir.WriteFile(file + "/mine.txt", "kept");
            std::string boxPath = file;
            std::replace(boxPath.begin(), boxPath.end(), '/', '\\');
            if (way.told) {
                EXPECT_FALSE(kind.load());
                EXPECT_FALSE(kind.load()) << "a second load tells nothing new";
                const std::vector<std::string> told = TakeUserFileNotices();
                // A replay is loaded only when chosen in its dialog, which refuses a folder.
                if (std::string(kind.name) != "replay") {
                    ASSERT_EQ(told.size(), 1u) << Joined(told);
                    EXPECT_EQ(platform::Cp932ToUtf8(told[0]), way.told(boxPath));
                }
            }
            for (int attempt = 0; attempt < 2; ++attempt) {
                EXPECT_FALSE(kind.save());
                const std::vector<std::string> refused = TakeUserFileNotices();
                ASSERT_EQ(refused.size(), 1u) << Joined(refused);
                EXPECT_EQ(platform::Cp932ToUtf8(refused[0]), way.refused(boxPath));
            }
            EXPECT_EQ(dir.ReadFile(file + "/mine.txt"), "kept");
            EXPECT_FALSE(dir.Exists(file + ".damaged-1"));
            EXPECT_FALSE(dir.Exists(file + ".tmp"));
            // Once the folder is moved away, the next save goes ahead.
            std::filesystem::remove_all(dir / file);
            EXPECT_TRUE(kind.save());
            EXPECT_FALSE(dir.Exists(file + ".damaged-1"));
            TakeUserFileNotices();
        }
    }
    SystemSettings.nEnglish = setting;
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
