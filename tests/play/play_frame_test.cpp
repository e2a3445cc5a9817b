// The play frame on small stages: play time and time limit, the order objects step in, the
// hero's misses, walls and floors through whole frames, and the input the frame takes.
#include <algorithm>
#include <cstring>
#include <functional>

#include "actors/chara.h"
#include "app/input.h"
#include "data/stage/replay.h"
#include "play_frame_fixture.h"

namespace {

using PlayFrame = PlayFrameTest;

double TruncDot(double v) {
    return static_cast<double>(static_cast<int64_t>(v));
}

bool Has(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

TEST_F(PlayFrame, PlayTimeStopsAt599999) {
    cPlayScene scene;
    Start(scene);
    for (int i = 0; i < 359999; ++i) scene.StepPlayTime();
    EXPECT_EQ(scene.Timers().nPlayTime, 599998);
    scene.StepPlayTime();
    EXPECT_EQ(scene.Timers().nPlayTime, 599999);
    const int32_t frames = scene.Timers().nPlayFrames;
    scene.StepPlayTime();
    EXPECT_EQ(scene.Timers().nPlayTime, 599999);
    EXPECT_EQ(scene.Timers().nPlayFrames, frames);
}

TEST_F(PlayFrame, TimeLimitFallsEverySixtyFramesAndRunsOutAsAMiss) {
    for (const int level : {1, 3}) {
        LoadedStage().nHitLevel = level;
        LoadedStage().bTimeLimit = 1;
        LoadedStage().nTimeLimit = 2;
        AddFloor(6);
        cPlayScene scene;
        Start(scene);
        CountEvery(0, 60);
        EXPECT_EQ(Play(scene, 59), 59);
        EXPECT_EQ(scene.Timers().nTimeLeft, 2) << level;
        Play(scene, 1);
        EXPECT_EQ(scene.Timers().nTimeLeft, 1) << level;
        EXPECT_FALSE(Has(sounds, 8));
        Play(scene, 60);
        EXPECT_EQ(scene.Timers().nTimeLeft, 0) << level;
        EXPECT_TRUE(Has(sounds, 8)) << level;
        EXPECT_TRUE(scene.HeroObject()->ch.bDying) << level;
        LoadedStage().blocks.clear();
    }
}

TEST_F(PlayFrame, SolidCharactersThenTheHeroThenTheOthersInEverySubStep) {
    LoadedStage().nHitLevel = 3;
    cEdChara walker = Placement(5, 5, 1);
    cEdChara solid = Placement(7, 5, 1);
    solid.bBlockChara = 1;
    LoadedStage().charas.push_back(walker);
    LoadedStage().charas.push_back(solid);
    AddFloor(6);
    cPlayScene scene;
    Start(scene);
    Play(scene, 2);
    std::vector<std::string> order;
    for (const FrameEvent& e : events) order.push_back(e.kind);
    std::vector<std::string> one = {"subStep", "solid", "hero", "chara"};
    std::vector<std::string> want;
    for (int i = 0; i < 6; ++i) want.insert(want.end(), one.begin(), one.end());
    EXPECT_EQ(order, want);
    EXPECT_EQ(events[1].value, 2);  // the solid one was placed last
    EXPECT_EQ(events[3].value, 1);
}

TEST_F(PlayFrame, HeroFallingIntoAPitMissesWithDead2) {
    for (const int level : {1, 3}) {
        LoadedStage().nHitLevel = level;
        cPlayScene scene;
        Start(scene);
        Play(scene, 600);
        EXPECT_EQ(Misses(), std::vector<std::string>{"Dead 2"}) << level;
        EXPECT_TRUE(Has(sounds, 8));
        EXPECT_TRUE(scene.HeroObject()->ch.bDying);
        events.clear();
        sounds.clear();
    }
}

TEST_F(PlayFrame, HeroLandingOnADeadlyBlockMissesWithDead4) {
    AddBlock(2, 9, 2);
    cPlayScene scene;
    Start(scene);
    Play(scene, 300);
    EXPECT_EQ(Misses(), std::vector<std::string>{"Dead 4"});
}

TEST_F(PlayFrame, HeroLandsOnAFloorAndStopsAtAWall) {
    for (const int level : {1, 3}) {
        LoadedStage().nHitLevel = level;
        AddFloor(8);
        AddBlock(6, 7, 1);
        cPlayScene scene;
        Start(scene);
        cHero& hero = *scene.HeroObject();
        Play(scene, 120);
        // Landing lifts by whole dots: the bottom stays on the last dot row above the floor.
        EXPECT_EQ(TruncDot(hero.mv.dBottom), CellDot(8) - 1) << level;
        EXPECT_EQ(hero.ch.bFalling, 0) << level;
        // Walk right with a steady push.
        hero.mv.dFriction = 0;
        hero.mv.dImpulseX = 6.0 / LoadedStage().StepsPerFrame;
        Play(scene, 120);
        EXPECT_EQ(TruncDot(hero.mv.dRight), CellDot(6) - 1) << level;
        EXPECT_EQ(TruncDot(hero.mv.dBottom), CellDot(8) - 1) << level;
        EXPECT_TRUE(Misses().empty());
        LoadedStage().blocks.clear();
    }
}

TEST_F(PlayFrame, FastFallLandsOnAThinFloor) {
    LoadedStage().nHeight = 60;
    LoadedStage().charas = {Placement(2, 0, 0)};
    AddFloor(58);
    cPlayScene scene;
    Start(scene);
    Play(scene, 1200);
    EXPECT_TRUE(Misses().empty());
    EXPECT_EQ(TruncDot(scene.HeroObject()->mv.dBottom), CellDot(58) - 1);
}

TEST_F(PlayFrame, HeldButtonAfterTheHoldOffReachesNeitherFlowsNorReplay) {
    SystemData.bReplays = 1;
    AddFloor(6);
    cPlayScene scene;
    Start(scene);
    ReplayBuffer(0).Reset();
    if (InputDevices.empty()) InputDevices.resize(1);
    cInput& pad = InputDevices[0];
    scene.HoldOffButtons();
    const auto frame = [&](int16_t buttons) {
        pad.m_nButton = buttons;
        scene.StatePlay();
        return pad.m_nButton;
    };
    EXPECT_EQ(frame(1), 0);  // held since the menu closed
    EXPECT_EQ(frame(1), 0);
    EXPECT_EQ(frame(0), 0);  // let go: the hold-off ends
    EXPECT_EQ(frame(1), 1);
    ReplayBuffer(0).Rewind();
    std::vector<int16_t> logged;
    int16_t d = 0, b = 0;
    while (ReplayBuffer(0).GetInput(d, b) == 0) logged.push_back(b);
    EXPECT_EQ(logged, (std::vector<int16_t>{0, 0, 0, 1}));
}

}  // namespace

namespace {

// Each way of dying that a small stage reaches without solid characters.
TEST_F(PlayFrame, MissTagsOfTheHeroOnTailoredStages) {
    struct Case {
        const char* tag;
        std::function<void(cStageData&)> build;
        bool walkRight;
    };
    const Case cases[] = {
        {"Dead 1",
         [this](cStageData&) {
             AddFloor(8);
             AddBlock(6, 7, 2);
         },
         true},
        {"Dead 2", [](cStageData&) {}, false},
        {"Dead 3",
         [this](cStageData& s) {
             s.nHeight = 40;
             s.charas = {Placement(4, 20, 0)};
             s.nAutoScrollY = 1;
             s.nAutoSpeedY = -30;
             AddFloor(21);
         },
         false},
        {"Dead 4", [this](cStageData&) { AddBlock(2, 9, 2); }, false},
    };
    for (const Case& c : cases) {
        for (const int level : {1, 3}) {
            cStageData& s = LoadedStage();
            s.blocks.clear();
            s.nHeight = 15;
            s.charas = {Placement(2, 5, 0)};
            s.nAutoScrollY = 0;
            s.nAutoSpeedY = 0;
            s.nHitLevel = level;
            c.build(s);
            cPlayScene scene;
            Start(scene);
            if (c.walkRight) {
                scene.HeroObject()->mv.dFriction = 0;
                scene.HeroObject()->mv.dImpulseX = 6.0 / LoadedStage().StepsPerFrame;
            }
            Play(scene, 600);
            EXPECT_EQ(Misses(), std::vector<std::string>{c.tag}) << c.tag << " f=" << level;
            EXPECT_TRUE(Has(sounds, 8)) << c.tag;
            events.clear();
            sounds.clear();
        }
    }
}

}  // namespace
