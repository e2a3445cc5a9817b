#include "actors/attack.h"

#include <algorithm>

namespace {

// An attack is in a character's list at most once per role: SetTarget and SetOwner drop the
// old link before they add a new one. So a link is added without a search and the one entry
// is removed; a command that fires thousands of shots at once stays linear, and so do their
// ends, oldest first: the search finds each at the front, where the deque drops it in place.
void DropLink(cCharaBase* chara, const AttackLink& link) {
    if (!chara) return;
    auto& list = chara->links.attackLinks;
    const auto found = std::find(list.begin(), list.end(), link);
    if (found != list.end()) list.erase(found);
}

void AddLink(cCharaBase* chara, const AttackLink& link) {
    if (chara) chara->links.attackLinks.push_back(link);
}

}  // namespace

void cAttack::SetTarget(cCharaBase* target) {
    if (m_pTarget == target) return;
    DropLink(m_pTarget, AttackLink{this, kAttackLinkTarget});
    m_pTarget = target;
    AddLink(m_pTarget, AttackLink{this, kAttackLinkTarget});
}

void cAttack::SetOwner(cCharaBase* owner) {
    if (m_pOwner == owner) return;
    DropLink(m_pOwner, AttackLink{this, kAttackLinkOwner});
    m_pOwner = owner;
    AddLink(m_pOwner, AttackLink{this, kAttackLinkOwner});
}

void cAttack::Unlink() {
    DropLink(m_pTarget, AttackLink{this, kAttackLinkTarget});
    DropLink(m_pOwner, AttackLink{this, kAttackLinkOwner});
    m_pTarget = nullptr;
    m_pOwner = nullptr;
}

bool cAttack::HasHit(int32_t objId) const {
    return hitIds.contains(objId);
}

void cAttack::AddHit(int32_t objId) {
    if (!HasHit(objId)) hitIds.push_back(objId);
}

bool HasAttackLink(const cCharaBase& chara, const AttackLink& link) {
    const auto& list = chara.links.attackLinks;
    return std::find(list.begin(), list.end(), link) != list.end();
}

int32_t cAttack::TargetId() const {
    return m_pTarget ? m_pTarget->mv.nObjId : -1;
}

int32_t cAttack::OwnerId() const {
    return m_pOwner ? m_pOwner->mv.nObjId : -1;
}
