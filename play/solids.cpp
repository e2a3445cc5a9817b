// Solid characters (block characters) against a moving character or the hero: standing on
// them and being carried, bumping into them from below, being pushed aside, and being crushed
// between them.
#include "play/solids.h"
#include "actors/flow_runner.h"
#include "data/stage/stage.h"
#include "play/block_tests.h"
#include "play/play_scene.h"

namespace {

// A push candidate on one side: the extreme position seen and the pushing character's speed
// along the push.
struct Candidate {
    bool set = false;
    double pos = -1;
    double speed = 0;

    void TakeMax(double p, double v) {
        if (!set || p > pos) *this = {true, p, v};
    }
    void TakeMin(double p, double v) {
        if (!set || p < pos) *this = {true, p, v};
    }
};

cDRect VLine(double x, double y1, double y2) {
    return {x, y1, x, y2};
}
cDRect HLine(double y, double x1, double x2) {
    return {x1, y, x2, y};
}

void SetX(cCharaBase& o, double x) {
    o.mv.dX = x;
    o.BoundX();
}
void SetY(cCharaBase& o, double y) {
    o.mv.dY = y;
    o.BoundY();
}

}  // namespace

int cPlayScene::OverlapsBlockChara(const cCharaBase& object) {
    if (object.mv.bNoGravity && object.mv.nBlockMode == BLOCK_PASS) return 0;
    return OverlapsOtherBlockChara(object, object.mv.nObjId);
}

int cPlayScene::OverlapsOtherBlockChara(const cCharaBase& object, int32_t excludedId) {
    return SolidOverlapsBox(*this, PositionBox(object), object.mv.nObjId, excludedId) ? 1 : 0;
}

const std::vector<cCharaBase*>& cPlayScene::BlockCharas() {
    if (m_contacts.nSolidsGeneration != m_charas.Generation()) {
        m_contacts.solids.clear();
        for (size_t i = 0; i < m_charas.Size(); ++i) {
            cCharaBase* c = m_charas.At(i);
            if (c && c->def.bBlockChara != 0) m_contacts.solids.push_back(c);
        }
        m_contacts.nSolidsGeneration = m_charas.Generation();
    }
    return m_contacts.solids;
}

bool SolidOverlapsBox(cPlayScene& scene, const cDRect& box, int32_t ownId, int32_t excludedId) {
    for (const cCharaBase* k : scene.BlockCharas()) {
        if (!IsLiveSolid(*k) || k->mv.nObjId == ownId || k->mv.nObjId == excludedId) continue;
        if (PositionBox(*k).Overlaps(box)) return true;
    }
    return false;
}

int cPlayScene::ResolveOtherAxis(cCharaBase& o, int axis) {
    Candidate l, r, t, b;
    const double w = o.mv.nHitW;
    const double h = o.mv.nHitH;
    for (cCharaBase* k : BlockCharas()) {
        if (!IsLiveSolid(*k) || k->mv.nObjId == o.mv.nObjId) continue;
        const cDRect kb = PositionBox(*k);
        if (OverlapOf(PositionBox(o), kb).w == 0) continue;
        if (axis == 0) {
            if (kb.Overlaps(VLine(o.mv.dX, o.mv.dY + 1, o.mv.dBottom - 1))) {
                o.ch.bPushedLeft = 1;
                l.TakeMax(kb.right + 1, 0);
            }
            if (kb.Overlaps(VLine(o.mv.dRight, o.mv.dY + 1, o.mv.dBottom - 1))) {
                o.ch.bPushedRight = 1;
                r.TakeMin(kb.left - w, 0);
            }
        } else {
            if (kb.Overlaps(HLine(o.mv.dY, o.mv.dX + 1, o.mv.dRight - 1))) {
                o.ch.bPushedTop = 1;
                t.TakeMax(kb.bottom + 1, 0);
            }
            if (kb.Overlaps(HLine(o.mv.dBottom, o.mv.dX + 1, o.mv.dRight - 1))) {
                o.ch.bPushedBottom = 1;
                b.TakeMin(kb.top - h, 0);
            }
        }
    }
    if (axis == 0) {
        for (const Candidate* c : {&l, &r}) {
            if (!c->set) continue;
            SetX(o, c->pos);
            o.ch.bPushedSide = 1;
        }
    } else {
        for (const Candidate* c : {&t, &b}) {
            if (c->set) SetY(o, c->pos);
        }
    }
    return 0;
}

namespace {

// The floating object's rule for a candidate: it is moved onto the candidate unless the solid
// character moves away while the object does not follow it.
bool MovesAway(double solidSpeed, double ownSpeed, bool towardNegative) {
    return towardNegative ? solidSpeed < 0 && ownSpeed >= 0 : solidSpeed > 0 && ownSpeed <= 0;
}

}  // namespace

int cPlayScene::ResolveContacts(cCharaBase& o) {
    if (!o.mv.bNoGravity) return ResolveSolidsUnderGravity(*this, o);
    if (o.mv.nBlockMode == BLOCK_PASS) return 0;
    Candidate l, r, t, b;
    bool any = false;
    const double w = o.mv.nHitW;
    const double h = o.mv.nHitH;
    for (cCharaBase* k : BlockCharas()) {
        if (!IsLiveSolid(*k) || k->mv.nObjId == o.mv.nObjId) continue;
        const cDRect ob = PositionBox(o);
        const cDRect kb = PositionBox(*k);
        if (!ob.Overlaps(kb)) continue;
        any = true;
        const OverlapSize s = OverlapOf(ob, kb);
        if (s.w <= s.h) {
            if (kb.Overlaps(VLine(ob.left, ob.top + 1, ob.bottom - 1))) {
                o.ch.bPushedLeft = 1;
                l.TakeMax(kb.right + 1, k->mv.dVx);
            }
            if (kb.Overlaps(VLine(ob.right, ob.top + 1, ob.bottom - 1))) {
                o.ch.bPushedRight = 1;
                r.TakeMin(kb.left - w, k->mv.dVx);
            }
        } else {
            if (kb.Overlaps(HLine(ob.top, ob.left + 1, ob.right - 1))) {
                o.ch.bPushedTop = 1;
                t.TakeMax(kb.bottom + 1, k->mv.dVy);
            }
            if (kb.Overlaps(HLine(ob.bottom, ob.left + 1, ob.right - 1))) {
                o.ch.bPushedBottom = 1;
                b.TakeMin(kb.top - h, k->mv.dVy);
            }
        }
    }
    if (any) Flows().FireTrigger(o, TRIG_HIT_BLOCK_CHARA);
    if (o.mv.nBlockMode == BLOCK_DESTROY)
        return l.set || r.set || t.set || b.set ? BLOCK_TEST_DESTROYED : 0;

    if (l.set) {
        o.mv.dImpulseX = 0;
        if (MovesAway(l.speed, o.mv.dVx, true)) {
            o.ch.bPushedLeft = 0;
            ResolveOtherAxis(o, 1);
        } else {
            SetX(o, l.pos);
            o.ch.bPushedSide = 1;
        }
    }
    if (r.set) {
        o.mv.dImpulseX = 0;
        if (MovesAway(r.speed, o.mv.dVx, false)) {
            o.ch.bPushedRight = 0;
            ResolveOtherAxis(o, 1);
        } else {
            SetX(o, r.pos);
            o.ch.bPushedSide = 1;
        }
    }
    if (t.set) {
        o.mv.dImpulseY = 0;
        if (MovesAway(t.speed, o.mv.dVy, true)) {
            o.ch.bPushedTop = 0;
            ResolveOtherAxis(o, 0);
        } else {
            SetY(o, t.pos);
        }
    }
    if (b.set) {
        o.mv.dImpulseY = 0;
        if (MovesAway(b.speed, o.mv.dVy, false)) {
            o.ch.bPushedBottom = 0;
            ResolveOtherAxis(o, 0);
        } else {
            SetY(o, b.pos);
        }
    }
    return 0;
}
