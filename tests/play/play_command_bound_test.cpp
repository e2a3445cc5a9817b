// The stage's bound on the commands its live characters hold, met through the real frame on a
// small stage: placed and summoned characters of a looping definition both count; past the
// bound a placed one takes the flows without their loops, shared, and a summon makes nothing,
// with one report line a stage.
#include <algorithm>
#include <string>
#include <vector>

#include "actors/chara.h"
#include "data/behaviour/flow_bounds.h"
#include "data/behaviour/flow_loops.h"
#include "data/behaviour/move_shot.h"
#include "data/stage/palette.h"
#include "engine/vocabulary.h"
#include "play_stage_flows.h"

namespace {

constexpr int kFloating = 1;       // movement type: flies through walls, so no place blocks it
constexpr int kWholeMap = 3;       // appearance "全範囲": acts wherever it is
constexpr int kTriggerAlways = 0;  // the flow starts again whenever it is not running
constexpr int kSummonable = 1;     // a definition summons may make

// 16,383 x 1 before a wait: 16,383 commands expanded, just within one character's bound.
constexpr int kLoopingWeight = 16383;

// "ループ": repeat count, commands covered.
cEdCommand LoopCmd(int repeat, int covered) {
    cEdCommand loop = Chara(CCMD_LOOP, {});
    loop.params = {repeat, covered};
    return loop;
}

class PlayCommandBound : public PlayStageFlows {
protected:
    void TearDown() override {
        CommonPalette().charas = m_savedCharas;
        PlayStageFlows::TearDown();
    }
    // A character that floats, acts anywhere and runs `flows`.
    cEdChara Floater(std::vector<cEdFlow> flows, int cellX, int cellY) {
        cEdChara c = Hero();
        c.nOperator = 1;
        c.nSide = 1;
        c.nFlight = kFloating;
        c.nActiveRange = kWholeMap;
        c.nSettingB0 = kSummonable;
        c.nCellX = static_cast<int16_t>(cellX);
        c.nCellY = static_cast<int16_t>(cellY);
        c.flows = std::move(flows);
        return c;
    }
    cEdChara Looping(int cellX, int cellY) {
        return Floater({Flow({LoopCmd(kLoopingWeight, 1), Chara(CCMD_WAIT, {}, false, 10)})}, cellX,
                       cellY);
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
    std::vector<cEdChara> m_savedCharas = CommonPalette().charas;
};

TEST_F(PlayCommandBound, SummonsCountAndStopAtTheBoundWithOneLineAStage) {
    // Common character 0 summons common character 1, one a frame (its flow of one summon
    // restarts every frame), into the cell to its right. Character 1 loops: 16,383 commands.
    // The hero holds none and the summoner one, so the bound of 1,048,576 leaves
    // 1,048,575 = 64 x 16,383 + 63: 64 summons go through, one in each of frames 1..64, and
    // every later one makes nothing. One report line says so in each stage.
    const cEdCommand summon = SummonRight(1);
    const cEdChara summoner = Floater({Flow({summon}, kTriggerAlways)}, 1, 2);
    CommonPalette().charas = {summoner, Looping(0, 0)};
    Hero().flows = {};
    LoadedStage().charas = {Hero(), summoner};
    const std::string line = "summons of characters of 16383 commands make nothing";

    for (size_t attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        cPlayScene& scene = Start();
        ASSERT_TRUE(scene.SetStage(1, 1));
        scene.m_nState = PLAY_PLAY;
        ASSERT_EQ(scene.Charas().LiveCount(), 1u);
        EXPECT_EQ(cLoopCommandsHeld::Total(), 1) << "the summoner's one command";
        Play(scene, 64);
        EXPECT_EQ(scene.Charas().LiveCount(), 65u);
        EXPECT_EQ(cLoopCommandsHeld::Total(), 1 + 64 * kLoopingWeight);
        EXPECT_EQ(LinesWith(line), attempt - 1);
        Play(scene, 5);
        EXPECT_EQ(scene.Charas().LiveCount(), 65u) << "past the bound a summon makes nothing";
        EXPECT_EQ(LinesWith(line), attempt);
        // Every summoned one runs the expansion they all share, whole.
        const std::vector<cChara*> live = Live(scene);
        ASSERT_EQ(live.size(), 65u);
        for (size_t i = 1; i < live.size(); ++i) {
            EXPECT_EQ(live[i]->flow.Defs()[0].commands.size(), size_t{kLoopingWeight});
            EXPECT_TRUE(live[i]->flow.vFlowDefs.SharesWith(live[1]->flow.vFlowDefs));
        }
    }
}

TEST_F(PlayCommandBound, PlacedCharactersPastTheBoundTakeTheirFlowsWithoutLoops) {
    // 70 placed characters of the looping definition along rows 1..4: the first 64 by list
    // order take the shared expansion (1,048,512 commands), the 65th finds 64 commands of room
    // and takes the flows without their loop, the wait alone, as do the rest. 1,048,512 + 6
    // are held.
    Hero().flows = {};
    std::vector<cEdChara> placed = {Hero()};
    // One definition placed 70 times, as a stage's characters of one palette entry are.
    for (int n = 0; n < 70; ++n) {
        placed.push_back(Looping(n % 20, 1 + n / 20));
        if (n > 0) placed.back().flows = placed[1].flows;
    }
    LoadedStage().charas = placed;
    cPlayScene& scene = Start();
    ASSERT_TRUE(scene.SetStage(1, 1));
    const std::vector<cChara*> live = Live(scene);
    ASSERT_EQ(live.size(), 70u);
    for (size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        const size_t expected = i < 64 ? size_t{kLoopingWeight} : 1u;
        EXPECT_EQ(live[i]->flow.Defs()[0].commands.size(), expected);
        EXPECT_EQ(live[i]->flow.vFlowInsts[0].vCmds.size(), expected);
    }
    EXPECT_TRUE(live[0]->flow.vFlowDefs.SharesWith(live[63]->flow.vFlowDefs));
    EXPECT_EQ(cLoopCommandsHeld::Total(), 64 * kLoopingWeight + 6);
    // They play: a frame steps every one of them.
    scene.m_nState = PLAY_PLAY;
    Play(scene, 3);
    EXPECT_EQ(scene.m_nState, PLAY_PLAY);
}

}  // namespace
