// The block and screen tests of a moving object (a character or the hero) after each
// horizontal or vertical movement step: sampling the cells along an edge, pushing the object
// out of solid cells by whole cells, landing and ceilings, the block triggers, and the screen
// limits of the hero while a scroll axis scrolls by itself.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "actors/actor_math.h"
#include "actors/chara_base.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "data/stage/stage.h"
#include "data/system/behaviour_switches.h"
#include "play/block_tests.h"
#include "play/cell_access.h"
#include "play/play_scene.h"

namespace {

constexpr int kTriggerBlockBeside = 10;  // 自分の左右にブロックが当たった時
constexpr int kTriggerBlockLeft = 11;    // 自分の左にブロックが当たった時
constexpr int kTriggerBlockRight = 12;   // 自分の右にブロックが当たった時

// A moving object that neither falls nor meets blocks is never tested.
bool SkipsBlocks(const cCharaBase& o) {
    return o.mv.bNoGravity && o.mv.nBlockMode == BLOCK_PASS;
}

bool DiesOnBlocks(const cCharaBase& o) {
    return o.mv.bNoGravity && o.mv.nBlockMode == BLOCK_DESTROY;
}

bool IsPlayer(const cCharaBase& o) {
    return o.mv.nOperator == 0;
}

// Whether a hit value stops the object like a wall (solid, or deadly only to the player).
bool Stops(int hit, const cCharaBase& o) {
    return hit == BLOCK_HIT_SOLID || (hit == BLOCK_HIT_DEADLY && !IsPlayer(o)) ||
           hit > BLOCK_HIT_DEADLY;
}

bool Kills(int hit, const cCharaBase& o) {
    return hit == BLOCK_HIT_DEADLY && IsPlayer(o);
}

// A wall stopped the object on one side: the side is kept for the turn commands, and the bump
// for a ground walker's next step, which turns it round (a block has no identity to follow).
void RecordWallBump(cCharaBase& o, int side) {
    o.ch.nLastWallSide = side;
    o.ch.bWallBump = 1;
    o.ch.nBumpedId = -1;
}

// The size multiplier the samples count by. A resize may leave 0 or a negative value behind;
// below 1 an object still has its two ends sampled.
int SampleMultiplier(const cCharaBase& o) {
    return std::max<int>(o.def.nSize, 1);
}

int64_t Trunc64(double v) {
    if (!(v == v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -1e15, 1e15));
}

}  // namespace

int cPlayScene::SampleHit(int cell, const cCharaBase& object) {
    return cell < 0 ? 0 : CellHit(cell, object.mv.nSide);
}

namespace {

// The map's shape read once for the samples of one edge: a sample is then two clamps, a shift
// and a byte read (most cells are empty) instead of the full accessor chain, which re-reads
// the axes and the map's size for every sample. It gives exactly what DotCellIndex and
// SampleHit give: dots clamped to the map, cells clamped to the rows, -1 without cells.
class EdgeSampler {
public:
    EdgeSampler(const cScrollAxis& ax, const cScrollAxis& ay, const PlayMap& map)
        : m_lastX(std::max<int64_t>(ax.nMapDots - 1, 0)),
          m_lastY(std::max<int64_t>(ay.nMapDots - 1, 0)),
          m_shift(map.nShift),
          m_lastColumn((1 << map.nShift) - 1),
          m_lastRow(static_cast<int>(map.cells.size() >> map.nShift) - 1),
          m_noCells(map.cells.empty()),
          m_kinds(map.hitKinds.data()),
          m_hits(map.hits.data()),
          m_hitCount(map.hitKinds.size()) {}

    int64_t ClampX(int64_t x) const { return Within<int64_t>(x, 0, m_lastX); }
    int64_t ClampY(int64_t y) const { return Within<int64_t>(y, 0, m_lastY); }
    // The column and the row of dots already clamped to the map.
    int Column(int64_t cx) const { return Within(static_cast<int>(cx >> 5), 0, m_lastColumn); }
    int Row(int64_t cy) const { return Within(static_cast<int>(cy >> 5), 0, m_lastRow); }
    int Index(int column, int row) const { return m_noCells ? -1 : column + (row << m_shift); }

    // The hit of `cell` for `side`; a block with conditions goes to the scene's judge.
    template <class Judge>
    int Hit(int cell, int side, Judge&& judge) const {
        if (cell < 0 || static_cast<size_t>(cell) >= m_hitCount) return 0;
        const size_t i = static_cast<size_t>(cell);
        switch (m_kinds[i]) {
            case kCellEmpty:
                return 0;
            case kCellPlain:
                return m_hits[i].passSide == side ? 0 : m_hits[i].hit;
            default:
                return judge(cell, side);
        }
    }

private:
    // std::clamp's own order of tests, so that a map without rows clamps as the accessor does.
    template <class T>
    static T Within(T v, T lo, T hi) {
        return v < lo ? lo : hi < v ? hi : v;
    }

    int64_t m_lastX, m_lastY;
    int m_shift, m_lastColumn, m_lastRow;
    bool m_noCells;
    const uint8_t* m_kinds;
    const CellHitInfo* m_hits;
    size_t m_hitCount;
};

}  // namespace

int cPlayScene::FindEdgeCell(const cCharaBase& object, double x1, double y1, double x2, double y2) {
    const int32_t w = m_axisX.nMapDots, h = m_axisY.nMapDots;
    const int64_t ix1 = ClampDot(x1, w);
    const int64_t iy1 = ClampDot(y1, h);
    const int64_t ix2 = ClampDot(x2, w);
    const int64_t iy2 = ClampDot(y2, h);
    const int samples = object.def.nSize < 0 ? 0 : object.def.nSize + 1;
    const int side = object.mv.nSide;
    const EdgeSampler map(m_axisX, m_axisY, m_map);
    const auto judge = [this](int cell, int s) { return JudgedCellHit(cell, s); };
    int best = -1, bestHit = -1;
    if (ix1 == ix2) {
        // A vertical edge: one column for every sample.
        const int column = map.Column(ix1);
        const int64_t step = object.mv.nBaseHitH - 1;
        for (int k = 0; k < samples; ++k) {
            const int cell = map.Index(column, map.Row(map.ClampY(iy1 + k * step)));
            const int hit = map.Hit(cell, side, judge);
            if (hit > bestHit) best = cell, bestHit = hit;
        }
    } else if (iy1 == iy2) {
        // A horizontal edge: one row; equal hits go to the sample nearest the middle.
        const int row = map.Row(iy1);
        const int64_t step = object.mv.nBaseHitW - 1;
        const int64_t mid = (ix1 + ix2) / 2;
        int64_t bestDist = 0;
        for (int k = 0; k < samples; ++k) {
            const int64_t sx = map.ClampX(ix1 + k * step);
            const int cell = map.Index(map.Column(sx), row);
            const int hit = map.Hit(cell, side, judge);
            const int64_t dist = std::llabs(sx - mid);
            if (hit > bestHit || (hit == bestHit && dist < bestDist)) {
                best = cell, bestHit = hit, bestDist = dist;
            }
        }
    }
    return best;
}

int cPlayScene::FindFloorCell(const cCharaBase& object) {
    const int m = SampleMultiplier(object);
    const int n = (m & 1) ? m + 2 : m + 1;
    const int64_t x = Trunc64(object.mv.dX);
    const int64_t right = Trunc64(object.mv.dRight);
    const int64_t bottom = Trunc64(object.mv.dBottom);
    const int64_t step = object.mv.nHitW / (n - 1);
    const int64_t mid = (x + right) / 2;
    int best = -1, bestHit = -1;
    int64_t bestDist = 0;
    for (int k = 0; k < n; ++k) {
        // The last sample sits exactly on the right edge, whatever the division left over.
        const int64_t sx = k == n - 1 ? right : x + k * step;
        const int cell = DotCellIndex(*this, sx, bottom);
        const int hit = SampleHit(cell, object);
        const int64_t dist = std::llabs(sx - mid);
        if (hit > bestHit || (hit == bestHit && dist < bestDist)) {
            best = cell, bestHit = hit, bestDist = dist;
        }
    }
    return best;
}

int cPlayScene::FindCornerCell(int x1, int y1, int x2, int y2, int side) {
    const int corners[4][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
    int best = -1, bestHit = 0;
    for (const auto& c : corners) {
        const int cell = CellIndex(c[0], c[1]);
        const int hit = cell < 0 ? 0 : CellHit(cell, side);
        if (hit > bestHit) best = cell, bestHit = hit;
    }
    return best;
}

void cPlayScene::StickToGround(cCharaBase& object) {
    MoverState& mv = object.mv;
    if (OldGroundStick()) {
        if (mv.dVy >= 0) mv.dVy += 1.0;
        return;
    }
    const double f = Stage().StepsPerFrameReal;
    if (mv.dVy < 0 || mv.dVy > 1 / f || object.ch.bRiding || object.ch.bFalling) return;
    const double below = mv.dBottom + 4;
    const int cell = FindEdgeCell(object, mv.dX + mv.dVx, below, mv.dRight + mv.dVx, below);
    if (SampleHit(cell, object) != 0) mv.dVy = 7 / f;
}

int cPlayScene::TestBlockLeft(cCharaBase& object) {
    if (SkipsBlocks(object)) return BLOCK_TEST_OK;
    MoverState& mv = object.mv;
    const int hit = SampleHit(FindEdgeCell(object, mv.dX, mv.dY, mv.dX, mv.dBottom), object);
    if (Stops(hit, object)) {
        if (DiesOnBlocks(object)) return BLOCK_TEST_DESTROYED;
        object.ch.bPushedLeft = 1;
        mv.dImpulseX = 0;
        const int64_t x = Trunc64(mv.dX);
        mv.dX = static_cast<double>(x + 32 - (x % 32));
        object.BoundX();
        RecordWallBump(object, 0);
        FlowRunner& flows = Flows();
        flows.FireTrigger(object, trig::kBlockHit);
        flows.FireTrigger(object, kTriggerBlockBeside);
        flows.FireTrigger(object, kTriggerBlockLeft);
    } else if (Kills(hit, object)) {
        return BLOCK_TEST_DESTROYED;
    }
    return BLOCK_TEST_OK;
}

int cPlayScene::TestBlockRight(cCharaBase& object) {
    if (SkipsBlocks(object)) return BLOCK_TEST_OK;
    MoverState& mv = object.mv;
    const int hit =
        SampleHit(FindEdgeCell(object, mv.dRight, mv.dY, mv.dRight, mv.dBottom), object);
    if (Stops(hit, object)) {
        if (DiesOnBlocks(object)) return BLOCK_TEST_DESTROYED;
        object.ch.bPushedRight = 1;
        mv.dImpulseX = 0;
        mv.dX -= static_cast<double>((Trunc64(mv.dRight) % 32) + 1);
        object.BoundX();
        RecordWallBump(object, 1);
        FlowRunner& flows = Flows();
        flows.FireTrigger(object, trig::kBlockHit);
        flows.FireTrigger(object, kTriggerBlockBeside);
        flows.FireTrigger(object, kTriggerBlockRight);
    } else if (Kills(hit, object)) {
        return BLOCK_TEST_DESTROYED;
    }
    return BLOCK_TEST_OK;
}

int cPlayScene::TestBlocksX(cCharaBase& object) {
    const bool rightFirst =
        (object.mv.bNoGravity && object.mv.nBlockMode == BLOCK_STOP) || object.mv.dVx > 0;
    if (rightFirst) {
        if (TestBlockRight(object) == BLOCK_TEST_DESTROYED) return BLOCK_TEST_DESTROYED;
        return TestBlockLeft(object);
    }
    if (TestBlockLeft(object) == BLOCK_TEST_DESTROYED) return BLOCK_TEST_DESTROYED;
    return TestBlockRight(object);
}

int cPlayScene::TestBlocksXAgain(cCharaBase& object) {
    const int right = TestBlockRight(object);
    const int left = TestBlockLeft(object);
    return right == BLOCK_TEST_DESTROYED || left == BLOCK_TEST_DESTROYED ? BLOCK_TEST_DESTROYED
                                                                         : BLOCK_TEST_OK;
}

int cPlayScene::LandOnFloorCell(cCharaBase& object, int hit, int cell, bool findFloor) {
    MoverState& mv = object.mv;
    CharaState& ch = object.ch;
    if (hit == BLOCK_HIT_DEADLY) {
        ch.nLastFootCell = cell;
        if (IsPlayer(object)) return BLOCK_TEST_DESTROYED;
    }
    if (DiesOnBlocks(object)) return BLOCK_TEST_DESTROYED;
    // A jump passes up through the floor it rises from unless the project lands it at once.
    if (!LandWhileRising() && !mv.bNoGravity && mv.dVy < 0) return kFloorRising;
    if (hit != BLOCK_HIT_DEADLY) {
        if (findFloor && IsPlayer(object)) ch.nFootCell = FindFloorCell(object);
        ch.nLastFootCell = ch.nFootCell;
    }
    object.LandOnGround();
    return BLOCK_TEST_OK;
}

int cPlayScene::TestFloor(cCharaBase& object) {
    if (SkipsBlocks(object)) return BLOCK_TEST_OK;
    MoverState& mv = object.mv;
    CharaState& ch = object.ch;
    const int cell = FindEdgeCell(object, mv.dX, mv.dBottom, mv.dRight, mv.dBottom);
    const int hit = SampleHit(cell, object);
    ch.nFootCell = cell;
    if (hit == BLOCK_HIT_NONE) {
        ch.nFootCell = -1;
        ++ch.nNoGroundSteps;
        if (ch.nNoGroundSteps >= Stage().EightFrameSteps && (!IsPlayer(object) || !ch.bRiding))
            ch.bFalling = 1;
        return BLOCK_TEST_OK;
    }
    const int r = LandOnFloorCell(object, hit, cell, true);
    return r == kFloorRising ? BLOCK_TEST_OK : r;
}

int cPlayScene::TestCeiling(cCharaBase& object) {
    if (SkipsBlocks(object)) return BLOCK_TEST_OK;
    MoverState& mv = object.mv;
    const int hit = SampleHit(FindEdgeCell(object, mv.dX, mv.dY, mv.dRight, mv.dY), object);
    if (Stops(hit, object)) {
        if (DiesOnBlocks(object)) return BLOCK_TEST_DESTROYED;
        object.HitCeiling();
    } else if (Kills(hit, object)) {
        return BLOCK_TEST_DESTROYED;
    }
    return BLOCK_TEST_OK;
}

int cPlayScene::TestBlocksY(cCharaBase& object) {
    object.ch.nFootCell = -1;
    const bool floorFirst =
        (object.mv.bNoGravity && object.mv.nBlockMode == BLOCK_STOP) || object.mv.dVy > 0;
    if (floorFirst) {
        if (TestFloor(object) == BLOCK_TEST_DESTROYED) return BLOCK_TEST_DESTROYED;
        return TestCeiling(object);
    }
    if (TestCeiling(object) == BLOCK_TEST_DESTROYED) return BLOCK_TEST_DESTROYED;
    return TestFloor(object);
}

int cPlayScene::TestBlocksYAgain(cCharaBase& object) {
    if (SkipsBlocks(object)) return BLOCK_TEST_OK;
    MoverState& mv = object.mv;
    const int cell = FindEdgeCell(object, mv.dX, mv.dBottom, mv.dRight, mv.dBottom);
    const int hit = SampleHit(cell, object);
    if (hit != BLOCK_HIT_NONE) {
        object.ch.nFootCell = cell;
        const int r = LandOnFloorCell(object, hit, cell, true);
        if (r == kFloorRising) return BLOCK_TEST_OK;
        if (r == BLOCK_TEST_DESTROYED) return r;
    }
    return TestCeiling(object);
}

int cPlayScene::ClampHeroX(cHero& hero) {
    // The screen keeps the hero while the axis scrolls by itself, held at its end or not.
    if (!m_axisX.bAuto && !hero.mv.bNoGravity) return 0;
    hero.CalcScreenRect();
    const MoverState& mv = hero.mv;
    if (mv.nScrLeft + mv.nInsetX < 0) {
        hero.ch.bPushedLeft = 1;
        hero.mv.dX = m_axisX.dPos;
    } else if (mv.nScrRight - mv.nInsetX + 1 >= 640) {
        hero.ch.bPushedRight = 1;
        hero.mv.dX = m_axisX.dPos + 640 - mv.nHitW - 1;
    }
    hero.BoundX();
    return 0;
}

int cPlayScene::ClampHeroY(cHero& hero) {
    if (!m_axisY.bAuto && !hero.mv.bNoGravity) return 0;
    hero.CalcScreenRect();
    const MoverState& mv = hero.mv;
    int result = 0;
    if (mv.nScrTop + mv.nInsetY < 0) {
        hero.ch.bPushedTop = 1;
        hero.mv.dY = m_axisY.dPos;
    } else if (mv.nScrBottom - mv.nInsetY + 1 >= 480) {
        hero.ch.bPushedBottom = 1;
        hero.mv.dY = m_axisY.dPos + 480 - mv.nHitH - 1;
        // Below an upward-scrolling screen the hero has fallen out of the game.
        if (!hero.mv.bNoGravity) result = BLOCK_TEST_DESTROYED;
    }
    hero.BoundY();
    return result;
}
