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

// The cell an edge's samples picked and its hit. A block with conditions is judged again when
// its hit is asked for, as a fresh test of the cell would. The sampling is inlined into each
// test: returned from a call, this small record goes through memory and the test's first read
// of it waits for the stores.
struct EdgeSample {
    int cell = -1;
    int hit = 0;
    bool judged = false;
};

// The samples along one edge of one object, with the map's shape read once: a sample is then
// a clamp, a shift and a byte read (most cells are empty) instead of the full accessor chain,
// which re-reads the axes and the map's size for every sample. It gives exactly what
// DotCellIndex and the scene's CellHit give: dots clamped to the map, cells clamped to the
// rows, -1 without cells. A block with conditions is judged by the scene.
class EdgeSampler {
public:
    EdgeSampler(cPlayScene& scene, const cCharaBase& object)
        : m_scene(scene),
          m_map(scene.Map()),
          m_mapW(scene.AxisX().nMapDots),
          m_mapH(scene.AxisY().nMapDots),
          m_lastX(std::max<int32_t>(m_mapW - 1, 0)),
          m_lastY(std::max<int32_t>(m_mapH - 1, 0)),
          m_samples(object.def.nSize < 0 ? 0 : object.def.nSize + 1),
          m_side(object.mv.nSide),
          m_stepDown(object.mv.nBaseHitH - 1),
          m_stepAcross(object.mv.nBaseHitW - 1) {}

    // The cell of the edge from (x1, y1) to (x2, y2): the samples of a vertical or a
    // horizontal edge (vertical when both are, once clamped), none for a slanted one.
    [[gnu::always_inline]] EdgeSample Edge(double x1, double y1, double x2, double y2) const {
        const int64_t ix1 = DotX(x1), ix2 = x2 == x1 ? ix1 : DotX(x2);
        const int64_t iy1 = DotY(y1);
        if (ix1 == ix2) return Down(ix1, iy1);
        const int64_t iy2 = y2 == y1 ? iy1 : DotY(y2);
        return iy1 == iy2 ? Across(ix1, ix2, iy1) : EdgeSample{};
    }
    // The same for an edge known to be vertical: x1 == x2.
    [[gnu::always_inline]] EdgeSample VerticalEdge(double x, double y1) const {
        return Down(DotX(x), DotY(y1));
    }
    // The same for an edge known to lie along one row: y1 == y2.
    [[gnu::always_inline]] EdgeSample HorizontalEdge(double x1, double x2, double y) const {
        const int64_t ix1 = DotX(x1), ix2 = DotX(x2), iy = DotY(y);
        return ix1 == ix2 ? Down(ix1, iy) : Across(ix1, ix2, iy);
    }
    // What testing the picked cell gives: 0 for none.
    int HitOf(const EdgeSample& s) const {
        if (s.cell < 0) return 0;
        return s.judged ? m_scene.cPlayScene::CellHit(s.cell, m_side) : s.hit;
    }

private:
    int64_t DotX(double x) const { return ClampDot(x, m_mapW); }
    int64_t DotY(double y) const { return ClampDot(y, m_mapH); }

    // A map whose rows cover the axes' dots and whose hit entries cover its cells: a dot
    // clamped to the axes then lies in a cell of the map as it is, with nothing to clamp or
    // check. Every stage's map is made so; anything else takes the careful way.
    bool Direct() const {
        const size_t rows = m_map.cells.size() >> m_map.nShift;
        return rows > 0 && (m_lastX >> 5) < (int64_t{1} << m_map.nShift) &&
               static_cast<size_t>(m_lastY >> 5) < rows &&
               m_map.hitKinds.size() >= (rows << m_map.nShift) &&
               m_map.hits.size() >= (rows << m_map.nShift);
    }
    [[gnu::always_inline]] EdgeSample Down(int64_t ix, int64_t iy) const {
        return Direct() ? Down<DirectCells>(ix, iy) : Down<CarefulCells>(ix, iy);
    }
    [[gnu::always_inline]] EdgeSample Across(int64_t ix1, int64_t ix2, int64_t iy) const {
        return Direct() ? Across<DirectCells>(ix1, ix2, iy) : Across<CarefulCells>(ix1, ix2, iy);
    }

    // The cells of dots already clamped to the axes, each clamped to the map, -1 without
    // cells, and their hits, 0 off the hit entries: the accessors' own steps.
    struct CarefulCells {
        const PlayMap& map;
        int Column(int64_t cx) const {
            return Within(static_cast<int>(cx >> 5), 0, (1 << map.nShift) - 1);
        }
        int Row(int64_t cy) const {
            return Within(static_cast<int>(cy >> 5), 0,
                          static_cast<int>(map.cells.size() >> map.nShift) - 1);
        }
        int Index(int column, int row) const {
            return map.cells.empty() ? -1 : column + (row << map.nShift);
        }
        bool OnEntries(int cell) const {
            return cell >= 0 && static_cast<size_t>(cell) < map.hitKinds.size();
        }
    };
    // The same on a map checked Direct: every step is the plain one.
    struct DirectCells {
        const PlayMap& map;
        int Column(int64_t cx) const { return static_cast<int>(cx >> 5); }
        int Row(int64_t cy) const { return static_cast<int>(cy >> 5); }
        int Index(int column, int row) const { return column + (row << map.nShift); }
        bool OnEntries(int) const { return true; }
    };

    // One column, a sample every base height down from the top.
    template <class Cells>
    [[gnu::always_inline]] EdgeSample Down(int64_t ix, int64_t iy) const {
        const Cells cells{m_map};
        const int column = cells.Column(ix);
        EdgeSample best{-1, -1, false};
        for (int k = 0; k < m_samples; ++k) {
            const int64_t sy = Within<int64_t>(iy + k * m_stepDown, 0, m_lastY);
            const int cell = cells.Index(column, cells.Row(sy));
            bool judged = false;
            const int hit = cells.OnEntries(cell) ? Hit(cell, judged) : 0;
            if (hit > best.hit) best = {cell, hit, judged};
        }
        return best;
    }
    // One row, a sample every base width across; equal hits go to the sample nearest the
    // middle.
    template <class Cells>
    [[gnu::always_inline]] EdgeSample Across(int64_t ix1, int64_t ix2, int64_t iy) const {
        const Cells cells{m_map};
        const int row = cells.Row(iy);
        const int64_t mid = (ix1 + ix2) / 2;
        EdgeSample best{-1, -1, false};
        int64_t bestDist = 0;
        for (int k = 0; k < m_samples; ++k) {
            const int64_t sx = Within<int64_t>(ix1 + k * m_stepAcross, 0, m_lastX);
            const int cell = cells.Index(cells.Column(sx), row);
            bool judged = false;
            const int hit = cells.OnEntries(cell) ? Hit(cell, judged) : 0;
            const int64_t dist = std::llabs(sx - mid);
            if (hit > best.hit || (hit == best.hit && dist < bestDist)) {
                best = {cell, hit, judged};
                bestDist = dist;
            }
        }
        return best;
    }

    // The hit of a cell on the hit entries: PlayMap::PlainHit's switch, written out here
    // because through its out-parameter the hottest loop of a sub-step measured 2 % slower.
    int Hit(int cell, bool& judged) const {
        const size_t i = static_cast<size_t>(cell);
        switch (m_map.hitKinds[i]) {
            case kCellEmpty:
                return 0;
            case kCellPlain:
                return m_map.hits[i].passSide == m_side ? 0 : m_map.hits[i].hit;
            default:
                judged = true;
                return m_scene.cPlayScene::CellHit(cell, m_side);
        }
    }

    // std::clamp's own order of tests, so that a map without rows clamps as the accessor does.
    template <class T>
    static T Within(T v, T lo, T hi) {
        return v < lo ? lo : hi < v ? hi : v;
    }

    cPlayScene& m_scene;
    const PlayMap& m_map;
    int32_t m_mapW, m_mapH;
    int64_t m_lastX, m_lastY;
    int m_samples, m_side;
    int64_t m_stepDown, m_stepAcross;
};

}  // namespace

int cPlayScene::FindEdgeCell(const cCharaBase& object, double x1, double y1, double x2, double y2) {
    return EdgeSampler(*this, object).Edge(x1, y1, x2, y2).cell;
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
    const EdgeSampler edges(*this, object);
    const int hit = edges.HitOf(edges.VerticalEdge(mv.dX, mv.dY));
    if (Stops(hit, object)) {
        if (DiesOnBlocks(object)) return BLOCK_TEST_DESTROYED;
        object.ch.bPushedLeft = 1;
        mv.dImpulseX = 0;
        const int64_t x = Trunc64(mv.dX);
        mv.dX = static_cast<double>(x + 32 - (x % 32));
        object.BoundX();
        RecordWallBump(object, 0);
        FlowRunner& flows = Flows();
        flows.FireTrigger(object, TRIG_HIT_BLOCK);
        flows.FireTrigger(object, TRIG_BLOCK_SIDES);
        flows.FireTrigger(object, TRIG_BLOCK_LEFT);
    } else if (Kills(hit, object)) {
        return BLOCK_TEST_DESTROYED;
    }
    return BLOCK_TEST_OK;
}

int cPlayScene::TestBlockRight(cCharaBase& object) {
    if (SkipsBlocks(object)) return BLOCK_TEST_OK;
    MoverState& mv = object.mv;
    const EdgeSampler edges(*this, object);
    const int hit = edges.HitOf(edges.VerticalEdge(mv.dRight, mv.dY));
    if (Stops(hit, object)) {
        if (DiesOnBlocks(object)) return BLOCK_TEST_DESTROYED;
        object.ch.bPushedRight = 1;
        mv.dImpulseX = 0;
        mv.dX -= static_cast<double>((Trunc64(mv.dRight) % 32) + 1);
        object.BoundX();
        RecordWallBump(object, 1);
        FlowRunner& flows = Flows();
        flows.FireTrigger(object, TRIG_HIT_BLOCK);
        flows.FireTrigger(object, TRIG_BLOCK_SIDES);
        flows.FireTrigger(object, TRIG_BLOCK_RIGHT);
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
    const EdgeSampler edges(*this, object);
    const EdgeSample floor = edges.HorizontalEdge(mv.dX, mv.dRight, mv.dBottom);
    const int cell = floor.cell;
    const int hit = edges.HitOf(floor);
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
    const EdgeSampler edges(*this, object);
    const int hit = edges.HitOf(edges.HorizontalEdge(mv.dX, mv.dRight, mv.dY));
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
    const EdgeSampler edges(*this, object);
    const EdgeSample floor = edges.HorizontalEdge(mv.dX, mv.dRight, mv.dBottom);
    const int cell = floor.cell;
    const int hit = edges.HitOf(floor);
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
