#include "actor_fakes.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <unordered_set>
#include <utility>

TestChara& AddTestChara(ObjectStore<cCharaBase>& store, int id, int side, int op, double x,
                        double y, int facing) {
    TestChara& c = store.Emplace<TestChara>(id, side);
    MoverInit in;
    in.id = id;
    in.op = op;
    in.side = side;
    in.hitW = in.hitH = in.cellW = in.cellH = 32;
    in.facing = facing;
    in.moveType = 1;
    c.Init(in);
    c.mv.dX = x;
    c.mv.dY = y;
    c.mv.bActive = 1;
    c.ClampX(CLAMP_MAP);
    c.ClampY(CLAMP_MAP);
    c.CalcScreenRect();
    c.mv.bOnScreen = c.IsOnScreen() ? 1 : 0;
    return c;
}

FakeWorld::FakeWorld(int width, int height, int level, double gravity) {
    stage.nWidth = width;
    stage.nHeight = height;
    axisX.SetExtent(0, width);
    axisY.SetExtent(1, height);
    axisX.SetRange(0, 0, 0, 0);
    axisY.SetRange(0, 0, 0, 0);
    axisX.dPos = axisX.nScrollMin;
    axisY.dPos = axisY.nScrollMin;
    const size_t count = static_cast<size_t>(axisX.nStride) * static_cast<size_t>(axisY.nStride);
    cells.resize(count);
    hits.assign(count, 0);
    SetLevel(level, gravity);
    m_previous = SetActorWorld(this);
}

FakeWorld::~FakeWorld() {
    // The stores go first, while this world still answers their characters' unlinking.
    attacks.Clear();
    charas.Clear();
    heroes.Clear();
    SetActorWorld(m_previous);
}

void FakeWorld::SetLevel(int level, double gravity) {
    stage.StageGravity = gravity;
    SetSpeedLevel(stage, level);
}

void FakeWorld::SetBlock(int column, int row, int8_t hit) {
    const int index = CellIndex(column + axisX.nMargin, row + axisY.nMargin);
    hits[static_cast<size_t>(index)] = hit;
    // A block that hits has a graphic; an empty cell hits nothing, as in the play scene.
    cells[static_cast<size_t>(index)].block.nGraphic = hit != 0 ? 1 : 0;
}

void FakeWorld::Floor(int row) {
    for (int c = -axisX.nMargin; c < stage.nWidth + axisX.nMargin; ++c) SetBlock(c, row, 1);
}

int FakeWorld::CellIndex(int column, int row) {
    ++cellLookups;
    column = std::clamp(column, 0, axisX.nMapBlocks - 1);
    row = std::clamp(row, 0, axisY.nMapBlocks - 1);
    return column + (row << axisX.nShift);
}

const cMapCell* FakeWorld::CellAt(int index) {
    return index < 0 ? nullptr : &cells[static_cast<size_t>(index)];
}

int FakeWorld::CellHit(int index, int) {
    ++cellHitAsks;
    return index < 0 ? 0 : hits[static_cast<size_t>(index)];
}

std::string CheckLinks(const std::vector<cCharaBase*>& charas,
                       const std::vector<cAttack*>& attacks) {
    std::ostringstream out;
    const std::unordered_set<const cAttack*> knownAttacks(attacks.begin(), attacks.end());
    const auto known = [&](const cCharaBase* c) {
        return std::find(charas.begin(), charas.end(), c) != charas.end();
    };
    for (cCharaBase* c : charas) {
        for (int s = 0; s < kTargetSlots; ++s) {
            cCharaBase* t = c->Target(s);
            if (!t) continue;
            if (!known(t))
                out << "target outside the set; ";
            else if (std::count(t->links.backRefs.begin(), t->links.backRefs.end(),
                                CharaLink{c, s}) != 1)
                out << "target without one back-reference; ";
        }
        if (cCharaBase* p = c->links.pParent) {
            if (!known(p))
                out << "parent outside the set; ";
            else if (std::count(p->links.backRefs.begin(), p->links.backRefs.end(),
                                CharaLink{c, kLinkParent}) != 1)
                out << "parent without one back-reference; ";
        }
        for (const CharaLink& l : c->links.backRefs) {
            if (!known(l.chara)) {
                out << "back-reference to a stranger; ";
            } else if (l.slot == kLinkParent ? l.chara->links.pParent != c
                                             : l.chara->Target(l.slot) != c) {
                out << "back-reference without its link; ";
            }
        }
        for (const AttackLink& l : c->links.attackLinks) {
            if (!knownAttacks.count(l.attack)) {
                out << "attack link to a stranger; ";
            } else if ((l.kind == kAttackLinkTarget ? l.attack->Target() : l.attack->Owner()) !=
                       c) {
                out << "attack link without its pointer; ";
            }
        }
    }
    // Looked up rather than searched: a volley of a damaged record makes thousands of shots.
    std::set<std::pair<const cCharaBase*, std::pair<const cAttack*, int>>> linked;
    for (cCharaBase* c : charas)
        for (const AttackLink& l : c->links.attackLinks) linked.insert({c, {l.attack, l.kind}});
    for (cAttack* a : attacks) {
        if (cCharaBase* t = a->Target()) {
            if (!known(t) || !linked.count({t, {a, kAttackLinkTarget}}))
                out << "attack target not linked back; ";
        }
        if (cCharaBase* o = a->Owner()) {
            if (!known(o) || !linked.count({o, {a, kAttackLinkOwner}}))
                out << "attack owner not linked back; ";
        }
    }
    return out.str();
}
