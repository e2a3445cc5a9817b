// The stage's end on a real play scene: the tally with its extra lives, the ranking values of
// the last stage of a series, the miss routing once the hero's defeat has played, and the
// scene that follows the end screen.
#include <gtest/gtest.h>

#include <limits>

#include "actors/hero.h"
#include "app/app_globals.h"
#include "app/scene_manager.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_sounds.h"
#include "data/system/system_tables.h"
#include "data/user/ranking_set.h"
#include "data/user/save_slots.h"
#include "data/user/user_data.h"
#include "engine/engine_host.h"
#include "gfx/dd.h"
#include "play/message_list.h"
#include "play/play_scene.h"
#include "play/tally.h"
#include "play_flow_fixture.h"

namespace {

TEST(PlayFlowTallyMath, TotalsSaturateAndTheScoreStaysAScore) {
    struct Case {
        int32_t total, stage, expected;
    };
    for (const Case c : {Case{100, 50, 150}, Case{999990, 50, 999999}, Case{0, -20, 0},
                         Case{999999, std::numeric_limits<int32_t>::max(), 999999}}) {
        cUserData d;
        d.nTotalScore = c.total;
        AddStageTally(d, StageTally{c.stage, std::nullopt, 0, 0, 0});
        EXPECT_EQ(d.nTotalScore, c.expected) << c.total << " + " << c.stage;
    }
    cUserData d;
    d.nTotalTimeLeft = 7;
    d.nTotalClearTime = std::numeric_limits<int32_t>::max() - 5;
    d.nTotalHPLeft = std::numeric_limits<int32_t>::min() + 1;
    AddStageTally(d, StageTally{0, std::nullopt, 100, -10, 4});
    EXPECT_EQ(d.nTotalTimeLeft, 7) << "no time limit adds no time";
    EXPECT_EQ(d.nTotalClearTime, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(d.nTotalHPLeft, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(d.nTotalSPLeft, 4);
    AddStageTally(d, StageTally{0, 30, 0, 0, 0});
    EXPECT_EQ(d.nTotalTimeLeft, 37);
}

TEST(PlayFlowTallyMath, ExtraLivesByStepsCrossedAndCappedAt99) {
    struct Case {
        int32_t before, after, step, lives;
    };
    for (const Case c : {Case{90, 110, 100, 1}, Case{90, 310, 100, 3}, Case{100, 199, 100, 0},
                         Case{0, 500, 0, 0}, Case{0, 500, -100, 0}, Case{199, 200, 100, 1}}) {
        EXPECT_EQ(ExtraLivesEarned(c.before, c.after, c.step), c.lives)
            << c.before << " -> " << c.after << " by " << c.step;
    }
    EXPECT_EQ(LivesAfterExtraLife(3), 4);
    EXPECT_EQ(LivesAfterExtraLife(98), 99);
    EXPECT_EQ(LivesAfterExtraLife(99), 99);
    EXPECT_EQ(LivesAfterExtraLife(150), 150) << "a bigger count is not cut down";
}

using PlayFlowTally = PlayFlowTest;

TEST_F(PlayFlowTally, EachExtraLifePlaysItsSoundAndShowsItsNoticeFor30Frames) {
    struct Case {
        int32_t lives, total, stageScore, expectedLives, notices;
    };
    const Case cases[] = {
        {3, 90, 20, 4, 1},             // one step crossed
        {3, 90, 220, 6, 3},            // a score crossing several steps gives one life each
        {98, 90, 220, 99, 3},          // capped at 99, yet every life is announced
        {999999, 90, 220, 999999, 0},  // unlimited lives count none
        {3, 100, 50, 3, 0},            // no step crossed
    };
    SystemData.bExtraLife = 1;
    SystemData.nExtraLifeScore = 100;
    for (const Case& c : cases) {
        cPlayScene& scene = Scene();
        UserData.nLives = c.lives;
        UserData.nTotalScore = c.total;
        UserData.nStageScore = c.stageScore;
        StartScript("2000 -\n");
        scene.TallyStage();
        EXPECT_EQ(ModalFrames(StopScript()), 30 * c.notices) << c.lives << " " << c.stageScore;
        EXPECT_EQ(UserData.nLives, c.expectedLives);
        EXPECT_EQ(UserData.nTotalScore, c.total + c.stageScore);
        EXPECT_EQ(TakeSounds(), std::vector<int>(static_cast<size_t>(c.notices), SE_EXTRA_LIFE));
        EXPECT_TRUE(scene.Messages().list.empty()) << "every notice is gone after its wait";
    }
}

TEST_F(PlayFlowTally, ExtraLivesOffGivesNone) {
    SystemData.bExtraLife = 0;
    SystemData.nExtraLifeScore = 100;
    UserData.nLives = 3;
    UserData.nStageScore = 500;
    Scene().TallyStage();
    EXPECT_EQ(UserData.nLives, 3);
    EXPECT_TRUE(TakeSounds().empty());
}

class PlayFlowEnd : public PlayFlowTest {
protected:
    void SetUp() override {
        PlayFlowTest::SetUp();
        SystemData.RankRules.assign(4, cRankRule{});
        for (cRankRule& rule : SystemData.RankRules) rule.Genres.assign(5, 1);
        LoadedStage().genres.assign(5, 1);
        StagePlayCopy().genres.assign(5, 1);
        for (const char* f : {"Meadow-2.stg4_000"})
            folder_.WriteFile(std::string("data/stg4/") + f, "x");
        UserData.bMultiPart = 1;
        UserData.strStageName = "data\\stg4\\Meadow.";
        SceneManager.m_nGameType = GAMETYPE_FREE;
        bDirectStage = 0;
    }
    void ClearWithNext(int32_t number) {
        EngineStageClear clear;
        clear.bNext = 1;
        clear.nNextStage = number;
        GetEngineHost().SetStageClear(clear);
    }
};

TEST_F(PlayFlowEnd, RankingValuesOnlyAtTheLastStageOfASeries) {
    cPlayScene& scene = Scene();
    UserData.nStageScore = 300;
    UserData.nTotalScore = 0;
    // Stage 1 of 2: the next stage exists, nothing is ranked yet.
    ClearWithNext(2);
    scene.EndStage();
    const PlayRanking& r = scene.Ranking();
    for (int32_t p : r.positions) EXPECT_EQ(p, -1);
    EXPECT_EQ(r.bNewRecord, 0);
    EXPECT_EQ(TakeSounds().front(), 14);

    // Stage 2 of 2: no stage 3, the run's totals are ranked.
    UserData.nStageScore = 200;
    ClearWithNext(3);
    scene.EndStage();
    EXPECT_EQ(r.values[0], 500);
    EXPECT_EQ(r.positions[0], 0) << "an empty table takes any result first";
    EXPECT_EQ(r.bNewRecord, 1);

    // A genre the game type does not rank gets no position.
    SystemData.RankRules[GAMETYPE_FREE].Genres[0] = 0;
    scene.EndStage();
    EXPECT_EQ(r.positions[0], -1);
    EXPECT_EQ(r.positions[1], 0);
}

TEST_F(PlayFlowEnd, ChallengeClearWritesTheChallengeFile) {
    cPlayScene& scene = Scene();
    SceneManager.m_nTitleChoice = TITLE_CHALLENGE;
    SceneManager.m_nGameType = GAMETYPE_CHALLENGE;
    SystemData.nChallengeCount = 5;
    UserData.bMultiPart = 0;
    UserData.nStageIndex = 2;
    UserData.nChallengeOpen = 2;
    UserData.ChallengeResults.assign(5, cPairData{});
    UserData.ChallengeResults[1].nBest = 40;
    UserData.nResultTotal = 100;
    UserData.nTotalScore = 70;
    EXPECT_EQ(scene.FinishStage(), 3);
    cUserData saved;
    ASSERT_TRUE(saved.LoadFromFile("user_data\\challenge\\Challenge.dat"));
    ASSERT_GE(saved.ChallengeResults.size(), 2u);
    EXPECT_EQ(saved.ChallengeResults[1].bCleared, 1);
    EXPECT_EQ(saved.ChallengeResults[1].nBest, 70);
    EXPECT_EQ(saved.nResultTotal, 130) << "the gain over the best";
    EXPECT_EQ(saved.nChallengeOpen, 3);

    // The last challenge stage opens no stage past the count.
    UserData.nStageIndex = 5;
    UserData.nChallengeOpen = 5;
    EXPECT_EQ(scene.FinishStage(), 3);
    EXPECT_EQ(UserData.nChallengeOpen, 5);
}

TEST_F(PlayFlowEnd, FreePlayOfASingleStagePlaysItAgain) {
    cPlayScene& scene = Scene();
    SceneManager.m_nTitleChoice = TITLE_FREE;
    UserData.bMultiPart = 0;
    UserData.bNextPos = 1;
    EXPECT_EQ(scene.FinishStage(), 4);
    EXPECT_EQ(UserData.bNextPos, 0);
    // A series without a next stage file goes back to the title with its counter kept.
    UserData.bMultiPart = 1;
    UserData.nStageNumber = 2;
    ClearWithNext(3);
    EXPECT_EQ(scene.FinishStage(), 0);
    EXPECT_EQ(UserData.nStageNumber, 2);
}

TEST_F(PlayFlowEnd, StoryClearRecordsTheFlagAndFollowsTheEntrysAction) {
    cPlayScene& scene = Scene();
    SceneManager.m_nTitleChoice = TITLE_NEWGAME;
    SceneManager.m_nGameType = GAMETYPE_STORY;
    UserData.bMultiPart = 0;
    UserData.nStageIndex = 7;
    UserData.nStageNumber = 1;
    UserData.ClearFlags.assign(CLEAR_FLAG_COUNT, 0);
    EXPECT_EQ(scene.FinishStage(), 1);
    EXPECT_EQ(UserData.ClearFlags[7], 1);
}

using PlayFlowMiss = PlayFlowTest;

TEST_F(PlayFlowMiss, AfterTheDefeatALifeRetriesContinuesOrEndsTheGame) {
    struct Case {
        int32_t gameType, lives, continueInStory, direct;
        int state;
        int32_t livesAfter;
    };
    const Case cases[] = {
        {2, 999999, 0, 0, PLAY_START, 999999},  // unlimited lives never end the game
        {2, 2, 0, 0, PLAY_START, 1},           {2, 0, 0, 0, PLAY_GAME_OVER, 0},
        {0, 2, 1, 0, PLAY_CONTINUE, 1},   // story with the continue menu
        {0, 2, 0, 0, PLAY_START, 1},      // story without it
        {0, 0, 1, 0, PLAY_GAME_OVER, 0},  // no life left: game over wins
        {2, 2, 1, 0, PLAY_START, 1},      // the continue menu is the story's only
        {2, 0, 0, 1, PLAY_START, 0},      // a start stage takes no life
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameType << " " << c.lives << " " << c.continueInStory
                                        << " " << c.direct);
        cPlayScene& scene = Scene();
        scene.SetStage(1, 0);
        scene.m_nState = PLAY_PLAY;
        SceneManager.m_nGameType = c.gameType;
        SystemData.bStoryContinue = c.continueInStory;
        bDirectStage = c.direct;
        UserData.nLives = c.lives;
        scene.Miss(nullptr);
        // The hero has no death effect: its defeat ends with the next drawn frame.
        for (int i = 0; i < 200 && scene.m_nState == PLAY_PLAY; ++i) scene.Draw(1, 0, 1, 1);
        EXPECT_EQ(scene.m_nState, c.state);
        EXPECT_EQ(UserData.nLives, c.livesAfter);
    }
    bDirectStage = 0;
}

}  // namespace
