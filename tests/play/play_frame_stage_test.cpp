// The play frame over whole frames of small stages: the auto-scrolling screen and its push,
// characters whose HP ran out, blocks that act on the hero, and a replay played to its end.
#include <algorithm>

#include "actors/chara.h"
#include "actors/chara_effect.h"
#include "data/database/database.h"
#include "data/stage/replay.h"
#include "data/system/system_tables.h"
#include "play_frame_fixture.h"

namespace {

using PlayFrameStage = PlayFrameTest;

bool Has(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

TEST_F(PlayFrameStage, AutoScrollAtThreeStepsMovesThreeDotsAFrameAndStopsAtTheRangeEnd) {
    cStageData& s = LoadedStage();
    s.nWidth = 60;
    s.nHitLevel = 3;
    s.nAutoScrollX = 1;
    s.nAutoSpeedX = 30;  // tenths of a dot per frame
    s.bScrollRightOn = 1;
    s.nScrollRight = 29;  // the range ends with stage column 29
    s.charas = {Placement(10, 5, 0)};
    AddFloor(6, 0, 59);
    cPlayScene scene;
    Start(scene);
    const int32_t end = scene.AxisX().nScrollMax - 640;
    double last = scene.AxisX().dPos;
    int frames = 0;
    while (last < end && frames < 1000) {
        Play(scene, 1);
        ++frames;
        const double now = scene.AxisX().dPos;
        ASSERT_EQ(now - last, std::min(3.0, end - last)) << "frame " << frames;
        last = now;
    }
    EXPECT_EQ(last, end);
    Play(scene, 30);
    EXPECT_EQ(scene.AxisX().dPos, end);
    EXPECT_TRUE(Misses().empty());
}

TEST_F(PlayFrameStage, ScreenEdgePushingTheHeroIntoAWallIsAMiss) {
    cStageData& s = LoadedStage();
    s.nWidth = 60;
    s.nAutoScrollX = 1;
    s.nAutoSpeedX = 30;
    s.charas = {Placement(4, 5, 0)};
    AddFloor(6, 0, 59);
    AddBlock(6, 5, 1);  // the wall the left screen edge pushes the hero into
    AddBlock(6, 4, 1);
    for (const int level : {1, 3}) {
        s.nHitLevel = level;
        cPlayScene scene;
        Start(scene);
        Play(scene, 400);
        ASSERT_FALSE(Misses().empty()) << level;
        const std::string tag = Misses().front();
        EXPECT_TRUE(tag == "Dead SP" || tag == "Dead 7") << tag;
        EXPECT_TRUE(Has(sounds, 8));
        events.clear();
    }
}

// A one-second death effect: a defeated character kept in the lists stays there while it plays.
struct DeathEffectDb {
    DeathEffectDb() : saved(Database.CharaEffect) {
        cDbCharaEffect blink;
        blink.nKind = 15;
        blink.nParam[FX_TIME] = 10;
        blink.nParam[FX_P2] = 1;
        blink.nParam[FX_P3] = 8;
        Database.CharaEffect = {cDbCharaEffect(), blink};
        Database.MakeWorkCopies();
        InitDbWorkTableA();
    }
    ~DeathEffectDb() {
        Database.CharaEffect = saved;
        Database.MakeWorkCopies();
        InitDbWorkTableA();
    }
    std::vector<cDbCharaEffect> saved;
};

TEST_F(PlayFrameStage, DefeatedCharacterStaysListedOnlyWhenTheProjectKeepsIt) {
    const DeathEffectDb effects;
    cEdChara dying = Placement(5, 5, 1);
    dying.nDeathEffect = 1;
    LoadedStage().charas.push_back(dying);
    AddFloor(6);
    for (const bool keep : {false, true}) {
        SystemData.bDefeatMode = keep ? 1 : 0;
        cPlayScene scene;
        Start(scene);
        cCharaBase* c = scene.Charas().At(0);
        ASSERT_NE(c, nullptr);
        Play(scene, 1);
        ASSERT_EQ(scene.Charas().At(0), c);
        c->ch.nHp = 0;
        Play(scene, 1);
        if (keep) {
            ASSERT_EQ(scene.Charas().At(0), c);
            EXPECT_TRUE(c->ch.bDying);
            EXPECT_TRUE(Has(sounds, 9));
        } else {
            EXPECT_EQ(scene.Charas().At(0), nullptr);
            EXPECT_FALSE(Has(sounds, 9));
        }
        EXPECT_EQ(scene.m_nState, PLAY_PLAY);
        sounds.clear();
    }
}

TEST_F(PlayFrameStage, JumpBlockThrowsTheHeroUpWithSound10) {
    for (const int level : {1, 3}) {
        LoadedStage().nHitLevel = level;
        AddFloor(6);
        AddBlock(2, 6, 1, 1, 4);  // a jump of 4 half blocks
        cPlayScene scene;
        Start(scene);
        const double startY = scene.HeroObject()->mv.dY;
        double top = startY;
        for (int i = 0; i < 120; ++i) {
            Play(scene, 1);
            top = std::min(top, scene.HeroObject()->mv.dY);
        }
        EXPECT_TRUE(Has(sounds, 10)) << level;
        // The hero's jumps are a little lower than the height asked (64 dots).
        EXPECT_LT(top, startY - 32) << level;
        EXPECT_GT(top, startY - 65) << level;
        EXPECT_TRUE(Misses().empty());
        LoadedStage().blocks.clear();
        sounds.clear();
    }
}

TEST_F(PlayFrameStage, NoJumpFloorHoldsTheHeroAndConveyorsCarryIt) {
    for (const int level : {1, 3}) {
        LoadedStage().nHitLevel = level;
        AddFloor(6);
        AddBlock(2, 6, 1, 2);  // no jump
        cPlayScene scene;
        Start(scene);
        Play(scene, 60);
        EXPECT_EQ(scene.HeroObject()->hs.bNoJump, 1) << level;
        LoadedStage().blocks.clear();
    }
    for (const int effect : {4, 5}) {
        LoadedStage().nHitLevel = 3;
        AddFloor(6);
        for (int c = 0; c < 20; ++c)
            LoadedStage().blocks[static_cast<size_t>(c)].nEffect = static_cast<uint8_t>(effect);
        for (auto& b : LoadedStage().blocks) b.nEffectValue = 20;
        cPlayScene scene;
        Start(scene);
        const double x0 = scene.HeroObject()->mv.dX;
        Play(scene, 60);
        const double moved = scene.HeroObject()->mv.dX - x0;
        if (effect == 4)
            EXPECT_LT(moved, -8) << effect;
        else
            EXPECT_GT(moved, 8) << effect;
        EXPECT_TRUE(Misses().empty());
        LoadedStage().blocks.clear();
    }
}

TEST_F(PlayFrameStage, ReplayPlayedToItsEndStartsTheStageAgain) {
    AddFloor(6);
    SceneManager.m_nTitleChoice = TITLE_REPLAY;
    ReplayBuffer(0).Reset();
    ReplayBuffer(0).nSeed = 77;
    for (int i = 0; i < 3; ++i) ReplayBuffer(0).AddInput(0, 0);
    cPlayScene scene;
    Start(scene);
    EXPECT_EQ(Play(scene, 10), 4);
    EXPECT_EQ(scene.m_nState, PLAY_START);
    EXPECT_EQ(scene.Timers().nPlayFrames, 0);
    EXPECT_EQ(scene.Control().nSeed, 77u);
    scene.m_nState = PLAY_PLAY;
    EXPECT_EQ(Play(scene, 10), 4);  // the same log once more
    SceneManager.m_nTitleChoice = TITLE_FREE;
}

}  // namespace

namespace {

TEST_F(PlayFrameStage, ItemBlockGivesItsItemAgainOnlyAfterASecond) {
    cEdItem item;
    item.nGraphic = 1;
    item.nSound = 2;
    LoadedStage().paletteItems.resize(2);
    LoadedStage().paletteItems[1] = item;
    AddFloor(6);
    cEdBlock& b = LoadedStage().blocks[2];
    b.nItemSource = 2;
    b.nItemIndex = 1;
    cPlayScene scene;
    Start(scene);
    const auto given = [&] { return std::count(sounds.begin(), sounds.end(), 2 + 16); };
    Play(scene, 30);
    EXPECT_EQ(given(), 1);
    Play(scene, 25);  // still inside the second
    EXPECT_EQ(given(), 1);
    Play(scene, 45);
    EXPECT_EQ(given(), 2);
}

}  // namespace

namespace {

TEST_F(PlayFrameStage, ADefeatedCarrierHandsItsItemToTheHero) {
    AddItem(8, 5).nSound = 2;
    LoadedStage().charas.push_back(Placement(8, 5, 1));
    AddFloor(6);
    cPlayScene scene;
    Start(scene);
    ASSERT_EQ(scene.Items().LiveCount(), 0u) << "a carried item is not placed by itself";
    auto* carrier = dynamic_cast<cChara*>(scene.Charas().At(0));
    ASSERT_NE(carrier, nullptr);
    cItemObj* carried = carrier->GetCarriedItem();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->mv.nObjId, 0) << "the carried item took the first item id";
    EXPECT_EQ(carried->it.bCarried, 1);
    carrier->Defeat();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 2 + 16), 1) << "the hero took the item";
}

}  // namespace
