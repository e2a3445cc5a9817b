// "ステージクリア": the next stage it chooses, the world-map position and the hero's next start
// it leaves with the scene, and the end of the stage in flows and item lists.
#include "engine/exec_stage_clear.h"

#include "actors/hero.h"
#include "base/format_string.h"
#include "data/stage/palette.h"
#include "data/worldmap/world_map.h"
#include "engine/cmd_table.h"
#include "engine/engine_flow_runner.h"
#include "flow_fixture.h"
#include "platform/text_encoding.h"
#include "support/scoped_override.h"

namespace {

cEdCommand StageClear(std::vector<int32_t> params, std::string text = {}) {
    cEdCommand c = Cmd(CCMD_STAGE_CLEAR);
    for (size_t i = 0; i < params.size() && i < c.params.size(); ++i) c.params[i] = params[i];
    c.strText = std::move(text);
    return c;
}

cEdCommand AsItem(cEdCommand c) {
    c.nCmdSet = CMDSET_ITEM;
    c.nKind = static_cast<uint8_t>(SignedKind(c.nKind) - kItemToCharaKind);
    return c;
}

class PlayFlowStageClearCmd : public EngineFlowTest {
protected:
    void SetUp() override {
        EngineFlowTest::SetUp();
        savedMap = WorldMap;
        savedItems = CommonPalette().items;
        WorldMap.nWidth = 20;
        WorldMap.nHeight = 15;
        cEdChara d;
        d.nOperator = 0;
        hero.Init(1, d, 0, 0, 0);
        hero.ch.nHp = 5;
        host.hero = &hero;
    }
    void TearDown() override {
        WorldMap = savedMap;
        CommonPalette().items = savedItems;
        EngineFlowTest::TearDown();
    }
    // Runs the command as the only command of a flow for one step; what it left.
    EngineStageClear RunInFlow(const cEdCommand& cmd) {
        host.stageClears.clear();
        SetFlows({FlowOf({cmd})});
        StartFlow(chara, Flow(0));
        RunFlowPass(chara, 0);
        EXPECT_EQ(host.stageClears.size(), 1u);
        return host.stageClears.empty() ? EngineStageClear{} : host.stageClears.back();
    }

    cHero hero;
    cWorldMap savedMap;
    std::vector<cEdItem> savedItems;
    quorvex::test::ScopedOverride engineFlows{SetFlowRunner, &EngineFlows()};
};

TEST_F(PlayFlowStageClearCmd, ChoosesTheNextStageByMode) {
    struct Case {
        int mode, number;
        std::string text;
        int32_t bNext, nextStage;
        std::string nextFile, textAfter;
        size_t errors;
    };
    const std::string badPath = StringPrintf(
        SJ("ステージファイル %s が不正です。\nステージファイルとして認識できません。").c_str(), "");
    const Case cases[] = {
        {STAGECLEAR_NEXT, 9, "", 1, 4, "", "", 0},
        {STAGECLEAR_NUMBER, 9, "", 1, 9, "", "", 0},
        {STAGECLEAR_PATH, 9, "data\\stg4\\Forest.stg4_002", 1, 3, "data\\stg4\\Forest.",
         "data\\stg4\\Forest.", 0},
        // Run again, the kept form names the same stage.
        {STAGECLEAR_PATH, 0, "Forest.", 1, 3, "Forest.", "Forest.", 0},
        // A dot in a folder name is no extension.
        {STAGECLEAR_PATH, 0, "v1.2\\Cave", 1, 3, "v1.2\\Cave.", "v1.2\\Cave.", 0},
        // An empty path shows the box and the stage ends with the current number.
        {STAGECLEAR_PATH, 9, "", 1, 3, "", "", 1},
        {STAGECLEAR_WORLD, 9, "", 1, 0, "", "", 0},
        {7, 9, "x", 0, 0, "", "x", 0},
        {-1, 9, "", 0, 0, "", "", 0},
    };
    host.stageNumber = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.text);
        host.errors.clear();
        host.endRequest = 0;
        const EngineStageClear clear = RunInFlow(StageClear({c.mode, c.number}, c.text));
        EXPECT_EQ(clear.bNext, c.bNext);
        EXPECT_EQ(clear.nNextStage, c.nextStage);
        EXPECT_EQ(clear.strNextFile, c.nextFile);
        EXPECT_EQ(RecordOf(Flow(0), 0)->strText, c.textAfter);
        ASSERT_EQ(host.errors.size(), c.errors);
        if (c.errors) {
            EXPECT_EQ(host.errors[0], badPath);
        }
        EXPECT_EQ(host.endRequest, 1) << "every choice ends the stage";
    }
}

TEST_F(PlayFlowStageClearCmd, WorldMapPositionIsClampedFromAboveOnly) {
    struct Case {
        int set, x, y;
        int32_t bMapPos, mapX, mapY;
    };
    const Case cases[] = {
        {1, 5, 6, 1, 5, 6},     {1, 30, 40, 1, 19, 14}, {1, 19, 14, 1, 19, 14},
        {1, -5, -1, 1, -5, -1}, {0, 5, 6, 0, 0, 0},     {-2, 5, 6, 1, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set << " " << c.x << " " << c.y);
        const EngineStageClear clear = RunInFlow(StageClear({0, 0, c.set, c.x, c.y}));
        EXPECT_EQ(clear.bMapPos, c.bMapPos);
        EXPECT_EQ(clear.nMapX, c.mapX);
        EXPECT_EQ(clear.nMapY, c.mapY);
    }
}

TEST_F(PlayFlowStageClearCmd, HeroStartTakesTheHerosFacingForKeep) {
    struct Case {
        int set, facing, heroFacing;
        bool withHero;
        int32_t bStart, startFacing;
    };
    const Case cases[] = {
        {1, 0, 1, true, 1, 0}, {1, 1, 0, true, 1, 1},  {1, 2, 1, true, 1, 1},
        {1, 2, 0, true, 1, 0}, {1, 2, 1, false, 1, 2}, {0, 1, 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set << " " << c.facing << " " << c.heroFacing);
        hero.mv.nFacing = c.heroFacing;
        host.hero = c.withHero ? &hero : nullptr;
        const EngineStageClear clear =
            RunInFlow(StageClear({0, 0, 0, 0, 0, c.set, 12, 3, c.facing}));
        EXPECT_EQ(clear.bStart, c.bStart);
        EXPECT_EQ(clear.nStartFacing, c.startFacing);
        EXPECT_EQ(clear.nStartX, c.bStart ? 12 : 0);
        EXPECT_EQ(clear.nStartY, c.bStart ? 3 : 0);
    }
}

TEST_F(PlayFlowStageClearCmd, EndsAnItemListWithResultOne) {
    std::vector<cEdCommand> list = {AsItem(StageClear({STAGECLEAR_NUMBER, 6})),
                                    AsItem(Cmd(CCMD_PLAY_SOUND))};
    list[1].params[0] = 3;
    EXPECT_EQ(::RunItemCommands(hero, list), 1);
    EXPECT_TRUE(host.sounds.empty()) << "the commands after it do not run";
    ASSERT_EQ(host.stageClears.size(), 1u);
    EXPECT_EQ(host.stageClears[0].nNextStage, 6);
    // The list's result is its taker's to pass on: the list itself asks for nothing.
    EXPECT_EQ(host.endRequest, 0);
}

TEST_F(PlayFlowStageClearCmd, AnItemGotByACommandEndsTheStage) {
    CommonPalette().items.assign(2, cEdItem{});
    CommonPalette().items[1].commands = {AsItem(StageClear({STAGECLEAR_WORLD}))};
    cEdCommand get = Cmd(CCMD_TAKE_ITEM);
    get.params = {0, 1};
    SetFlows({FlowOf({get})});
    StartFlow(chara, Flow(0));
    RunFlowPass(chara, 0);
    EXPECT_EQ(host.endRequest, 1);
    ASSERT_EQ(host.stageClears.size(), 1u);
    EXPECT_EQ(host.stageClears[0].nNextStage, 0);
}

}  // namespace
