// Saving a replay buffer and loading a replay for playback, on a small stage in a game folder
// of its own: the file brings back exactly the attempt that was saved, a file that does not
// load changes nothing, and a project whose stage changed since is named in the report log.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "actors/hero.h"
#include "app/requests.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "base/report_log.h"
#include "data/record/data_version.h"
#include "data/stage/replay.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "play/play_scene.h"
#include "play/replay_playback.h"
#include "support/temp_dir.h"

namespace {

using quorvex::test::TempDir;

cStageData SmallStage(int width) {
    cStageData s;
    s.nWidth = width;
    s.nHeight = 15;
    cEdChara hero;
    hero.nOperator = 0;
    hero.nGraphic = 1;
    hero.nCellX = 2;
    hero.nCellY = 5;
    s.charas = {hero};
    return s;
}

class ReplayPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        dir.MakeDir("data/stg4");
        dir.MakeDir("user_data/rpl4");
        ASSERT_TRUE(OpenReport(dir / "Report_Game.txt"));
        ASSERT_TRUE(SmallStage(20).SaveToFile("data/stg4/A.stg4_000"));
        ASSERT_TRUE(ReadStageFile("data/stg4/A.stg4_000", LoadedStage()).Ok());
        LoadedStage().FillPlayCopy(StagePlayCopy());
        UserData.Reset();
        UserData.SetNextStageName("data\\stg4\\A.stg4_000", 0, 0, 0);
        for (int b = 0; b < 2; ++b) {
            ReplayBuffer(b).Reset();
            UserDataSnapshot[b] = UserData;
        }
        // The attempt in play and the one before it, each with its progress at its start.
        ReplayBuffer(0).nSeed = 1234;
        for (int16_t d : {0, 0, 4, 4, 4, 6}) ReplayBuffer(0).AddInput(d, d == 4 ? 1 : 0);
        UserDataSnapshot[0].nLives = 7;
        UserDataSnapshot[0].Variables.assign(4, 0);
        UserDataSnapshot[0].Variables[2] = 99;
        ReplayBuffer(1).nSeed = 55;
        ReplayBuffer(1).AddInput(8, 2);
        UserDataSnapshot[1].nLives = 3;
    }
    void TearDown() override {
        SceneManager.m_nTitleChoice = TITLE_NEWGAME;
        SetAppRequestHandler(nullptr);
        for (int b = 0; b < 2; ++b) ReplayBuffer(b).Reset();
    }
    // The window thread's requests a set-up makes (its music) are answered at once.
    static void AnswerAppRequests() { ServeAppRequestsOnThisThread(); }
    std::string Report() const { return dir.ReadFile("Report_Game.txt"); }

    TempDir dir;
};

std::vector<std::pair<int16_t, int16_t>> PlayedBack(cReplay& log) {
    std::vector<std::pair<int16_t, int16_t>> frames;
    int16_t d = 0, b = 0;
    while (log.GetInput(d, b) == 0) frames.emplace_back(d, b);
    return frames;
}

TEST_F(ReplayPlayback, EachBufferComesBackWithItsOwnProgressAndSeed) {
    ASSERT_TRUE(SaveReplayBuffer(0, "user_data/rpl4/a.rpl4_842"));
    ASSERT_TRUE(SaveReplayBuffer(1, "user_data/rpl4/b.rpl4_842"));
    const auto framesA = PlayedBack(ReplayBuffer(0));

    struct Case {
        const char* file;
        int32_t seed;
        int32_t lives;
        std::vector<std::pair<int16_t, int16_t>> frames;
    };
    const Case cases[] = {{"user_data/rpl4/a.rpl4_842", 1234, 7, framesA},
                          {"user_data/rpl4/b.rpl4_842", 55, 3, {{8, 2}}}};
    for (const Case& c : cases) {
        ReplayBuffer(0).Reset();
        UserData.nLives = 0;
        LoadedStage() = cStageData();
        ASSERT_TRUE(StartReplayFile(c.file)) << c.file;
        EXPECT_EQ(ReplayBuffer(0).nSeed, c.seed) << c.file;
        EXPECT_EQ(PlayedBack(ReplayBuffer(0)), c.frames) << c.file;
        EXPECT_EQ(UserData.nLives, c.lives) << c.file;
        EXPECT_EQ(LoadedStage().nWidth, 20) << c.file;
        EXPECT_TRUE(LoadedStage().HasHero()) << c.file;
        EXPECT_EQ(StagePlayCopy().nWidth, 20) << c.file;
        EXPECT_EQ(LoadedReplayVersion(), DATA_VERSION);
    }
    EXPECT_EQ(UserData.nLives, 3);
    ASSERT_TRUE(StartReplayFile("user_data/rpl4/a.rpl4_842"));
    ASSERT_GE(UserData.Variables.size(), 3u);
    EXPECT_EQ(UserData.Variables[2], 99);
    // The project's stage is the recorded one: nothing to warn about.
    EXPECT_EQ(Report().find("differs"), std::string::npos) << Report();
}

// A replay plays its log to the end and starts the stage again from the file. Every set-up in
// playback zeroes the five ranking totals, so a tally within a lap counts that lap alone. What
// a lap leaves in the progress record beyond what the restart restores goes: here the start
// position a stage-clear command carries, which would put the next lap's hero elsewhere.
TEST_F(ReplayPlayback, EachLapStartsFromTheRecordedProgress) {
    AnswerAppRequests();
    SystemData = cSystemData();  // no extra lives in the tally
    cUserData& recorded = UserDataSnapshot[0];
    recorded.nTotalScore = 1000;
    recorded.nTotalTimeLeft = 30;
    recorded.nTotalClearTime = 500;
    recorded.nTotalHPLeft = 4;
    recorded.nTotalSPLeft = 2;
    ASSERT_TRUE(SaveReplayBuffer(0, "user_data/rpl4/a.rpl4_842"));
    ASSERT_TRUE(StartReplayFile("user_data/rpl4/a.rpl4_842"));
    SceneManager.m_nTitleChoice = TITLE_REPLAY;
    {
        cPlayScene scene;
        ASSERT_TRUE(scene.SetStage(0, 1));
        // The recorded totals are gone at once: playback ranks nothing it did not play.
        EXPECT_EQ(UserData.nTotalScore, 0);
        EXPECT_EQ(UserData.nTotalHPLeft, 0);
        ASSERT_NE(scene.HeroObject(), nullptr);
        const double startX = scene.HeroObject()->mv.dX;
        scene.m_nState = PLAY_PLAY;
        for (int frame = 0; frame < 3; ++frame) scene.StatePlay();
        // The hero has its 10 hit points (a placement's default): the tally adds them to 0.
        scene.TallyStage();
        ASSERT_EQ(UserData.nTotalHPLeft, 10);
        UserData.nTotalSPLeft = 77;
        UserData.nLives = 1;
        // A start position as a stage-clear command leaves it: column 7 of row 5, five cells
        // (160 dots) right of the placement's column 2.
        UserData.bNextPos = 1;
        UserData.nNextX = 7;
        UserData.nNextY = 5;
        // The log holds six frames: the seventh finds it exhausted and starts a new lap.
        int frames = 3;
        while (scene.m_nState == PLAY_PLAY && frames < 20) {
            scene.StatePlay();
            ++frames;
        }
        EXPECT_EQ(frames, 7);
        EXPECT_EQ(scene.m_nState, PLAY_START);
        EXPECT_EQ(scene.Control().nSeed, 1234u);
        // The recorded progress carries no start position: the hero is back on its placement.
        EXPECT_EQ(UserData.bNextPos, 0);
        ASSERT_NE(scene.HeroObject(), nullptr);
        EXPECT_EQ(scene.HeroObject()->mv.dX, startX);
    }
    EXPECT_EQ(UserData.nTotalScore, 0);
    EXPECT_EQ(UserData.nTotalTimeLeft, 0);
    EXPECT_EQ(UserData.nTotalClearTime, 0);
    EXPECT_EQ(UserData.nTotalHPLeft, 0);
    EXPECT_EQ(UserData.nTotalSPLeft, 0);
    EXPECT_EQ(UserData.nLives, 7);
    EXPECT_EQ(PlayedBack(ReplayBuffer(0)).size(), 6u) << "the whole log again";
}

// A replay file that no longer loads when a new lap starts: the program is asked to close and
// the set-up goes on with what plays (the stage 20 cells wide, its seed 1234, its whole log).
TEST_F(ReplayPlayback, ALapWhoseFileNoLongerLoadsAsksToCloseAndGoesOn) {
    AnswerAppRequests();
    ASSERT_TRUE(SaveReplayBuffer(0, "user_data/rpl4/a.rpl4_842"));
    ASSERT_TRUE(StartReplayFile("user_data/rpl4/a.rpl4_842"));
    SceneManager.m_nTitleChoice = TITLE_REPLAY;
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    ASSERT_FALSE(IsAppCloseRequested());
    dir.WriteFile("user_data/rpl4/a.rpl4_842", "not a replay");
    EXPECT_TRUE(scene.SetStage(1, 1));
    CloseReason reason{};
    EXPECT_TRUE(TakeAppCloseRequest(&reason));
    EXPECT_EQ(reason, CloseReason::InternalError);
    EXPECT_EQ(LoadedStage().nWidth, 20);
    EXPECT_NE(scene.HeroObject(), nullptr);
    EXPECT_EQ(scene.Control().nSeed, 1234u);
    EXPECT_EQ(PlayedBack(ReplayBuffer(0)).size(), 6u);
    EXPECT_NE(Report().find("a.rpl4_842 : it does not load"), std::string::npos) << Report();
}

TEST_F(ReplayPlayback, AFileThatDoesNotLoadChangesNothing) {
    ASSERT_TRUE(SaveReplayBuffer(0, "user_data/rpl4/a.rpl4_842"));
    std::string bytes = dir.ReadFile("user_data/rpl4/a.rpl4_842");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty", ""},
                 {"text", "not a replay"},
                 {"cut short", bytes.substr(0, bytes.size() / 2)},
                 {"newer version", std::string("\xff\xff\x00\x00", 4) + bytes.substr(4)}};
    for (const auto& c : cases) {
        dir.WriteFile("bad.rpl4_842", c.bytes);
        UserData.nLives = 42;
        ReplayBuffer(0).Reset();
        ReplayBuffer(0).AddInput(9, 9);
        EXPECT_FALSE(StartReplayFile("bad.rpl4_842")) << c.name;
        EXPECT_EQ(UserData.nLives, 42) << c.name;
        EXPECT_EQ(ReplayBuffer(0).dirValues, std::vector<int16_t>{9}) << c.name;
        EXPECT_EQ(LoadedStage().nWidth, 20) << c.name;
    }
    EXPECT_NE(Report().find("bad.rpl4_842 : it does not load"), std::string::npos) << Report();
}

TEST_F(ReplayPlayback, AProjectWhoseStageChangedIsNamedInTheReport) {
    ASSERT_TRUE(SaveReplayBuffer(0, "r.rpl4_842"));
    ASSERT_TRUE(SmallStage(24).SaveToFile("data/stg4/A.stg4_001"));
    ASSERT_TRUE(StartReplayFile("r.rpl4_842"));
    // The replay plays its own stage all the same.
    EXPECT_EQ(LoadedStage().nWidth, 20);
    EXPECT_NE(Report().find("r.rpl4_842 : the project's stage"), std::string::npos) << Report();
    EXPECT_NE(Report().find("only with the project data it was recorded with"), std::string::npos);

    std::remove("data/stg4/A.stg4_000");
    std::remove("data/stg4/A.stg4_001");
    ASSERT_TRUE(StartReplayFile("r.rpl4_842"));
    EXPECT_NE(Report().find("is not in this project"), std::string::npos) << Report();
}

TEST_F(ReplayPlayback, ASaveThatCannotBeWrittenIsRefusedWithAReportLine) {
    EXPECT_FALSE(SaveReplayBuffer(0, "no/such/folder/x.rpl4_842"));
    EXPECT_NE(Report().find("x.rpl4_842 : it cannot be written"), std::string::npos) << Report();
}

TEST_F(ReplayPlayback, TheOfferedNameFollowsTheStageAndItsStoryNumber) {
    const std::string plain = ReplayFileName();
    EXPECT_NE(plain.find("rpl4"), std::string::npos) << plain;
    EXPECT_NE(plain.find("A__"), std::string::npos) << plain;
    EXPECT_EQ(plain.substr(plain.size() - 9), ".rpl4_842") << plain;

    UserData.SetNextStageName("data\\stg4\\A.stg4_000", 1, 5, 2);
    const std::string story = ReplayFileName();
    EXPECT_NE(story.find("A_c005_2__"), std::string::npos) << story;

    UserData.strStageName.clear();
    EXPECT_EQ(ReplayFileName(), "");
}

}  // namespace
