// What the set-up does with the placed characters after their start trigger: one its start
// flows removed goes without a defeat, one without hit points is defeated as in play (its
// score counts, a defeat that ends the stage ends it), both through the real engine, and start
// flows that would start each other without end.
#include <algorithm>
#include <string>
#include <vector>

#include "actors/chara.h"
#include "actors/flow_runner.h"
#include "base/message_box.h"
#include "data/behaviour/command_kinds.h"
#include "data/behaviour/flow_limits.h"
#include "data/behaviour/trigger_kinds.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_sounds.h"
#include "data/user/user_data.h"
#include "engine/engine_flow_runner.h"
#include "engine/exec_status2.h"
#include "platform/text_encoding.h"
#include "play/play_scene.h"
#include "play_flow_fixture.h"
#include "support/scoped_override.h"

namespace {

cEdCommand CharaCommand(int kind, std::vector<int32_t> params) {
    cEdCommand c;
    c.nCmdSet = CMDSET_CHARA;
    c.nKind = static_cast<uint8_t>(kind);
    c.params.assign(static_cast<size_t>(std::max(0, CmdParamCount(CMDSET_CHARA, kind))), 0);
    std::copy_n(params.begin(), std::min(params.size(), c.params.size()), c.params.begin());
    return c;
}

cEdFlow FlowOn(int trigger, cEdCommand command) {
    cEdFlow f;
    f.nTrigger = static_cast<uint8_t>(trigger);
    f.commands = {command};
    return f;
}

class StageStartAftermath : public PlayFlowTest {
protected:
    // A computer character on the hero's row, a few cells to its right (on screen).
    static cEdChara Enemy(int32_t maxHp, int32_t score, std::vector<cEdFlow> flows) {
        cEdChara c;
        c.nCellX = 6;
        c.nCellY = 5;
        c.nOperator = 1;
        c.nSide = 1;
        c.nGraphic = 1;
        c.nMaxHp = maxHp;
        c.nScore = score;
        c.flows = std::move(flows);
        return c;
    }

private:
    // The engine runs the flows (without it a character's flows never start).
    quorvex::test::ScopedOverride m_engineFlows{SetFlowRunner, &EngineFlows()};
};

TEST_F(StageStartAftermath, RemovedOrDefeatedAfterTheStartTrigger) {
    // The stage-clear command with no next stage: the end request the defeat then reports.
    const cEdCommand clear = CharaCommand(CCMD_STAGE_CLEAR, {3});
    // "ステータスの操作2" on itself (subject 0) with "消滅": its own delete request. A start flow
    // runs only commands that do not wait, so it is marked so.
    cEdCommand vanish = CharaCommand(CCMD_STATUS_OP2, {0, SOP2_VANISH, 0});
    vanish.bParallel = 1;
    struct Case {
        const char* name;
        cEdChara chara;
        int32_t score;    // the stage score after the set-up
        int stateAfter1;  // the state the first frame of state 1 leaves for
    };
    const Case cases[] = {
        // Hit points 0 from the start: defeated at once, its 150 points count, play follows.
        {"no hit points", Enemy(0, 150, {}), 150, PLAY_PLAY},
        // Its death flow clears the stage: the defeat ends the stage; state 1 goes to the
        // end screen instead of play.
        {"defeat ends the stage", Enemy(0, 40, {FlowOn(TRIG_DIED, clear)}), 40, PLAY_END},
        // Its start flow removes it: no defeat, no score, it is gone before the first frame.
        {"deleted by its start flow", Enemy(10, 150, {FlowOn(TRIG_STAGE_START, vanish)}), 0,
         PLAY_PLAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cStageData& s = LoadedStage();
        s.nStartBanner1 = 0;
        s.nStartBanner2 = 0;
        s.charas.resize(1);
        s.charas.push_back(c.chara);
        s.FillPlayCopy(StagePlayCopy());
        cPlayScene scene;
        TakeSounds();
        ASSERT_TRUE(scene.SetStage(0, 1));
        EXPECT_EQ(scene.Charas().LiveCount(), 0u);
        EXPECT_EQ(UserData.nStageScore, c.score);
        const std::vector<int> sounds = TakeSounds();
        const bool ended = std::count(sounds.begin(), sounds.end(), SE_STAGE_END) == 1;
        EXPECT_EQ(ended, c.stateAfter1 == PLAY_END);

        scene.m_nState = PLAY_START;
        scene.StateStart();
        EXPECT_EQ(scene.m_nState, c.stateAfter1);
        if (scene.m_nState == PLAY_PLAY) {
            scene.StatePlay();
            EXPECT_EQ(scene.m_nState, PLAY_PLAY);
            EXPECT_EQ(scene.Charas().LiveCount(), 0u);
        }
    }
}

// Twenty start flows of one character that each count in stage variable 1 and start all the
// others: every order of them would take years. The set-up runs the first (the start trigger
// reaches it first) and, within it, as many as the bound of nested starts allows; the others
// were started within it, so the trigger passes them over. One box names the character and
// the command that met the bound and says the flows start each other, the stage goes on to
// play, and a retry runs the same count and boxes it once again.
TEST_F(StageStartAftermath, StartFlowsStartingEachOtherShowOneBoxAndTheStagePlays) {
    cEdCommand count = CharaCommand(CCMD_STATUS_OP, {1, 1, 1, 0, 0, 1, 0, 1});  // V1 + 1
    cEdCommand startOthers = CharaCommand(CCMD_FLOW_OP, {0, 1});  // "開始", every other flow
    count.bParallel = 1;
    startOthers.bParallel = 1;
    cEdFlow flow = FlowOn(TRIG_STAGE_START, count);
    flow.commands.push_back(startOthers);
    cEdChara enemy = Enemy(10, 0, std::vector<cEdFlow>(20, flow));
    enemy.strName = SJ("ゴブリン");
    static std::vector<std::string> boxes;
    boxes.clear();
    quorvex::test::ScopedOverride window(SetInWindowMesBoxHook,
                                         [](const std::string& text, const std::string&, int) {
                                             boxes.push_back(platform::Cp932ToUtf8(text));
                                             return static_cast<int>(IDOK);
                                         });
    cStageData& s = LoadedStage();
    s.nStartBanner1 = 0;
    s.nStartBanner2 = 0;
    s.charas.resize(1);
    s.charas.push_back(enemy);
    s.FillPlayCopy(StagePlayCopy());
    cPlayScene scene;
    int32_t firstCount = 0;
    for (size_t attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(scene.SetStage(0, 1));
        const int32_t count = scene.StageVars()[1];
        if (attempt == 1) firstCount = count;
        EXPECT_EQ(count, firstCount);
        EXPECT_GT(count, kMaxNestedStarts / 19);  // a run starts 19 flows at most
        EXPECT_LE(count, 1 + kMaxNestedStarts);
        ASSERT_EQ(boxes.size(), attempt);
        EXPECT_NE(boxes.back().find("互いに開始し合い"), std::string::npos) << boxes.back();
        EXPECT_NE(boxes.back().find("キャラクター「ゴブリン」の "), std::string::npos)
            << boxes.back();
        EXPECT_NE(boxes.back().find("フローの 2 番目のコマンドで"), std::string::npos);
        scene.m_nState = PLAY_START;
        scene.StateStart();
        scene.StatePlay();
        EXPECT_EQ(scene.m_nState, PLAY_PLAY);
        EXPECT_EQ(scene.Charas().LiveCount(), 1u);
    }
}

}  // namespace
