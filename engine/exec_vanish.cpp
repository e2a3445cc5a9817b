#include "engine/exec_vanish.h"

#include <unordered_set>
#include <vector>

#include "actors/attack.h"
#include "actors/chara_base.h"
#include "actors/object_store.h"
#include "engine/engine_host.h"

namespace {

// Copies: vanishing changes the link lists that name the children and shots.
std::vector<cCharaBase*> ChildrenOf(const cCharaBase& chara) {
    std::vector<cCharaBase*> children;
    for (const CharaLink& link : chara.links.backRefs)
        if (link.slot == kLinkParent && link.chara) children.push_back(link.chara);
    return children;
}

std::vector<cAttack*> ShotsOf(const cCharaBase& chara) {
    std::vector<cAttack*> shots;
    // In the order the links were made, as the shots have always been taken.
    for (const AttackLink& link : chara.links.attackLinks.InOrder())
        if (link.kind == kAttackLinkOwner && link.attack) shots.push_back(link.attack);
    return shots;
}

void VanishSideCharas(cCharaBase& executing, int side, bool everywhere) {
    EngineHost& host = GetEngineHost();
    // Vanishing removes nobody from the lists, so positions stay where they are.
    for (int32_t i = 0; i < host.CharaCount(side); ++i) {
        cCharaBase* c = host.CharaAt(side, i);
        if (!c || !c->mv.bActive) continue;
        if (everywhere || c->mv.bOnScreen) VanishChara(executing, *c);
    }
}

void VanishSideShots(int side, bool everywhere) {
    EngineHost& host = GetEngineHost();
    std::vector<cAttack*> shots;
    for (int32_t i = 0; i < host.AttackCount(side); ++i) {
        cAttack* a = host.AttackAt(side, i);
        if (a && (everywhere || a->mv.bOnScreen)) shots.push_back(a);
    }
    for (cAttack* a : shots) host.RemoveAttack(*a);
}

}  // namespace

void VanishChara(cCharaBase& executing, cCharaBase& target) {
    if (target.mv.nOperator != 0)
        target.ch.bVanish = 1;
    else
        target.ch.nHp = 0;
    if (&target != &executing) GetEngineHost().NoteDefeatByCommand();
}

void VanishShotsOf(cCharaBase& owner) {
    EngineHost& host = GetEngineHost();
    for (cAttack* a : ShotsOf(owner)) host.RemoveAttack(*a);
}

void VanishDescendants(cCharaBase& executing, cCharaBase& chara, bool withShots) {
    // The lineage is walked on a list of its own, however deep (a summon chain of thousands of
    // generations would take as many native frames), each character once: links that loop
    // (two characters each the other's parent) end where they come back.
    struct Generation {
        std::vector<cCharaBase*> children;
        size_t next = 0;
        cCharaBase* parent = nullptr;  // vanishes once its children have
    };
    std::vector<Generation> walk;
    std::unordered_set<const cCharaBase*> walked;
    walk.push_back({ChildrenOf(chara), 0, nullptr});
    while (!walk.empty()) {
        Generation& top = walk.back();
        if (top.next == top.children.size()) {
            cCharaBase* done = top.parent;
            walk.pop_back();
            if (done) VanishChara(executing, *done);
            continue;
        }
        cCharaBase* child = top.children[top.next++];
        if (!child->mv.bActive || !walked.insert(child).second) continue;
        if (withShots) VanishShotsOf(*child);
        walk.push_back({ChildrenOf(*child), 0, child});
    }
}

void VanishChildren(cCharaBase& chara) {
    VanishDescendants(chara, chara, false);
}

void VanishOwnShots(cCharaBase& chara) {
    VanishShotsOf(chara);
}

void VanishChildrenAndAllShots(cCharaBase& chara) {
    VanishShotsOf(chara);
    VanishDescendants(chara, chara, true);
}

void VanishChildrenAndTheirShots(cCharaBase& chara) {
    VanishDescendants(chara, chara, true);
}

int ExecVanish(cCharaBase& chara, const cEdCommand& cmd) {
    const int side = cmd.Param(VAN_SIDE);
    const bool sideValid = side >= 0 && side < kSideCount;
    const bool everywhere = cmd.Param(VAN_RANGE) == 1;
    switch (cmd.Param(VAN_WHAT)) {
        case VAN_CHARAS:
            if (sideValid) VanishSideCharas(chara, side, everywhere);
            break;
        case VAN_SHOTS:
            if (sideValid) VanishSideShots(side, everywhere);
            break;
        case VAN_CHILDREN:
            VanishChildren(chara);
            break;
        case VAN_OWN_SHOTS:
            VanishOwnShots(chara);
            break;
        case VAN_CHILDREN_AND_ALL_SHOTS:
            VanishChildrenAndAllShots(chara);
            break;
        case VAN_CHILDREN_AND_THEIR_SHOTS:
            VanishChildrenAndTheirShots(chara);
            break;
        default:
            break;
    }
    return 0;
}
