#include "actors/attack_pass.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "actors/chara_search.h"
#include "data/stage/stage.h"

namespace {

struct Candidate {
    cCharaBase* chara;
    int32_t x;  // screen centre
    int32_t y;
};

// The nearest of a candidate list: strictly nearer only, so of equal distances the earlier
// one in list order stays.
cCharaBase* NearestOf(const std::vector<Candidate>& list, int32_t x, int32_t y) {
    cCharaBase* best = nullptr;
    int64_t bestDistance = INT32_MAX;
    for (const Candidate& c : list) {
        const int64_t d = std::llabs(int64_t{c.x} - x) + std::llabs(int64_t{c.y} - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = c.chara;
        }
    }
    return best;
}

}  // namespace

// The buffers outlive the passes so that a pass, after the first few, allocates nothing.
struct AttackPass::Candidates {
    std::array<std::vector<Candidate>, kSideCount> onScreen;
    std::array<std::vector<Candidate>, kSideCount> offScreen;
    bool inUse = false;
};

AttackPass::AttackPass(ActorWorld& w)
    : world(w),
      stage(w.Stage()),
      axisX(w.AxisX()),
      axisY(w.AxisY()),
      cells(w, axisX, axisY),
      m_heroes(w.Heroes()),
      m_charas(w.Charas()),
      m_candidates(TakeSharedCandidates()) {
    if (m_candidates) m_candidates->inUse = true;
}

AttackPass::~AttackPass() {
    if (m_candidates) m_candidates->inUse = false;
}

cCharaBase* AttackPass::Hero() const {
    return world.Heroes().At(0);
}

void AttackPass::BuildSide(int side) {
    auto& on = m_candidates->onScreen[static_cast<size_t>(side)];
    auto& off = m_candidates->offScreen[static_cast<size_t>(side)];
    on.clear();
    off.clear();
    CharaFilter filter;
    filter.excludeInvincible2 = 1;
    // A side's list holds the hero first (when it is of that side), then the characters.
    for (const ObjectStore<cCharaBase>* store : {&m_heroes, &m_charas}) {
        for (cCharaBase* c : store->SideList(side)) {
            if (!c || !c->mv.bActive || !filter.Passes(*c)) continue;
            (c->mv.bOnScreen != 0 ? on : off)
                .push_back({c, c->CentreScreenX(), c->CentreScreenY()});
        }
    }
    m_builtSides |= 1u << side;
}

cCharaBase* AttackPass::NearestOfSide(int side, int32_t x, int32_t y) {
    if (side < 0 || side >= kSideCount) return nullptr;
    if (!m_candidates) {
        std::vector<cCharaBase*> list = m_heroes.SideList(side);
        const std::vector<cCharaBase*>& charas = m_charas.SideList(side);
        list.insert(list.end(), charas.begin(), charas.end());
        return FindNearestCharaDefault(x, y, list);
    }
    // A character added or removed during the pass makes every list stale.
    const uint64_t generation = m_charas.Generation() + m_heroes.Generation();
    if (generation != m_generation) {
        m_generation = generation;
        m_builtSides = 0;
    }
    if (!(m_builtSides & (1u << side))) BuildSide(side);
    const size_t s = static_cast<size_t>(side);
    cCharaBase* c = NearestOf(m_candidates->onScreen[s], x, y);
    // On-screen characters only when the stage's nearest-target range setting is on; else
    // the off-screen ones when none is on screen.
    if (c || stage.nContactOption != 0) return c;
    return NearestOf(m_candidates->offScreen[s], x, y);
}

AttackPass::Candidates* AttackPass::TakeSharedCandidates() {
    static Candidates shared;
    return shared.inUse ? nullptr : &shared;
}
