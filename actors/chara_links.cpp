// The links between characters and between characters and attacks, kept both ways, and the
// unlinking that leaves no pointer to a character that goes.
#include <algorithm>

#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/chara_base.h"

namespace {

void AddBackRef(cCharaBase& to, const CharaLink& link) {
    auto& refs = to.links.backRefs;
    if (std::find(refs.begin(), refs.end(), link) == refs.end()) refs.push_back(link);
}

void DropBackRefs(cCharaBase& from, const CharaLink& link) {
    auto& refs = from.links.backRefs;
    refs.erase(std::remove(refs.begin(), refs.end(), link), refs.end());
}

}  // namespace

cCharaBase* cCharaBase::Target(int slot) const {
    return slot >= 0 && slot < kTargetSlots ? links.targets[static_cast<size_t>(slot)] : nullptr;
}

void cCharaBase::SetTarget(int slot, cCharaBase* target) {
    if (slot < 0 || slot >= kTargetSlots) return;
    cCharaBase*& current = links.targets[static_cast<size_t>(slot)];
    if (current == target) return;
    if (current) {
        // Another slot may still point at the same character: only this slot's pair goes.
        DropBackRefs(*current, CharaLink{this, slot});
    }
    current = target;
    if (target) AddBackRef(*target, CharaLink{this, slot});
}

void cCharaBase::SetParent(cCharaBase* parent) {
    if (links.pParent == parent) return;
    if (links.pParent) DropBackRefs(*links.pParent, CharaLink{this, kLinkParent});
    links.pParent = parent;
    if (parent) AddBackRef(*parent, CharaLink{this, kLinkParent});
}

void cCharaBase::TargetHero(cCharaBase* parent) {
    // Through the two-way setters: a slot that pointed elsewhere before leaves no stale pair.
    SetTarget(0, World().Heroes().At(0));
    SetParent(parent);
}

bool cCharaBase::HasLinks() const {
    if (links.pParent || !links.backRefs.empty() || !links.attackLinks.empty()) return true;
    return std::any_of(links.targets.begin(), links.targets.end(),
                       [](const cCharaBase* t) { return t != nullptr; });
}

void cCharaBase::UnlinkAll() {
    // Everyone who points at this character lets go.
    for (const CharaLink& link : links.backRefs) {
        if (!link.chara) continue;
        if (link.slot >= 0 && link.slot < kTargetSlots) {
            cCharaBase*& slot = link.chara->links.targets[static_cast<size_t>(link.slot)];
            if (slot == this) slot = nullptr;
        } else if (link.slot == kLinkParent && link.chara->links.pParent == this) {
            link.chara->links.pParent = nullptr;
        }
    }
    links.backRefs.clear();
    // This character lets go of its targets and its parent.
    for (int j = 0; j < kTargetSlots; ++j) {
        cCharaBase*& target = links.targets[static_cast<size_t>(j)];
        if (target) DropBackRefs(*target, CharaLink{this, j});
        target = nullptr;
    }
    if (links.pParent) {
        DropBackRefs(*links.pParent, CharaLink{this, kLinkParent});
        links.pParent = nullptr;
    }
    // Attacks aimed at it lose their target, attacks it owns their owner; they fly on.
    for (const AttackLink& link : links.attackLinks) {
        if (!link.attack) continue;
        if (link.kind == kAttackLinkTarget && link.attack->m_pTarget == this) {
            link.attack->m_pTarget = nullptr;
        } else if (link.kind == kAttackLinkOwner && link.attack->m_pOwner == this) {
            link.attack->m_pOwner = nullptr;
        }
    }
    links.attackLinks.clear();
}

cCharaBase* FindCharaByObjId(int32_t objId) {
    ActorWorld& world = World();
    if (cCharaBase* hero = world.Heroes().FindById(objId)) return hero;
    return world.Charas().FindById(objId);
}

std::array<int32_t, kTargetSlots> cCharaBase::TargetIds() const {
    std::array<int32_t, kTargetSlots> ids;
    ids.fill(-1);
    for (int i = 0; i < kTargetSlots; ++i) {
        if (links.targets[i]) ids[i] = links.targets[i]->mv.nObjId;
    }
    return ids;
}

int32_t cCharaBase::ParentId() const {
    return links.pParent ? links.pParent->mv.nObjId : -1;
}
