// Solid characters against an object under gravity: the landing on a carrier (also after a
// fall so fast that the carrier already reaches into the upper half), head contacts, side
// pushes, the crush tests, unsticking from blocks and the ride that goes on.
#include <algorithm>
#include <cmath>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "data/stage/stage.h"
#include "data/system/behaviour_switches.h"
#include "play/block_tests.h"
#include "play/play_scene.h"
#include "play/solids.h"

namespace {

constexpr int kUnstickTries = 15;
constexpr double kUnstickStep = 0.1;

bool IsPlayerOperated(const cCharaBase& c) {
    return c.mv.nOperator == 0;
}

struct Candidate {
    bool set = false;
    double pos = -1;
    double speed = 0;
    int32_t id = 0;
    cCharaBase* who = nullptr;
    double whoX = 0;  // its x when it was met, for a walker that bumped into it

    void TakeMax(double p, cCharaBase& k, double v) {
        if (!set || p > pos) *this = {true, p, v, k.mv.nObjId, &k, k.mv.dX};
    }
    void TakeMin(double p, cCharaBase& k, double v) {
        if (!set || p < pos) *this = {true, p, v, k.mv.nObjId, &k, k.mv.dX};
    }
};

cDRect VLine(double x, double y1, double y2) {
    return {x, y1, x, y2};
}

void SetX(cCharaBase& o, double x) {
    o.mv.dX = x;
    o.BoundX();
}
void SetY(cCharaBase& o, double y) {
    o.mv.dY = y;
    o.BoundY();
}

void RememberCarrier(cCharaBase& o, const cCharaBase& k) {
    o.ch.nCarrierId = k.mv.nObjId;
    o.ch.dCarrierX = k.mv.dX;
    o.ch.dCarrierY = k.mv.dY;
    o.ch.dCarrierRight = k.mv.dRight;
    o.ch.dCarrierBottom = k.mv.dBottom;
}

bool HasNaN(const cDRect& r) {
    return std::isnan(r.left) || std::isnan(r.top) || std::isnan(r.right) || std::isnan(r.bottom);
}

// Whether a mover's place may touch `hull`: the four comparisons of an overlap test, all
// evaluated, which costs less than the branches of a test most solid characters fail; two at
// a time where the processor has them (left and top against the hull's right and bottom,
// right and bottom against its left and top). A NaN fails its comparison either way.
class HullTest {
public:
#if defined(__SSE2__)
    explicit HullTest(const cDRect& hull)
        : m_rightBottom(_mm_set_pd(hull.bottom, hull.right)),
          m_leftTop(_mm_set_pd(hull.top, hull.left)) {}
#else
    explicit HullTest(const cDRect& hull) : m_hull(hull) {}
#endif
    bool MayTouch(const cMover& k) const {
#if defined(__SSE2__)
        static_assert(offsetof(MoverState, dY) == offsetof(MoverState, dX) + sizeof(double));
        static_assert(offsetof(MoverState, dBottom) ==
                      offsetof(MoverState, dRight) + sizeof(double));
        const __m128d leftTop = _mm_loadu_pd(&k.mv.dX);
        const __m128d rightBottom = _mm_loadu_pd(&k.mv.dRight);
        const __m128d both =
            _mm_and_pd(_mm_cmple_pd(leftTop, m_rightBottom), _mm_cmpge_pd(rightBottom, m_leftTop));
        return _mm_movemask_pd(both) == 3;
#else
        return (k.mv.dX <= m_hull.right) & (k.mv.dRight >= m_hull.left) &
               (k.mv.dY <= m_hull.bottom) & (k.mv.dBottom >= m_hull.top);
#endif
    }

private:
#if defined(__SSE2__)
    __m128d m_rightBottom, m_leftTop;
#else
    cDRect m_hull;
#endif
};

class GravityResolver {
public:
    GravityResolver(cPlayScene& scene, cCharaBase& o) : m_scene(scene), m_o(o), m_entryX(o.mv.dX) {}

    int Run();

private:
    void Gather();
    void SideContact(cCharaBase& k, bool movingLeft, const cDRect& rightLine,
                     const cDRect& leftLine);
    void PushRight(cCharaBase& k);
    void PushLeft(cCharaBase& k);
    void LandingCandidate(cCharaBase& k);
    void HeadContact(cCharaBase& k);
    void HeadPush(double speed, double y);
    bool HeadPushAllowed();
    void PushUnderUpperReach(bool markTop);
    void Land();
    void SidePushes();
    bool Crushed();
    void Unstick();
    void KeepRiding();

    template <class Fn>
    void ForEachSolid(Fn fn) {
        for (cCharaBase* k : m_scene.BlockCharas()) {
            if (!IsLiveSolid(*k) || k->mv.nObjId == m_o.mv.nObjId) continue;
            if (fn(*k)) return;
        }
    }
    // The same, passing over every solid character whose box misses `hull` first.
    template <class Fn>
    void ForEachSolidNear(const cDRect& hull, Fn fn) {
        const HullTest near(hull);
        for (cCharaBase* k : m_scene.BlockCharas()) {
            if (!near.MayTouch(*k)) continue;
            if (!IsLiveSolid(*k) || k->mv.nObjId == m_o.mv.nObjId) continue;
            if (fn(*k)) return;
        }
    }
    cDRect UpperHalf() const {
        return {m_o.mv.dX, m_o.mv.dY, m_o.mv.dRight, m_o.mv.dY + m_o.mv.nHitH / 2};
    }

    cPlayScene& m_scene;
    cCharaBase& m_o;
    const double m_entryX;
    bool m_edgeRule = CarrierEdgeRule();
    bool m_any = false;
    bool m_landed = false;
    Candidate m_l, m_r, m_t, m_b;
    // The edges of the start-of-step box a solid character touches (left, right, top,
    // bottom), noted on the way through Gather for the crush test.
    bool m_startEdges[4] = {false, false, false, false};
};

// A box whose lines lie inside it: whatever touches one of its edges touches the box.
bool IsUpright(const cDRect& r) {
    return r.left <= r.right && r.top <= r.bottom;
}

cDRect EdgeOf(const cDRect& r, int edge) {
    switch (edge) {
        case 0:
            return {r.left, r.top, r.left, r.bottom};
        case 1:
            return {r.right, r.top, r.right, r.bottom};
        case 2:
            return {r.left, r.top, r.right, r.top};
        default:
            return {r.left, r.bottom, r.right, r.bottom};
    }
}

void GravityResolver::Gather() {
    const double f = m_scene.StepsPerFrame();
    const double k2 = 2.0 / f;
    const double k04 = 0.4 / f;
    const int hh = m_o.mv.nHitH;
    const cDRect p = SavedBox(m_o);
    const bool uprightStart = IsUpright(p);
    // Gather moves nothing. With an upright start box, a solid character that touches neither
    // the start box nor the present one does nothing here, and it touches neither when it
    // misses their hull (every comparison of an overlap test only gets easier for the hull).
    // The hull is read first, before anything else of the solid character; a NaN edge leaves
    // every one to the full tests.
    const cDRect now = PositionBox(m_o);
    const bool useHull = uprightStart && !HasNaN(p) && !HasNaN(now);
    const cDRect hull{std::min(p.left, now.left), std::min(p.top, now.top),
                      std::max(p.right, now.right), std::max(p.bottom, now.bottom)};
    const auto visit = [&](cCharaBase& k) {
        const cDRect ob = PositionBox(m_o);
        const cDRect kb = PositionBox(k);
        if (!uprightStart || kb.Overlaps(p)) {
            for (int e = 0; e < 4; ++e) m_startEdges[e] |= kb.Overlaps(EdgeOf(p, e));
        }
        if (!ob.Overlaps(kb)) return false;
        m_any = true;
        const double cy = ob.top + hh / 2;
        const cDRect upper{ob.left, ob.top, ob.right, cy};
        const OverlapSize a = OverlapOf(upper, kb);
        if (a.w != 0) {
            const cDRect kp = SavedBox(k);
            const double wQ = OverlapOf({p.left, ob.top, p.right, ob.bottom}, kp).w;
            const double wB = OverlapOf(p, kb).w;
            if (m_o.mv.dVy > k2 && wQ != 0 && p.top < kp.top &&
                (m_edgeRule || p.bottom < kp.bottom)) {
                LandingCandidate(k);
            } else if ((a.w - a.h > k04 && ob.bottom > kb.bottom &&
                        (m_edgeRule || ob.top > kb.top)) ||
                       (wQ != 0 && p.top > kp.top && wB == 0)) {
                HeadContact(k);
            } else {
                SideContact(k, m_o.mv.dVx < 0, VLine(ob.right, ob.top, cy),
                            VLine(ob.left, ob.top, cy));
            }
            return false;
        }
        const OverlapSize whole = OverlapOf(ob, kb);
        if (whole.h > whole.w) {
            if (kb.Overlaps(VLine(ob.right, ob.top, ob.bottom))) PushRight(k);
            if (kb.Overlaps(VLine(ob.left, ob.top, ob.bottom))) PushLeft(k);
        } else {
            const cDRect feet{ob.left + 1, ob.bottom - hh / 3, ob.right - 1, ob.bottom};
            if (kb.Overlaps(feet)) LandingCandidate(k);
        }
        return false;
    };
    if (useHull)
        ForEachSolidNear(hull, visit);
    else
        ForEachSolid(visit);
}

void GravityResolver::SideContact(cCharaBase& k, bool movingLeft, const cDRect& rightLine,
                                  const cDRect& leftLine) {
    const cDRect kb = PositionBox(k);
    if (!movingLeft) {
        if (kb.Overlaps(rightLine))
            PushRight(k);
        else if (kb.Overlaps(leftLine))
            PushLeft(k);
    } else {
        if (kb.Overlaps(leftLine))
            PushLeft(k);
        else if (kb.Overlaps(rightLine))
            PushRight(k);
    }
}

void GravityResolver::PushRight(cCharaBase& k) {
    m_o.ch.bPushedRight = 1;
    m_r.TakeMin(k.mv.dX - m_o.mv.nHitW - 0.5, k, k.mv.dVx);
}

void GravityResolver::PushLeft(cCharaBase& k) {
    m_o.ch.bPushedLeft = 1;
    m_l.TakeMax(k.mv.dRight + 1.5, k, k.mv.dVx);
}

void GravityResolver::LandingCandidate(cCharaBase& k) {
    if (k.mv.dVy < 0) m_o.ch.bPushedBottom = 1;
    const double pos = k.mv.dY - m_o.mv.nHitH;
    if (!m_b.set || pos < m_b.pos) {
        m_b = {true, pos, k.mv.dVy, k.mv.nObjId, &k, k.mv.dX};
        RememberCarrier(m_o, k);
    }
}

void GravityResolver::HeadContact(cCharaBase& k) {
    if (k.mv.dVy > 0) m_o.ch.bPushedTop = 1;
    m_t.TakeMax(k.mv.dBottom + 1, k, k.mv.dVy);
    if (m_o.ch.bRiding && m_o.mv.dVy < 0) m_o.ch.bPushedBottom = 1;
}

bool GravityResolver::HeadPushAllowed() {
    // A carrier moving up pushes only where the object has room.
    if (m_t.speed >= 0) return true;
    if (m_o.HitsBlock()) return false;
    // The object's box at the pushed place; only the box matters, so no copy of the object.
    cDRect pushed = PositionBox(m_o);
    pushed.top = m_t.pos;
    return !SolidOverlapsBox(m_scene, pushed, m_o.mv.nObjId, m_t.id);
}

void GravityResolver::HeadPush(double speed, double y) {
    m_o.mv.dImpulseY = 0;
    m_o.ch.bRiseDone = 1;
    m_o.ch.bJumping = 1;
    m_o.ch.bHeadHit = 1;
    if (!KeepKnockOnCarrier()) m_o.ch.dKnockY = 0;
    m_o.mv.dVy = speed;
    SetY(m_o, y);
}

void GravityResolver::PushUnderUpperReach(bool markTop) {
    ForEachSolid([&](cCharaBase& k) {
        if (OverlapOf(UpperHalf(), PositionBox(k)).w == 0) return false;
        if (markTop && k.mv.dVy > 0) m_o.ch.bPushedTop = 1;
        HeadPush(k.mv.dVy, k.mv.dBottom + 1);
        return true;
    });
    m_o.ch.bPushedLeft = 0;
    m_o.ch.bPushedRight = 0;
}

void GravityResolver::Land() {
    cCharaBase& carrier = *m_b.who;
    m_o.mv.dImpulseY = 0;
    if (!m_o.ch.bRiding) {
        m_o.ch.bRiding = 1;
        FlowRunner& flows = Flows();
        if (IsPlayerOperated(m_o)) flows.FireTriggerBy(carrier, TRIG_RIDDEN_BY_HERO, &m_o, 0);
        flows.FireTriggerBy(carrier, TRIG_RIDDEN_BY_CHARA, &m_o, 0);
    }
    SetY(m_o, m_b.pos);
    m_o.mv.dVy = 0;
    m_o.ch.nNoGroundSteps = 0;
    m_o.ch.bFalling = 0;
    m_o.ch.bRiseDone = 0;
    m_o.ch.bJumping = 0;
    m_o.ch.bKnocked = 0;
    if (IsPlayerOperated(m_o)) {
        if (auto* hero = dynamic_cast<cHero*>(&m_o)) hero->hs.bSpringJump = 0;
    } else {
        m_o.ch.bHeadHit = 0;
    }
    m_landed = true;
}

void GravityResolver::SidePushes() {
    for (const Candidate* c : {&m_l, &m_r}) {
        if (!c->set) continue;
        m_o.mv.dImpulseX = 0;
        // Being carried sideways by its own carrier is not a push.
        if (!(m_o.ch.bRiding && c->id == m_o.ch.nCarrierId)) {
            m_o.ch.bPushedSide = 1;
            // A ground walker turns at the block character and follows it if it moves on.
            m_o.ch.bWallBump = 1;
            m_o.ch.nBumpedId = c->id;
            m_o.ch.dBumpedX = c->whoX;
        }
        SetX(m_o, c->pos);
    }
}

bool GravityResolver::Crushed() {
    if (m_o.ch.bPushedLeft && m_o.ch.bPushedRight) return true;
    if (m_o.ch.bPushedTop && m_o.ch.bPushedBottom) return true;
    // Untouched by any solid character, the object has not moved since Gather, so no solid
    // character touches its present edges: it is enclosed only when the start edges all are.
    if (!m_any && IsUpright(PositionBox(m_o)))
        return m_startEdges[0] && m_startEdges[1] && m_startEdges[2] && m_startEdges[3];
    return m_scene.IsEnclosed(m_o, SavedBox(m_o)) != 0;
}

void GravityResolver::Unstick() {
    const bool byFlags = UnstickByHitFlags();
    const bool sides[4] = {
        byFlags ? m_o.ch.bPushedLeft != 0 : m_l.set,
        byFlags ? m_o.ch.bPushedRight != 0 : m_r.set,
        byFlags ? m_o.ch.bPushedTop != 0 : m_t.set,
        byFlags ? m_o.ch.bPushedBottom != 0 : m_b.set,
    };
    for (int side = 0; side < 4; ++side) {
        if (!sides[side]) continue;
        for (int n = 0; n < kUnstickTries && m_o.HitsBlockEx(0); ++n) {
            switch (side) {
                case 0:
                    SetX(m_o, m_o.mv.dX - kUnstickStep);
                    break;
                case 1:
                    SetX(m_o, m_o.mv.dX + kUnstickStep);
                    break;
                case 2:
                    SetY(m_o, m_o.mv.dY - kUnstickStep);
                    break;
                default:
                    SetY(m_o, m_o.mv.dY + kUnstickStep);
                    break;
            }
        }
    }
}

void GravityResolver::KeepRiding() {
    if (!m_o.ch.bRiding || m_landed) return;
    if (m_o.ch.dKnockY < 0) {
        m_o.StopVertical(1);
        return;
    }
    if (m_scene.IsOnCarrier(m_o)) {
        if (cCharaBase* k = m_scene.FindCharaByObjId(m_o.ch.nCarrierId)) RememberCarrier(m_o, *k);
    } else if (cCharaBase* k = m_scene.FindCarrierBelow(m_o)) {
        RememberCarrier(m_o, *k);
    } else {
        m_o.StopVertical(1);
        return;
    }
    m_o.ch.nNoGroundSteps = 0;
    m_o.ch.bFalling = 0;
}

int GravityResolver::Run() {
    Gather();
    const bool bothSides = m_l.set && m_r.set;
    if (m_t.set && !m_b.set) {
        if (HeadPushAllowed()) {
            HeadPush(m_t.speed, m_t.pos);
            m_scene.TestBlocksYAgain(m_o);
        }
        SidePushes();
        if (bothSides) {
            SetX(m_o, m_entryX);
            PushUnderUpperReach(true);
        }
    } else if (bothSides && !m_b.set) {
        // Squeezed sideways in the air: out under whatever reaches into the upper half.
        PushUnderUpperReach(false);
        m_l.set = m_r.set = false;
    } else if (m_b.set && !bothSides) {
        if (m_b.speed > 0 && m_o.HitsBlockEx(0))
            m_o.ch.bRiding = 0;
        else
            Land();
        SidePushes();
    } else {
        SidePushes();
    }

    FlowRunner& flows = Flows();
    if (m_any) flows.FireTrigger(m_o, TRIG_HIT_BLOCK_CHARA);
    if (m_o.ch.bRiding) {
        if (!m_any) flows.FireTrigger(m_o, TRIG_HIT_BLOCK_CHARA);
        flows.FireTrigger(m_o, TRIG_ON_BLOCK_CHARA);
        if (IsPlayerOperated(m_o)) {
            if (auto* hero = dynamic_cast<cHero*>(&m_o)) hero->hs.bSpringJump = 0;
        }
    }
    if (Crushed()) return BLOCK_TEST_DESTROYED;
    Unstick();
    KeepRiding();
    return 0;
}

}  // namespace

int ResolveSolidsUnderGravity(cPlayScene& scene, cCharaBase& object) {
    return GravityResolver(scene, object).Run();
}

// ---- The queries.

int cPlayScene::IsOnCarrier(cCharaBase& o) {
    cCharaBase* k = FindCharaByObjId(o.ch.nCarrierId);
    if (!k || !IsLiveSolid(*k) || k->mv.nObjId == o.mv.nObjId) return 0;
    const double probe = o.mv.dBottom + 5;
    return PositionBox(*k).Overlaps({o.mv.dX, probe, o.mv.dRight, probe}) ? 1 : 0;
}

cCharaBase* cPlayScene::FindCarrierBelow(cCharaBase& o) {
    const double probe = o.mv.dBottom + 5;
    const cDRect line{o.mv.dX, probe, o.mv.dRight, probe};
    for (cCharaBase* k : BlockCharas()) {
        if (!IsLiveSolid(*k) || k->mv.nObjId == o.mv.nObjId) continue;
        if (PositionBox(*k).Overlaps(line)) return k;
    }
    return nullptr;
}

int cPlayScene::IsEnclosed(const cCharaBase& o, const cDRect& start) {
    const cDRect now = PositionBox(o);
    // Each edge, as a line of the current box or of the start-of-step box.
    const cDRect edges[4][2] = {
        {{now.left, now.top, now.left, now.bottom},
         {start.left, start.top, start.left, start.bottom}},
        {{now.right, now.top, now.right, now.bottom},
         {start.right, start.top, start.right, start.bottom}},
        {{now.left, now.top, now.right, now.top}, {start.left, start.top, start.right, start.top}},
        {{now.left, now.bottom, now.right, now.bottom},
         {start.left, start.bottom, start.right, start.bottom}},
    };
    for (const auto& edge : edges) {
        bool touched = false;
        for (const cCharaBase* k : BlockCharas()) {
            if (touched) break;
            if (!IsLiveSolid(*k) || k->mv.nObjId == o.mv.nObjId) continue;
            const cDRect kb = PositionBox(*k);
            touched = kb.Overlaps(edge[0]) || kb.Overlaps(edge[1]);
        }
        if (!touched) return 0;
    }
    return 1;
}

int cPlayScene::CarryRider(cCharaBase& o) {
    if (o.mv.bNoGravity) return 0;
    cCharaBase* k = FindCharaByObjId(o.ch.nCarrierId);
    if (!k) return 0;
    o.mv.dVx += k->mv.dX - o.ch.dCarrierX;
    const bool airborne = !k->ch.bRiding && k->ch.bFalling;
    if (k->mv.bNoGravity || airborne) o.mv.dVy = k->mv.dY - o.ch.dCarrierY;
    FlowRunner& flows = Flows();
    if (IsPlayerOperated(o)) flows.FireTriggerBy(*k, TRIG_RIDDEN_BY_HERO, &o, 0);
    flows.FireTriggerBy(*k, TRIG_RIDDEN_BY_CHARA, &o, 0);
    return 0;
}
