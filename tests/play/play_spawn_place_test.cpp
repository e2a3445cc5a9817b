// Summons, aimed shots, the place test and the hero's queued item commands, played through the
// real frame on small stages. The hero stands at cell (2, 5) on a floor along row 6; a cell's
// map dots are (cell + 10) x 32 (ten cells of margin), the view shows the whole stage, and one
// logic step runs a frame. A flow runs one command a frame, so a command after the once-flow's
// opening "S9 = 1" runs in frame 2.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "actors/attack.h"
#include "actors/chara.h"
#include "data/behaviour/move_shot.h"
#include "data/stage/palette.h"
#include "engine/vocabulary.h"
#include "play_stage_flows.h"

namespace {

constexpr int kDirLeft = 2, kDirRight = 3, kDirUp = 6;  // direction choices "左", "右", "上"
constexpr int kFloatingStopped = 2;                     // movement type: flies, walls stop it

double Dot(int cell) {
    return (cell + 10) * 32.0;
}

class PlaySpawnPlace : public PlayStageCommonCharas {
protected:
    // The stage's character added last (the summoner or the warper) and the scene's list.
    cChara& Last(cPlayScene& scene) {
        return *static_cast<cChara*>(scene.Charas().At(scene.Charas().Size() - 1));
    }
};

TEST_F(PlaySpawnPlace, SummonedCharactersStandInTheCellAtTheirFormationsDot) {
    // A floating summoner at cell (8, 3): its 32-dot cell spans map x 576..607, y 416..447, so
    // Lo = 576, To = 416, BW = BH = 32 (map dots). It summons the floating common character 0
    // in "直進A"; the formation lays out squares of W = H = 32 x size and hands over each
    // square's top-left, the dot:
    //   right, n 1, W 32:  x = Ro + 1 = 608;          y = To + BH/2 - 0 - H/2 = 416
    //   up, n 1, W 32:     x = Lo + BW/2 - W/2 = 576; y = To - H = 384
    //   up, n 1, W 64:     x = 576 + 16 - 32 = 560;   y = 416 - 64 = 352
    //   left, n 1, W 64:   x = Lo + 1 - W = 513;      y = 416 + 16 - 32 = 400
    //   right, n 2, I 16:  y = 416 + 16 - 1 x 8 - 2 x 16 = 392, then one step of I + H = 48
    //                      down: (608, 392) and (608, 440)
    // The character stands in the 32-dot cell whose top-left is the dot, as a placed one in its
    // stage cell. The stage's hit box for floating characters is 16 x 16: insets
    // ((32 - 16) >> 1, (32 - 16) >> 1) = (8, 8), or (8, 32 - 16) = (8, 16) bottom-aligned.
    //   size 1: hit box top-left = dot + insets, 16 x 16.
    //   size 2: the box and insets double (32 x 32); the centre stays: x - (2 - 1) x (16 >> 1)
    //           = dot + 8 - 8 = dot; the sprite's bottom stays: y - (2 - 1) x 32 (cell height)
    //           + (2 - 1) x inset: centred dot + 8 - 32 + 8 = dot - 16, bottom-aligned
    //           dot + 16 - 32 + 16 = dot.
    // The start point is the centre of the dot's cell, dot + (16, 16), whatever the size.
    struct Case {
        const char* name;
        int direction, count, spacingHbl, size;
        bool bottomAligned;
        std::vector<std::pair<double, double>> dots;
        std::vector<std::pair<double, double>> boxes;
    };
    const Case cases[] = {
        {"right", kDirRight, 1, 0, 1, false, {{608, 416}}, {{616, 424}}},
        {"right, bottom-aligned", kDirRight, 1, 0, 1, true, {{608, 416}}, {{616, 432}}},
        {"up", kDirUp, 1, 0, 1, false, {{576, 384}}, {{584, 392}}},
        {"up, size 2", kDirUp, 1, 0, 2, false, {{560, 352}}, {{560, 336}}},
        {"up, size 2, bottom-aligned", kDirUp, 1, 0, 2, true, {{560, 352}}, {{560, 352}}},
        {"left, size 2", kDirLeft, 1, 0, 2, false, {{513, 400}}, {{513, 384}}},
        {"left, size 2, bottom-aligned", kDirLeft, 1, 0, 2, true, {{513, 400}}, {{513, 400}}},
        {"right, two spaced",
         kDirRight,
         2,
         1,
         1,
         false,
         {{608, 392}, {608, 440}},
         {{616, 400}, {616, 448}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedStage().geometry[35] = c.bottomAligned ? 1 : 0;  // floating characters' hit box
        cEdChara summoned = Enemy(Hero(), 0, 0, kFloating);
        summoned.nSize = static_cast<int8_t>(c.size);
        summoned.nSettingB0 = 1;
        CommonPalette().charas = {summoned};
        cEdShot rec;
        rec.nCount = static_cast<uint8_t>(c.count);
        rec.nDirection = static_cast<uint8_t>(c.direction);
        rec.formValues[0] = static_cast<int16_t>(c.spacingHbl);
        cEdChara summoner = Enemy(Hero(), 8, 3, kFloating);
        summoner.flows = {OnceFlow({ShotCommand(CCMD_SUMMON_CHARA, rec)})};
        LoadedStage().charas = {Hero(), summoner};
        cPlayScene& scene = Start();
        ASSERT_TRUE(scene.SetStage(1, 1));
        scene.m_nState = PLAY_PLAY;
        const size_t before = scene.Charas().LiveCount();
        ASSERT_EQ(Last(scene).mv.nScrLeft + scene.AxisX().dPos, Dot(8));
        ASSERT_EQ(Last(scene).mv.nScrTop + scene.AxisY().dPos, Dot(3));
        Play(scene, 3);
        ASSERT_EQ(scene.Charas().LiveCount(), before + c.dots.size());
        const int side = 16 * c.size;
        for (size_t i = 0; i < c.dots.size(); ++i) {
            const cCharaBase& made = *scene.Charas().At(scene.Charas().Size() - c.dots.size() + i);
            EXPECT_EQ(made.mv.dX, c.boxes[i].first);
            EXPECT_EQ(made.mv.dY, c.boxes[i].second);
            EXPECT_EQ(made.mv.nHitW, side);
            EXPECT_EQ(made.mv.nHitH, side);
            EXPECT_EQ(made.mv.dRight, c.boxes[i].first + side - 1);
            EXPECT_EQ(made.mv.dBottom, c.boxes[i].second + side - 1);
            EXPECT_EQ(made.ch.dStartX, c.dots[i].first + 16);
            EXPECT_EQ(made.ch.dStartY, c.dots[i].second + 16);
        }
    }
}

TEST_F(PlaySpawnPlace, ShotsAimingAtTheNearestOfSideZeroFindTheHero) {
    // The enemy on the floor at cell (8, 5) (cell 576..607 x 480..511) fires one 16-dot shot
    // upward at speed 50 (5 dots a step): "上" puts it at (576 + 16 - 8, 480 - 16) = (584, 464),
    // centre (592, 472). Side 0 holds only the hero (cell 384..415 x 480..511, centre
    // (400, 496)). Aiming at launch ("軌道変更" 0) or homing from launch ("誘導開始" 0), the
    // first step turns the shot toward (400 - 592, 496 - 472) = (-192, 24) = 24 x (-8, 1), at
    // 5 dots a step: (-40, 5) / sqrt(65). The shot is made in frame 2 and takes its first step in
    // the attacks' pass of that frame.
    const double vx = -40 / std::sqrt(65.0), vy = 5 / std::sqrt(65.0);
    struct Case {
        const char* name;
        int trajectory;
        std::array<int16_t, 3> values;
    };
    const Case cases[] = {
        {"aim at the nearest", 2, {0, 0, 0}},
        {"homing, aim dropped on death", 5, {0, 999, 0}},
        {"homing, target changed on death", 7, {0, 999, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEdShot rec;
        rec.nCount = 1;
        rec.nDirection = kDirUp;
        rec.nSpeed = 50;
        rec.nTrajectory = static_cast<uint8_t>(c.trajectory);
        rec.trajValues = c.values;
        Hero().nSide = 0;  // the stage's hero is of side 1 unless told
        cEdChara enemy = Enemy(Hero(), 8, 5);
        enemy.flows = {OnceFlow({ShotCommand(CCMD_SHOT, rec)})};
        LoadedStage().charas = {Hero(), enemy};
        cPlayScene& scene = Start();
        ASSERT_TRUE(scene.SetStage(1, 1));
        scene.m_nState = PLAY_PLAY;
        Play(scene, 2);
        ASSERT_EQ(scene.Attacks().LiveCount(), 1u);
        const cAttack& shot = *scene.Attacks().At(0);
        EXPECT_NEAR(shot.at.dOwnVx, vx, 1e-9);
        EXPECT_NEAR(shot.at.dOwnVy, vy, 1e-9);
    }
}

TEST_F(PlaySpawnPlace, TheWarpsPlaceTest) {
    // Each character warps 4 half blocks (64 dots) to the right once, in frame 2. The place
    // test reads the corner cells its clamps recorded at the new place, any nonzero hit value
    // blocking, and the block characters other than itself; a flyer that passes through
    // walls stands anywhere.
    struct Case {
        const char* name;
        int flight;
        int blockChara;
        int wallHit;  // hit value of a block at cell (10, 3), 0 for none
        int row;
        bool moves;
    };
    const Case cases[] = {
        // A solid character on the floor at (8, 5) to a free place: only itself is there.
        {"solid character", 0, 1, 0, 5, true},
        // A flyer at (8, 3) into the wall at (10, 3).
        {"wall-passing flyer", kFloating, 0, 1, 3, true},
        {"flyer stopped by walls, hit 1", kFloatingStopped, 0, 1, 3, false},
        {"flyer stopped by walls, hit 2", kFloatingStopped, 0, 2, 3, false},
        {"flyer stopped by walls, free", kFloatingStopped, 0, 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEdCommand warp = Chara(CCMD_WARP, {});
        cEdMove& m = warp.move.emplace();
        m.nMoveMode = 0;
        m.nDirection = kDirRight;
        m.nEndAngle = 4;
        cEdChara warper = Enemy(Hero(), 8, c.row, c.flight);
        warper.bBlockChara = static_cast<uint8_t>(c.blockChara);
        warper.flows = {OnceFlow({warp})};
        cStageData& s = LoadedStage();
        s.charas = {Hero(), warper};
        std::erase_if(s.blocks, [](const cEdBlock& b) { return b.nCellY != 6; });
        if (c.wallHit != 0) {
            cEdBlock wall;
            wall.nCellX = 10;
            wall.nCellY = 3;
            wall.nGraphic = 1;
            wall.nHit = static_cast<uint8_t>(c.wallHit);
            s.blocks.push_back(wall);
        }
        cPlayScene& scene = Start();
        ASSERT_TRUE(scene.SetStage(1, 1));
        scene.m_nState = PLAY_PLAY;
        const double x = Last(scene).mv.dX;
        Play(scene, 2);
        EXPECT_EQ(Last(scene).mv.dX, c.moves ? x + 64 : x);
    }
}

TEST_F(PlaySpawnPlace, TheHerosItemCommandsRunBeforeItsDeletedFlowsGo) {
    // Two "常時" flows of the hero share group a: flow A (ID 1) takes stage item 0, whose
    // command deletes the flows of ID 1; flow B (ID 2) adds 1 to S1. A group lets one of its
    // flows run at a time, so B waits while A holds the group.
    // Frame 1: A starts and holds the group, B cannot start. A takes the item; its command is
    // queued during the hero's flows and runs right after them, deleting A; then the deleted
    // flow goes and its group is released. Frames 2..5: B starts and adds 1 each frame.
    // S1 = 4 after 5 frames. (Run after the release, the deletion would hold the group through
    // frame 2 and leave S1 = 3.)
    cEdCommand remove = Command(CMDSET_ITEM, ICMD_CHANGE_FLOW, {FLOWCHG_DELETE, 1});
    LoadedStage().paletteItems[0].commands = {remove};
    cEdFlow a = Flow({Chara(CCMD_TAKE_ITEM, {1, 0})}, 0, 1);
    cEdFlow b = Flow({StageVar(1, 1, 1)}, 0, 2);
    a.nGroup = b.nGroup = 1;
    Hero().flows = {a, b};
    cPlayScene& scene = Start();
    Play(scene, 5);
    EXPECT_EQ(S(scene, 1), 4);
}

}  // namespace
