#include "actors/attack.h"

#include <algorithm>

#include "data/record/record_json.h"

namespace {

void DropLink(cCharaBase* chara, cAttack* attack, int32_t kind) {
    if (chara) chara->links.attackLinks.Drop(attack, kind);
}

void AddLink(cCharaBase* chara, cAttack* attack, int32_t kind) {
    if (chara) chara->links.attackLinks.Add(attack, kind);
}

}  // namespace

void cAttack::SetTarget(cCharaBase* target) {
    if (m_pTarget == target) return;
    DropLink(m_pTarget, this, kAttackLinkTarget);
    m_pTarget = target;
    AddLink(m_pTarget, this, kAttackLinkTarget);
}

void cAttack::SetOwner(cCharaBase* owner) {
    if (m_pOwner == owner) return;
    DropLink(m_pOwner, this, kAttackLinkOwner);
    m_pOwner = owner;
    AddLink(m_pOwner, this, kAttackLinkOwner);
}

void cAttack::Unlink() {
    DropLink(m_pTarget, this, kAttackLinkTarget);
    DropLink(m_pOwner, this, kAttackLinkOwner);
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
    return chara.links.attackLinks.Contains(link.attack, link.kind);
}

std::string cAttack::ShotText() const {
    return rec::RecordToJson(shotRec).dump();
}

int32_t cAttack::TargetId() const {
    return m_pTarget ? m_pTarget->mv.nObjId : -1;
}

int32_t cAttack::OwnerId() const {
    return m_pOwner ? m_pOwner->mv.nObjId : -1;
}
