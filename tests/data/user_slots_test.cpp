// Save slots and the challenge save on disk: names, every slot saved and loaded, the lives
// rule, the slot list, failed loads that leave the progress alone, and saves that fail or are
// killed half-way without losing the previous save.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>

#include "base/path_table.h"
#include "data/system/system_data.h"
#include "data/user/save_slots.h"
#include "data/worldmap/world_map.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

using quorvex::test::TempDir;

namespace {

class SaveSlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemData = cSystemData();
        WorldMap = cWorldMap();
        dir.MakeDir("user_data/story");
        dir.MakeDir("user_data/challenge");
    }
    void TearDown() override {
        SystemData = cSystemData();
        WorldMap = cWorldMap();
    }
    // The record as file bytes, for comparing records whole.
    static std::vector<uint8_t> Image(cUserData r) { return r.ToFileBytes(); }

    TempDir dir;
};

cUserData WithScore(int32_t score) {
    cUserData r;
    r.nTotalScore = score;
    r.Variables[1000] = score;
    r.strEntryName = "abc";
    return r;
}

}  // namespace

TEST_F(SaveSlotTest, SlotFileNames) {
    EXPECT_EQ(MakeSlotFileName(0), "user_data\\story\\Story01.dat");
    EXPECT_EQ(MakeSlotFileName(9), "user_data\\story\\Story10.dat");
    EXPECT_EQ(MakeSlotFileName(98), "user_data\\story\\Story99.dat");
}

TEST_F(SaveSlotTest, EverySlotSavesAndLoadsBack) {
    std::vector<cSlotInfo> slots(SLOT_COUNT);
    for (int n = 0; n < SLOT_COUNT; ++n) {
        cUserData r = WithScore(1000 + n);
        r.nSlot = n;
        ASSERT_TRUE(SaveStorySlot(n, r, slots)) << n;
        EXPECT_EQ(slots[static_cast<size_t>(n)].bUsed, 1);
        EXPECT_EQ(slots[static_cast<size_t>(n)].Time, r.Time);
        EXPECT_GE(r.Time[TIME_YEAR], 2000);
    }
    EXPECT_TRUE(dir.Exists("user_data/story/Story99.dat"));
    EXPECT_FALSE(dir.Exists("user_data/story/Story99.dat.tmp"));
    for (int n = 0; n < SLOT_COUNT; ++n) {
        cUserData r;
        ASSERT_TRUE(LoadStorySlot(n, r)) << n;
        EXPECT_EQ(r.nTotalScore, 1000 + n);
        EXPECT_EQ(r.Variables[1000], 1000 + n);
        EXPECT_EQ(r.nSlot, n);
    }
    cUserData r;
    EXPECT_FALSE(SaveStorySlot(-1, r, slots));
    EXPECT_FALSE(SaveStorySlot(SLOT_COUNT, r, slots));
    EXPECT_FALSE(LoadStorySlot(SLOT_COUNT, r));
}

TEST_F(SaveSlotTest, LivesRuleByGameType) {
    const struct {
        int32_t unlimited, lives, start;
        int32_t wantLives, wantStart;
    } cases[] = {
        {1, 3, 3, UNLIMITED_LIVES, UNLIMITED_LIVES},
        {0, UNLIMITED_LIVES, 4, 5, 4},
        {0, 3, 4, 3, 4},
    };
    for (const auto& c : cases) {
        SystemData.UnlimitedByType = {c.unlimited, c.unlimited, 0, 0};
        SystemData.LivesByType = {5, 7, 5, 99};
        cUserData r;
        r.nLives = c.lives;
        r.nStartLives = c.start;
        ASSERT_TRUE(SaveStorySlot(2, r, SlotList));
        ASSERT_TRUE(r.SaveToFile(PathTable[PATH_CHALLENGE_SAVE]));
        cUserData story, challenge;
        ASSERT_TRUE(LoadStorySlot(2, story));
        EXPECT_EQ(story.nLives, c.wantLives);
        EXPECT_EQ(story.nStartLives, c.wantStart);
        ASSERT_TRUE(LoadChallengeData(challenge));
        EXPECT_EQ(challenge.nLives, c.wantLives == 5 ? 7 : c.wantLives);
    }
}

TEST_F(SaveSlotTest, ChallengeSaveRoundTrip) {
    cUserData r = WithScore(77);
    r.Normalize(ProjectUserDataLimits());  // one result per challenge stage
    ASSERT_EQ(r.ChallengeResults.size(), 40u);
    r.ChallengeResults[3].bCleared = 1;
    r.ChallengeResults[3].nBest = 500;
    r.nChallengeOpen = 4;
    ASSERT_TRUE(SaveChallengeData(r));
    EXPECT_TRUE(dir.Exists("user_data/challenge/Challenge.dat"));
    cUserData loaded;
    ASSERT_TRUE(LoadChallengeData(loaded));
    EXPECT_EQ(loaded.ChallengeResults[3].nBest, 500);
    EXPECT_EQ(loaded.nChallengeOpen, 4);
    std::filesystem::remove(dir / "user_data/challenge/Challenge.dat");
    cUserData keep = WithScore(5);
    EXPECT_FALSE(LoadChallengeData(keep));
    EXPECT_EQ(keep.nTotalScore, 5);
}

TEST_F(SaveSlotTest, FailedLoadLeavesTheProgressAlone) {
    cUserData saved = WithScore(10);
    ASSERT_TRUE(SaveStorySlot(0, saved, SlotList));
    const std::string full = dir.ReadFile("user_data/story/Story01.dat");
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {
        {"truncated", full.substr(0, full.size() - 7)},
        {"newer", std::string("\x4b\x03\x00\x00", 4) + full.substr(4)},
        {"empty", ""},
        {"garbage", std::string(300, '\xff')},
    };
    for (const auto& f : files) {
        dir.WriteFile("user_data/story/Story01.dat", f.bytes);
        cUserData live = WithScore(999);
        live.SetNextStageName("x-1.stg4", 1, 2, 3);
        live.bNextPos = 1;
        const std::vector<uint8_t> before = Image(live);
        EXPECT_FALSE(LoadStorySlot(0, live)) << f.what;
        EXPECT_EQ(Image(live), before) << f.what;
    }
    // A good slot replaces everything, including what an older file does not store.
    cUserData old = WithScore(20);
    WriteContext v700;
    v700.version = 700;
    v700.bRepair = false;
    const std::vector<uint8_t> oldBytes = old.ToFileBytes(v700);
    dir.WriteFile("user_data/story/Story01.dat", std::string(oldBytes.begin(), oldBytes.end()));
    cUserData live = WithScore(999);
    live.SetNextStageName("x.stg4", 1, 2, 3);
    live.bNextPos = 1;
    live.nNextX = 40;
    ASSERT_TRUE(LoadStorySlot(0, live));
    EXPECT_EQ(live.nTotalScore, 20);
    EXPECT_EQ(live.nSuffixOn, 0);
    EXPECT_EQ(live.bNextPos, 0);
    EXPECT_EQ(live.nNextX, 0);
    EXPECT_EQ(live.strRankName, "");
}

TEST_F(SaveSlotTest, SlotListTellsMissingFromUnreadable) {
    cUserData r = WithScore(1);
    std::vector<cSlotInfo> slots(SLOT_COUNT);
    ASSERT_TRUE(SaveStorySlot(0, r, slots));
    const std::string good = dir.ReadFile("user_data/story/Story01.dat");
    dir.WriteFile("user_data/story/Story03.dat", good.substr(0, 100));
    dir.WriteFile("user_data/story/Story04.dat",
                  std::string("\x4b\x03\x00\x00", 4) + good.substr(4));
    dir.WriteFile("user_data/story/Story05.dat.tmp", good);  // a save that never finished
    std::vector<cSlotInfo> list(SLOT_COUNT);
    list[1].bUsed = 1;  // rebuilt from the files, not kept
    LoadSlotList(list);
    const int32_t used[] = {1, 0, 1, 1, 0, 0};
    const int32_t unreadable[] = {0, 0, 1, 1, 0, 0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(list[i].bUsed, used[i]) << i;
        EXPECT_EQ(list[i].bUnreadable, unreadable[i]) << i;
    }
    EXPECT_EQ(list[0].Time, r.Time);
    EXPECT_EQ(list[98].bUsed, 0);
}

TEST_F(SaveSlotTest, FailedWriteKeepsThePreviousSaveAndTheSlotUnused) {
    cUserData first = WithScore(111);
    std::vector<cSlotInfo> slots(SLOT_COUNT);
    ASSERT_TRUE(SaveStorySlot(1, first, slots));
    const std::string before = dir.ReadFile("user_data/story/Story02.dat");

    // A full disk: the temporary file takes no more than 16 bytes.
    std::vector<cSlotInfo> fresh(SLOT_COUNT);
    cUserData second = WithScore(222);
    const SaveTime time = second.Time;
    {
        quorvex::test::FileSizeLimit full(16);
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(SaveStorySlot(1, second, fresh));
    }
    EXPECT_EQ(fresh[1].bUsed, 0);
    EXPECT_EQ(second.Time, time);
    EXPECT_EQ(dir.ReadFile("user_data/story/Story02.dat"), before);
    EXPECT_FALSE(dir.Exists("user_data/story/Story02.dat.tmp"));

    // The temporary cannot be made at all.
    dir.MakeDir("user_data/story/Story02.dat.tmp");
    EXPECT_FALSE(SaveStorySlot(1, second, fresh));
    EXPECT_EQ(fresh[1].bUsed, 0);
    std::filesystem::remove(dir / "user_data/story/Story02.dat.tmp");

    // A read-only folder (only meaningful without root's rights).
    if (geteuid() != 0) {
        chmod((dir / "user_data/story").c_str(), 0555);
        EXPECT_FALSE(SaveStorySlot(1, second, fresh));
        EXPECT_EQ(fresh[1].bUsed, 0);
        chmod((dir / "user_data/story").c_str(), 0755);
    }
    // Options and the challenge save go the same way.
    EXPECT_FALSE(second.SaveToFile("no_such_folder\\Challenge.dat"));

    EXPECT_EQ(dir.ReadFile("user_data/story/Story02.dat"), before);
    cUserData loaded;
    ASSERT_TRUE(LoadStorySlot(1, loaded));
    EXPECT_EQ(loaded.nTotalScore, 111);
}

TEST_F(SaveSlotTest, SaveKilledHalfWayLeavesALoadableSlot) {
    // A large record, most of it plain values, so that writing it takes a while.
    cUserData big = WithScore(1);
    big.Variables.resize(2'000'000, 1);
    big.ClearFlags.resize(1'000'000, 1);
    ASSERT_TRUE(SaveStorySlot(0, big, SlotList));
    const std::filesystem::path temp = dir / "user_data/story/Story01.dat.tmp";
    const uintmax_t full = std::filesystem::file_size(dir / "user_data/story/Story01.dat");
    int cutShort = 0;
    for (int round = 0; round < 4; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int32_t i = 2;; ++i) {
                big.nTotalScore = i;
                big.Variables[1000] = i;
                SaveStorySlot(0, big, SlotList);
            }
        }
        // Kill it once its temporary file holds some bytes of a save (a later round lets
        // some saves finish first).
        std::error_code error;
        for (int wait = 0; wait < 20000; ++wait) {
            const uintmax_t size = std::filesystem::file_size(temp, error);
            if (!error && size > 0 && size < full && wait >= 100 * round) break;
            usleep(500);
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const uintmax_t left = std::filesystem::file_size(temp, error);
        if (!error && left < full) ++cutShort;

        cUserData loaded;
        ASSERT_TRUE(LoadStorySlot(0, loaded)) << "round " << round;
        EXPECT_EQ(loaded.Variables.size(), 2'000'000u);
        EXPECT_EQ(loaded.Variables[1000], loaded.nTotalScore);
        std::filesystem::remove(temp, error);
    }
    // The kills did land inside writes (the left-over temporary files were partial).
    EXPECT_GT(cutShort, 0);
}
