// The hero's later miss checks on small stages, each arranged one frame before it happens:
// a ceiling that drops the hero below a scrolling screen, solid characters that crush it,
// push it into a deadly block or a wall, or push it down onto a deadly row.
#include <algorithm>
#include <functional>

#include "actors/chara.h"
#include "play_frame_fixture.h"

namespace {

class PlayFrameMiss : public PlayFrameTest {
protected:
    // A solid character placed out of the way; tests move it next to the hero.
    static cEdChara SolidChara(int column) {
        cEdChara c = Placement(column, 2, 1);
        c.bBlockChara = 1;
        c.nFlight = 1;  // floats and passes blocks: it stays where it is put
        return c;
    }
    static void PutAt(cCharaBase& c, double x, double y) {
        c.mv.dX = x;
        c.mv.dY = y;
        c.BoundX();
        c.BoundY();
        c.SavePosition();
    }
    // The hero standing on the floor of stage row 6 at x, about to sink into it (so the floor
    // test lands it in the coming step).
    void StandHeroAt(cPlayScene& scene, double x) {
        Play(scene, 30);
        cHero& hero = *scene.HeroObject();
        ASSERT_EQ(hero.ch.bFalling, 0);
        PutAt(hero, x, hero.mv.dY);
        hero.mv.dVy = 2;
    }
};

struct MissCase {
    const char* tag;
    // Shapes the stage before it is set up.
    std::function<void(cStageData&)> build;
    // Arranges the scene for the frame that misses.
    std::function<void(cPlayScene&)> arrange;
};

TEST_F(PlayFrameMiss, LaterMissChecksEachReachedOnATailoredStage) {
    const MissCase cases[] = {
        // A rising hero whose head meets a ceiling is dropped back below the bottom edge of a
        // vertically auto-scrolling screen that it had just come back into.
        {"Dead 5",
         [this](cStageData& s) {
             s.nHeight = 30;
             s.nAutoScrollY = 1;
             s.nAutoSpeedY = 0;
             s.charas = {Placement(4, 20, 0)};
             for (int c = 0; c < 10; ++c) AddBlock(c, 19, 1);
         },
         [](cPlayScene& scene) {
             cHero& hero = *scene.HeroObject();
             PutAt(hero, CellDot(4), CellDot(20));
             hero.mv.dVy = -6;
             hero.ch.bFalling = 1;
             // Rows the screen bottom may hold: pushed once the top is this far below the
             // screen's top.
             const int32_t pushedAt = 480 - hero.mv.nCellH + 2 * hero.mv.nInsetY;
             scene.AxisY().dPos = static_cast<double>(CellDot(20) - pushedAt - 2);
         }},
        // Two solid characters of the hero's height close in from both sides.
        {"Dead 6",
         [](cStageData& s) {
             s.charas.push_back(SolidChara(15));
             s.charas.push_back(SolidChara(17));
         },
         [this](cPlayScene& scene) {
             StandHeroAt(scene, CellDot(8));
             const cHero& hero = *scene.HeroObject();
             cCharaBase& left = *scene.Charas().At(0);
             cCharaBase& right = *scene.Charas().At(1);
             // Bottom-aligned with the hero and at least as tall: each covers its whole side.
             ASSERT_GE(left.mv.nHitH, hero.mv.nHitH);
             const double top = hero.mv.dBottom + 1 - left.mv.nHitH;
             PutAt(left, hero.mv.dX + 4 - left.mv.nHitW, top);
             PutAt(right, hero.mv.dRight - 3, top);
         }},
        // A solid character pushes the hero sideways into a deadly block.
        {"Dead 7",
         [this](cStageData& s) {
             s.charas.push_back(SolidChara(15));
             AddBlock(9, 5, 2);
         },
         [this](cPlayScene& scene) {
             const int32_t w = scene.HeroObject()->mv.nHitW;
             StandHeroAt(scene, CellDot(9) - w - 2);
             const cHero& hero = *scene.HeroObject();
             cCharaBase& k = *scene.Charas().At(0);
             // Its right edge 10 dots into the hero, below the hero's top.
             PutAt(k, hero.mv.dX + 10 - k.mv.nHitW + 1, hero.mv.dY + 6);
         }},
        // Squeezed sideways in the air between two solid characters, the hero is pushed down
        // under them, through its one-row floor onto a deadly row.
        {"Dead 8",
         [this](cStageData& s) {
             s.charas.push_back(SolidChara(15));
             s.charas.push_back(SolidChara(17));
             AddBlock(8, 7, 2);
         },
         [this](cPlayScene& scene) {
             StandHeroAt(scene, CellDot(8));
             const cHero& hero = *scene.HeroObject();
             cCharaBase& left = *scene.Charas().At(0);
             cCharaBase& right = *scene.Charas().At(1);
             // Both end 40 dots below the hero's top and start below it.
             const double top = hero.mv.dY + 40 - left.mv.nHitH;
             ASSERT_GT(top, hero.mv.dY);
             ASSERT_LE(top, hero.mv.dY + hero.mv.nHitH / 2);
             PutAt(left, hero.mv.dX + 4 - left.mv.nHitW, top);
             PutAt(right, hero.mv.dRight - 3, top);
         }},
        // A solid character pushes the hero into a wall, which pushes it back: both sides.
        {"Dead 9",
         [this](cStageData& s) {
             s.charas.push_back(SolidChara(15));
             AddBlock(9, 5, 1);
             AddBlock(9, 4, 1);
         },
         [this](cPlayScene& scene) {
             const int32_t w = scene.HeroObject()->mv.nHitW;
             StandHeroAt(scene, CellDot(9) - w - 2);
             const cHero& hero = *scene.HeroObject();
             cCharaBase& k = *scene.Charas().At(0);
             PutAt(k, hero.mv.dX + 10 - k.mv.nHitW + 1, hero.mv.dY + 6);
         }},
    };
    for (const MissCase& c : cases) {
        for (const int level : {1, 3}) {
            SCOPED_TRACE(std::string(c.tag) + " f=" + std::to_string(level));
            ResetStage();
            cStageData& s = LoadedStage();
            s.charas = {Placement(8, 5, 0)};
            s.nHitLevel = level;
            AddFloor(6);
            c.build(s);
            cPlayScene scene;
            Start(scene);
            c.arrange(scene);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(Misses().empty());
            events.clear();
            sounds.clear();
            Play(scene, 1);
            EXPECT_EQ(Misses(), std::vector<std::string>{c.tag});
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), 8), sounds.end());
            EXPECT_TRUE(scene.HeroObject()->ch.bDying);
        }
    }
}

}  // namespace
