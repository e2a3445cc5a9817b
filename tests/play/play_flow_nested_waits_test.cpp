// Waits opened from deep inside a play frame, through the real frame and the engine's
// commands: an item's message command waits for decide while the hero's item pickup is half
// way through the items, and the extra-life notices wait while the sweep of defeated
// characters is half way through the characters. The frame goes on afterwards with every
// list intact (the sanitizer builds run these too). And the messages of item lists that do not
// wait, chained as each list runs.
#include <algorithm>
#include <string>
#include <vector>

#include "actors/chara.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "data/behaviour/command_kinds.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_sounds.h"
#include "data/user/user_data.h"
#include "engine/engine_flow_runner.h"
#include "platform/text_encoding.h"
#include "play/message_list.h"
#include "play/play_scene.h"
#include "play_flow_fixture.h"
#include "support/scoped_override.h"

namespace {

cEdCommand ItemCommand(int kind, std::vector<int32_t> params, std::string text = {}) {
    cEdCommand c;
    c.nCmdSet = CMDSET_ITEM;
    c.nKind = static_cast<uint8_t>(kind);
    c.params.assign(static_cast<size_t>(std::max(0, CmdParamCount(CMDSET_ITEM, kind))), 0);
    std::copy_n(params.begin(), std::min(params.size(), c.params.size()), c.params.begin());
    c.strText = std::move(text);
    return c;
}

// Score + `points` (the status command on the stage score).
cEdCommand AddScore(int32_t points) {
    return ItemCommand(ICMD_STATUS_OP, {0, 0, 0, 5, 3, 1, 0, points});
}

cEdItem ItemAt(int column, int row, std::vector<cEdCommand> commands) {
    cEdItem i;
    i.nCellX = static_cast<int16_t>(column);
    i.nCellY = static_cast<int16_t>(row);
    i.nGraphic = 1;
    i.bPickupShow = 0;  // no score pop-up windows beside the message
    i.commands = std::move(commands);
    return i;
}

class PlayFlowNestedWaits : public PlayFlowTest {
protected:
    // The stage as changed by the test, set up and in play.
    cPlayScene& Start() {
        cStageData& s = LoadedStage();
        SetSpeedLevel(s, s.nHitLevel);
        s.FillPlayCopy(StagePlayCopy());
        cPlayScene& scene = Scene();
        EXPECT_TRUE(scene.SetStage(0, 1));
        scene.m_nState = PLAY_PLAY;
        TakeSounds();
        return scene;
    }
    static int Count(const std::vector<int>& sounds, int id) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), id));
    }

private:
    // The engine runs the flows (without it a character's flows never start).
    quorvex::test::ScopedOverride m_engineFlows{SetFlowRunner, &EngineFlows()};
};

TEST_F(PlayFlowNestedWaits, AnItemsMessageWaitsForDecideInsideThePickupAndThePickupGoesOn) {
    // Three items on the hero's cell: a score, a message that waits for decide (centred,
    // framed) and another score after it.
    LoadedStage().items = {
        ItemAt(2, 5, {AddScore(10)}),
        ItemAt(2, 5,
               {ItemCommand(ICMD_MESSAGE, {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1},
                            SJ("はじめ"))}),
        ItemAt(2, 5, {AddScore(100)}),
    };
    cPlayScene& scene = Start();
    ASSERT_EQ(scene.Items().LiveCount(), 3u);
    UserData.nStageScore = 0;
    StartScript("15 -\n1 Z\n5 -\n");
    scene.StatePlay();
    const std::vector<std::string> trace = StopScript();

    // Locked for 10 frames, closed by the press in the 16th.
    EXPECT_EQ(ModalFrames(trace), 15);
    const std::vector<int> sounds = TakeSounds();
    EXPECT_EQ(Count(sounds, SE_MESSAGE_SHOWN), 1);
    EXPECT_EQ(Count(sounds, SE_MESSAGE_CLOSED), 1);
    // Every item was taken in the same pass, the last one after the wait.
    EXPECT_EQ(scene.Items().LiveCount(), 0u);
    EXPECT_EQ(UserData.nStageScore, 110);
    EXPECT_TRUE(scene.Messages().list.empty()) << "the command took its window away";
    EXPECT_EQ(scene.m_nState, PLAY_PLAY);
    // The next frame plays on normally.
    scene.StatePlay();
    EXPECT_EQ(scene.m_nState, PLAY_PLAY);
}

// Beside the waits, the item lists' message chain as the pickup runs it: an item's second
// message continues its first, and the next item's list starts anew. The value that says so is
// the scene's, which its dump shows.
TEST_F(PlayFlowNestedWaits, EachItemsListStartsItsMessagesAnew) {
    // Centred, kept inside, until the stage ends, framed, no wait.
    const std::vector<int32_t> stays = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    LoadedStage().items = {
        ItemAt(2, 5,
               {ItemCommand(ICMD_MESSAGE, stays, SJ("いち")),
                ItemCommand(ICMD_MESSAGE, stays, SJ("に"))}),
        ItemAt(2, 5, {ItemCommand(ICMD_MESSAGE, stays, SJ("さん"))}),
    };
    cPlayScene& scene = Start();
    scene.StatePlay();
    std::vector<int32_t> continuing;
    for (const cMessage& message : scene.Messages().list)
        continuing.push_back(message.Spec().bContinuing);
    EXPECT_EQ(continuing, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_NE(scene.LogicDump().find("\"itemMessageOpen\":1"), std::string::npos);
}

TEST_F(PlayFlowNestedWaits, ExtraLivesAfterAStageEndingDefeatWaitInsideTheSweep) {
    SystemData.bExtraLife = 1;
    SystemData.nExtraLifeScore = 100;
    // A computer character whose death flow clears the stage, between two others that are
    // defeated in the same sweep.
    cStageData& s = LoadedStage();
    cEdChara other = s.charas.front();
    other.nOperator = 1;
    other.nSide = 1;
    other.nCellY = 9;
    cEdChara clearer = other;
    cEdCommand clear;
    clear.nCmdSet = CMDSET_CHARA;
    clear.nKind = CCMD_STAGE_CLEAR;
    clear.params.assign(static_cast<size_t>(CmdParamCount(CMDSET_CHARA, CCMD_STAGE_CLEAR)), 0);
    clear.params[0] = 3;  // no next stage
    cEdFlow died;
    died.nTrigger = TRIG_DIED;
    died.commands = {clear};
    clearer.flows = {died};
    for (const int column : {6, 8, 10}) {
        s.charas.push_back(column == 8 ? clearer : other);
        s.charas.back().nCellX = static_cast<int16_t>(column);
    }

    for (const int keepListed : {0, 1}) {
        SCOPED_TRACE(keepListed);
        SystemData.bDefeatMode = keepListed;
        cPlayScene& scene = Start();
        // The hero stands apart; the characters are listed in placement order.
        ASSERT_EQ(scene.Charas().LiveCount(), 3u);
        const int32_t clearerId = scene.Charas().At(1)->mv.nObjId;
        const int32_t lastId = scene.Charas().At(2)->mv.nObjId;
        for (size_t i = 0; i < 3; ++i) scene.Charas().At(i)->ch.nHp = 0;
        UserData.nLives = 3;
        UserData.nTotalScore = 0;
        UserData.nStageScore = 250;  // two steps of 100 crossed: two notices

        StartScript("200 -\n");
        EXPECT_EQ(scene.SweepDefeated(), 1);
        const std::vector<std::string> trace = StopScript();

        EXPECT_EQ(scene.m_nState, PLAY_END);
        EXPECT_EQ(UserData.nLives, 5);
        EXPECT_EQ(Count(TakeSounds(), SE_EXTRA_LIFE), 2);
        EXPECT_EQ(ModalFrames(trace), 60) << "two notices of 30 frames";
        EXPECT_TRUE(scene.Messages().list.empty());
        // The one that ended the stage left the lists once; the sweep stopped there, so the one
        // after it is still listed.
        EXPECT_EQ(scene.Charas().FindById(clearerId), nullptr);
        EXPECT_NE(scene.Charas().FindById(lastId), nullptr);
        // The end screen runs over what is left.
        for (int i = 0; i < 3; ++i) scene.StateEnd();
    }
}

}  // namespace
