// The block tests' edge sampler reads the map's shape once per edge and walks its samples
// directly. On random maps (plain blocks with pass sides, blocks with conditions whose answer
// changes, large hit values) and random objects and edges (sizes 0 and below, degenerate hit
// boxes, dots off the map, infinite and NaN) it must pick exactly the cell the plain sampling
// through the scene's public cell accessors picks.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

#include "actors/chara.h"
#include "play/blank_stage_test.h"
#include "play/cell_access.h"
#include "play_frame_fixture.h"

namespace {

// Edge sampling written plainly: every sample goes through the clamping accessor and the
// scene's cell hit, the horizontal samples' ties resolved toward the middle.
int PlainEdgeCell(cPlayScene& scene, const cCharaBase& o, double x1, double y1, double x2,
                  double y2) {
    const int32_t w = scene.AxisX().nMapDots, h = scene.AxisY().nMapDots;
    const int64_t ix1 = ClampDot(x1, w), iy1 = ClampDot(y1, h);
    const int64_t ix2 = ClampDot(x2, w), iy2 = ClampDot(y2, h);
    const int samples = o.def.nSize < 0 ? 0 : o.def.nSize + 1;
    const auto hitOf = [&](int cell) { return cell < 0 ? 0 : scene.CellHit(cell, o.mv.nSide); };
    int best = -1, bestHit = -1;
    int64_t bestDist = 0;
    for (int k = 0; k < samples; ++k) {
        int64_t sx = ix1, sy = iy1;
        if (ix1 == ix2) {
            sy = iy1 + k * int64_t{o.mv.nBaseHitH - 1};
        } else if (iy1 == iy2) {
            sx = std::clamp<int64_t>(ix1 + k * int64_t{o.mv.nBaseHitW - 1}, 0,
                                     std::max<int64_t>(w - 1, 0));
        } else {
            return -1;  // a slanted edge samples nothing
        }
        const int cell = DotCellIndex(scene, sx, sy);
        const int hit = hitOf(cell);
        const int64_t dist = ix1 == ix2 ? 0 : std::llabs(sx - (ix1 + ix2) / 2);
        if (hit > bestHit || (hit == bestHit && dist < bestDist)) {
            best = cell, bestHit = hit, bestDist = dist;
        }
    }
    return best;
}

class PlayEdgeSampling : public PlayFrameTest {
protected:
    // A random stage of blocks over most of a 20 x 15 map; some judge a stage variable.
    void RandomBlocks(std::mt19937& rng) {
        LoadedStage().blocks.clear();
        const int hits[] = {0, 1, 1, 2, 3, 200};
        for (int row = 0; row < 15; ++row) {
            for (int column = 0; column < 20; ++column) {
                if (rng() % 3 == 0) continue;
                cEdBlock b;
                b.nCellX = static_cast<int16_t>(column);
                b.nCellY = static_cast<int16_t>(row);
                b.nGraphic = static_cast<int16_t>(rng() % 8 == 0 ? 0 : 1);
                b.nHit = static_cast<uint8_t>(hits[rng() % 6]);
                b.nPassSide = static_cast<int8_t>(static_cast<int>(rng() % 4) - 1);
                if (rng() % 6 == 0) b.conds = {StageVarIs(3, 1)};
                LoadedStage().blocks.push_back(b);
            }
        }
    }

    // A dot on or near the map, now and then far off it, infinite or NaN.
    static double RandomDot(std::mt19937& rng, int mapDots) {
        switch (rng() % 16) {
            case 0:
                return std::numeric_limits<double>::quiet_NaN();
            case 1:
                return (rng() % 2 ? 1 : -1) * std::numeric_limits<double>::infinity();
            case 2:
                return (rng() % 2 ? 1 : -1) * 1e300;
            case 3:
                return mapDots - 1 + (rng() % 64);  // at and past the last dot
            case 4:
            case 5:
            case 6:
                return std::uniform_real_distribution<double>(-80, mapDots + 80)(rng);
            default:  // over the stage, inside the empty margin of 10 cells
                return std::uniform_real_distribution<double>(300, mapDots - 300)(rng);
        }
    }
};

TEST_F(PlayEdgeSampling, PicksTheCellThePlainSamplingPicks) {
    std::mt19937 rng(20261213);
    int vertical = 0, horizontal = 0, hits = 0;
    for (int stage = 0; stage < 6; ++stage) {
        RandomBlocks(rng);
        cPlayScene scene;
        Start(scene);
        if (stage == 5) {
            // Axes reaching past the map's cells: every sample's cell is clamped to the map.
            scene.AxisX().nMapDots += 90;
            scene.AxisY().nMapDots += 70;
        }
        cHero& o = *scene.HeroObject();
        const int w = scene.AxisX().nMapDots, h = scene.AxisY().nMapDots;
        for (int n = 0; n < 20000; ++n) {
            if (n % 500 == 0) scene.StageVars()[3] = static_cast<int32_t>(rng() % 2);
            o.def.nSize = static_cast<int8_t>(static_cast<int>(rng() % 14) - 3);
            o.mv.nBaseHitW = static_cast<int32_t>(rng() % 72) - 2;
            o.mv.nBaseHitH = static_cast<int32_t>(rng() % 72) - 2;
            o.mv.nSide = static_cast<int32_t>(rng() % 4);
            double x1 = RandomDot(rng, w), y1 = RandomDot(rng, h);
            double x2 = RandomDot(rng, w), y2 = RandomDot(rng, h);
            switch (rng() % 5) {
                case 0:
                case 1:
                    x2 = x1;
                    break;
                case 2:
                case 3:
                    y2 = y1;
                    break;
                default:
                    break;  // slanted, or equal only once clamped
            }
            const int want = PlainEdgeCell(scene, o, x1, y1, x2, y2);
            ASSERT_EQ(scene.FindEdgeCell(o, x1, y1, x2, y2), want)
                << "stage " << stage << " case " << n << ": (" << x1 << ", " << y1 << ") - (" << x2
                << ", " << y2 << ") size " << int{o.def.nSize} << " base " << o.mv.nBaseHitW
                << " x " << o.mv.nBaseHitH << " side " << o.mv.nSide;
            vertical += x1 == x2;
            horizontal += y1 == y2;
            hits += want >= 0 && scene.CellHit(want, o.mv.nSide) != 0;
        }
    }
    // The cases reached what they are meant to reach.
    EXPECT_GT(vertical, 30000);
    EXPECT_GT(horizontal, 30000);
    EXPECT_GT(hits, 12000);
}

// The wall and floor tests act on the hit of the cell their edge picks, on random places on
// random maps the hit plain sampling and a fresh test of that cell give: a computer-operated
// walker is pushed by every positive hit and lands on any hit but 0, its foot cell the cell
// picked; the hero dies on a deadly block (2) and is pushed by the others.
TEST_F(PlayEdgeSampling, WallAndFloorTestsActOnThePickedCellsHit) {
    std::mt19937 rng(7);
    int pushes = 0, landings = 0, deaths = 0;
    for (int stage = 0; stage < 4; ++stage) {
        RandomBlocks(rng);
        cPlayScene scene;
        Start(scene);
        cEdChara def = Placement(0, 0, 1);
        cChara& cpu = scene.Charas().Emplace<cChara>(99, 1);
        cpu.Init(99, def, nullptr, 0, 0, 0);
        cHero& hero = *scene.HeroObject();
        const int w = scene.AxisX().nMapDots, h = scene.AxisY().nMapDots;
        for (int n = 0; n < 4000; ++n) {
            if (n % 100 == 0) scene.StageVars()[3] = static_cast<int32_t>(rng() % 2);
            const bool player = rng() % 2 == 0;
            cCharaBase& o = player ? static_cast<cCharaBase&>(hero) : cpu;
            o.def.nSize = static_cast<int8_t>(rng() % 4);
            o.mv.nSide = static_cast<int32_t>(rng() % 4);
            const double x = std::uniform_real_distribution<double>(280, w - 280)(rng);
            const double y = std::uniform_real_distribution<double>(280, h - 280)(rng);
            const auto place = [&] {
                o.ch = CharaState{};
                o.mv.dVx = o.mv.dVy = 0;
                o.mv.dX = x;
                o.mv.dY = y;
                o.ClampX(CLAMP_MAP);
                o.ClampY(CLAMP_MAP);
            };
            const auto plainHit = [&](double x1, double y1, double x2, double y2) {
                const int cell = PlainEdgeCell(scene, o, x1, y1, x2, y2);
                return std::pair{cell, cell < 0 ? 0 : scene.CellHit(cell, o.mv.nSide)};
            };
            const auto kills = [&](int hit) { return player && hit == BLOCK_HIT_DEADLY; };
            const auto pushedBy = [&](int hit) { return hit > 0 && !kills(hit) ? 1 : 0; };

            place();
            int hit = plainHit(o.mv.dX, o.mv.dY, o.mv.dX, o.mv.dBottom).second;
            ASSERT_EQ(scene.TestBlockLeft(o), kills(hit) ? BLOCK_TEST_DESTROYED : 0) << n;
            ASSERT_EQ(o.ch.bPushedLeft, pushedBy(hit)) << "left, case " << n;
            pushes += pushedBy(hit);
            deaths += kills(hit);

            place();
            hit = plainHit(o.mv.dRight, o.mv.dY, o.mv.dRight, o.mv.dBottom).second;
            ASSERT_EQ(scene.TestBlockRight(o), kills(hit) ? BLOCK_TEST_DESTROYED : 0) << n;
            ASSERT_EQ(o.ch.bPushedRight, pushedBy(hit)) << "right, case " << n;

            place();
            const auto [cell, floorHit] =
                plainHit(o.mv.dX, o.mv.dBottom, o.mv.dRight, o.mv.dBottom);
            ASSERT_EQ(scene.TestFloor(o), kills(floorHit) ? BLOCK_TEST_DESTROYED : 0) << n;
            if (floorHit == 0 || !player) {
                ASSERT_EQ(o.ch.nFootCell, floorHit == 0 ? -1 : cell) << "floor, case " << n;
            }
            landings += floorHit != 0;
        }
    }
    EXPECT_GT(pushes, 2000);
    EXPECT_GT(landings, 2000);
    EXPECT_GT(deaths, 200);
}

}  // namespace
