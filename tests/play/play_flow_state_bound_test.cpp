// The stage's bound on the flow state its live characters hold, met through the real frame on
// a small stage: placed and summoned characters count what they hold, not what their loops
// expand to, so looping ones run whole and cost little; past the bound a summon makes nothing
// and a placed character takes no flows, with one report line a stage.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "actors/chara.h"
#include "data/behaviour/flow_bounds.h"
#include "data/behaviour/flow_loops.h"
#include "data/behaviour/move_shot.h"
#include "data/stage/palette.h"
#include "engine/flow_setup.h"
#include "engine/vocabulary.h"
#include "play_stage_flows.h"

namespace {

// 9999 x 2: 19,998 commands expanded, past the 16,384 loops were once cut at.
constexpr int kLoopingCommands = 19998;
// A heavy definition holds so many flows that some 60 such characters fill the stage's bound.
constexpr int64_t kHeavyCharasInBound = 60;

// "ループ": repeat count, commands covered.
cEdCommand LoopCmd(int repeat, int covered) {
    cEdCommand loop = Chara(CCMD_LOOP, {});
    loop.params = {repeat, covered};
    return loop;
}

class PlayFlowStateBound : public PlayStageCommonCharas {
protected:
    cEdChara Looping(int cellX, int cellY) {
        return Floater({Flow({LoopCmd(9999, 2), Chara(CCMD_WAIT, {}, false, 10),
                              Chara(CCMD_WAIT, {}, false, 20)},
                             TRIG_ALWAYS)},
                       cellX, cellY);
    }
    // Flows that only a flow operation starts: they cost what a flow costs held, and no time.
    static cEdFlow IdleFlow() {
        cEdFlow idle = Flow({Chara(CCMD_WAIT, {}, false, 10)});
        idle.nTrigger = TRIG_FLOW_OP_ONLY;
        return idle;
    }
    // Counted from what one such flow costs held, so the test follows the run state's size.
    static size_t HeavyFlows() {
        return static_cast<size_t>(kMaxStageFlowBytes /
                                   (kHeavyCharasInBound * FlowsCost({IdleFlow()})));
    }
    cEdChara Heavy(int cellX, int cellY) {
        return Floater(std::vector<cEdFlow>(HeavyFlows(), IdleFlow()), cellX, cellY);
    }
    size_t LinesWith(const std::string& text) const {
        const std::vector<std::string> lines = folder_.ReportLines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    std::vector<cChara*> Live(cPlayScene& scene) {
        std::vector<cChara*> live;
        for (size_t i = 0; i < scene.Charas().Size(); ++i)
            if (auto* c = static_cast<cChara*>(scene.Charas().At(i))) live.push_back(c);
        return live;
    }
    // The hero, with no flows, and `count` characters `make` puts at cells 20 a row from row 1,
    // one definition placed `count` times: all share the first one's flows, as a stage's
    // characters of one palette entry do.
    std::vector<cEdChara> HeroAndOneDefinition(
        int count, const std::function<cEdChara(int cellX, int cellY)>& make) {
        Hero().flows = {};
        std::vector<cEdChara> placed = {Hero()};
        for (int n = 0; n < count; ++n) {
            placed.push_back(make(n % 20, 1 + n / 20));
            if (n > 0) placed.back().flows = placed[1].flows;
        }
        return placed;
    }
};

TEST_F(PlayFlowStateBound, LoopingCharactersRunTheirLoopsWholeAndHoldLittle) {
    // 70 placed characters of "ループ 9999 × 2" (one definition placed 70 times, as a stage's
    // characters of one palette entry are): every one runs the 19,998 commands, sharing their
    // expansion, and holds its instance and the command it runs.
    LoadedStage().charas = HeroAndOneDefinition(70, [&](int x, int y) { return Looping(x, y); });
    cPlayScene& scene = Start();
    ASSERT_TRUE(scene.SetStage(1, 1));
    scene.m_nState = PLAY_PLAY;
    Play(scene, 30);
    EXPECT_EQ(scene.m_nState, PLAY_PLAY);
    const std::vector<cChara*> live = Live(scene);
    ASSERT_EQ(live.size(), 70u);
    for (const cChara* c : live) {
        ASSERT_EQ(c->flow.vFlowInsts.size(), 1u);
        const cFlowInst& flow = c->flow.vFlowInsts[0];
        EXPECT_EQ(flow.CmdCount(), kLoopingCommands);
        EXPECT_EQ(flow.order, live[0]->flow.vFlowInsts[0].order) << "one expansion, shared";
        EXPECT_TRUE(flow.bRunning);
        EXPECT_LE(flow.vLive.size(), 1u);
    }
    EXPECT_LT(cFlowBytesHeld::Total(), 70 * 2048);
    EXPECT_EQ(LinesWith("flow state"), 0u);
}

TEST_F(PlayFlowStateBound, SummonsCountAndStopAtTheBoundWithOneLineAStage) {
    // Common character 0 summons common character 1, one a frame (its flow of one summon
    // restarts every frame), into the cell to its right. Character 1 holds a sixtieth of the bound:
    // the summons go through until the next would pass the bound, and every later one makes
    // nothing. One report line says so in each stage.
    const cEdCommand summon = SummonRight(1);
    const cEdChara summoner = Floater({Flow({summon}, TRIG_ALWAYS)}, 1, 2);
    const cEdChara heavy = Heavy(0, 0);
    CommonPalette().charas = {summoner, heavy};
    Hero().flows = {};
    LoadedStage().charas = {Hero(), summoner};
    const int64_t cost = FlowsCost(heavy.flows.List());
    const std::string line = "summons of characters that hold " + std::to_string(cost);

    PlayTwiceFromTheStart([&](cPlayScene& scene, size_t attempt) {
        size_t last = 0;
        int frames = 0;
        while (scene.Charas().LiveCount() != last && frames < 400) {
            last = scene.Charas().LiveCount();
            Play(scene, 1);
            ++frames;
        }
        const size_t summoned = scene.Charas().LiveCount() - 1;
        EXPECT_GT(summoned, 40u);
        EXPECT_FALSE(StageFlowRoomFor(cost)) << "no room for another";
        EXPECT_LE(cFlowBytesHeld::Total(), kMaxStageFlowBytes);
        EXPECT_EQ(LinesWith(line), attempt);
        Play(scene, 5);
        EXPECT_EQ(scene.Charas().LiveCount(), summoned + 1) << "a summon makes nothing";
        EXPECT_EQ(LinesWith(line), attempt) << "one line a stage";
    });
}

TEST_F(PlayFlowStateBound, PlacedCharactersPastTheBoundTakeNoFlows) {
    // 100 placed heavy characters: those the bound has room for take their flows, the rest
    // none, and the stage plays.
    LoadedStage().charas = HeroAndOneDefinition(100, [&](int x, int y) { return Heavy(x, y); });
    const std::string line = "did not gain its " + std::to_string(HeavyFlows()) + " flows";
    cPlayScene& scene = Start();
    const size_t before = LinesWith(line);  // the scene's own set-up of the stage
    ASSERT_TRUE(scene.SetStage(1, 1));
    const std::vector<cChara*> live = Live(scene);
    ASSERT_EQ(live.size(), 100u);
    size_t withFlows = 0;
    for (const cChara* c : live) {
        if (c->flow.vFlowInsts.empty()) continue;
        EXPECT_EQ(c->flow.vFlowInsts.size(), HeavyFlows());
        ++withFlows;
    }
    EXPECT_GT(withFlows, 40u);
    EXPECT_LT(withFlows, 100u);
    EXPECT_LE(cFlowBytesHeld::Total(), kMaxStageFlowBytes);
    EXPECT_EQ(LinesWith(line), before + 1) << "one line a stage";
    scene.m_nState = PLAY_PLAY;
    Play(scene, 3);
    EXPECT_EQ(scene.m_nState, PLAY_PLAY);
}

}  // namespace
