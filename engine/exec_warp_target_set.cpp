// "ターゲットの設定": the eleven searches and the slot that keeps its back-references.
#include <vector>

#include "actors/chara_base.h"
#include "actors/chara_search.h"
#include "engine/engine_host.h"
#include "engine/exec_warp_target.h"

namespace {

enum SetTargetParam : int {
    P_SLOT = 0,
    P_SEARCH = 1,
    P_SIDE = 2,
    P_ALL_SIDES = 3,
    P_RANGE = 4,
    P_EXCLUDE_SELF = 5,
    P_EXCLUDE_INVINCIBLE1 = 6,
    P_EXCLUDE_INVINCIBLE2 = 7,
    P_EXCLUDE_BLOCK_CHARAS = 8,
    P_ID_FILTER = 9,
    P_ID = 10,
    P_VAR_FILTER = 11,
    P_VAR_NUMBER = 12,
    P_VAR_OPERAND = 13,
    P_VAR_COMPARE = 14,
    P_NOT_FOUND = 15,
};

enum Search : int32_t {
    SEARCH_HERO = 0,
    SEARCH_SELF = 1,
    SEARCH_NEAREST = 2,
    SEARCH_BY_CRITERIA = 3,
    SEARCH_PARENT = 4,
    SEARCH_LAST_CHILD = 5,
    SEARCH_CHILD_BY_CRITERIA = 6,
    SEARCH_OWN_TARGET_FIRST = 7,  // 7..10: own target slots 1..4
    SEARCH_OWN_TARGET_LAST = 10,
};

enum NotFound : int32_t { NOT_FOUND_CLEAR = 0, NOT_FOUND_KEEP = 1 };

constexpr int kSides = 8;

CharaFilter FilterOf(const cCharaBase& self, const cEdCommand& cmd) {
    CharaFilter f;
    f.groupFilter = cmd.Param(P_ID_FILTER);
    f.group = cmd.Param(P_ID);
    f.varFilter = cmd.Param(P_VAR_FILTER);
    // The variable is stored as the position of its choice: 0 is the first.
    f.varIndex = cmd.Param(P_VAR_NUMBER);
    f.operand = cmd.Param(P_VAR_OPERAND);
    f.compare = cmd.Param(P_VAR_COMPARE);
    f.excludeIdFilter = cmd.Param(P_EXCLUDE_SELF);
    f.excludeInvincible1 = cmd.Param(P_EXCLUDE_INVINCIBLE1);
    f.excludeInvincible2 = cmd.Param(P_EXCLUDE_INVINCIBLE2);
    f.excludeBlockCharas = cmd.Param(P_EXCLUDE_BLOCK_CHARAS);
    f.excludedId = self.mv.nObjId;
    return f;
}

std::vector<cCharaBase*> SideList(int side) {
    EngineHost& host = GetEngineHost();
    std::vector<cCharaBase*> list;
    const int32_t n = host.CharaCount(side);
    for (int32_t i = 0; i < n; ++i)
        if (cCharaBase* c = host.CharaAt(side, i)) list.push_back(c);
    return list;
}

// The sides searched: the parameter's, or every side in order.
std::vector<int> SidesOf(const cEdCommand& cmd) {
    if (!cmd.Param(P_ALL_SIDES)) return {cmd.Param(P_SIDE)};
    std::vector<int> sides;
    for (int s = 0; s < kSides; ++s) sides.push_back(s);
    return sides;
}

cCharaBase* FindNearest(const cCharaBase& self, const cEdCommand& cmd, const CharaFilter& f) {
    // Measured from the centre of the searcher's hit box on the screen (the candidates are
    // measured at their sprite centres).
    const int32_t x = self.mv.nScrLeft + self.mv.nInsetX + (self.mv.nHitW >> 1);
    const int32_t y = self.mv.nScrTop + self.mv.nInsetY + (self.mv.nHitH >> 1);
    const int range = cmd.Param(P_RANGE);
    std::vector<cCharaBase*> nearestPerSide;
    for (int side : SidesOf(cmd))
        if (cCharaBase* c = FindNearestChara(x, y, SideList(side), range, f))
            nearestPerSide.push_back(c);
    if (nearestPerSide.size() <= 1) return nearestPerSide.empty() ? nullptr : nearestPerSide[0];
    return FindNearestChara(x, y, nearestPerSide, range, f);
}

cCharaBase* FindTarget(cCharaBase& self, const cEdCommand& cmd) {
    const CharaFilter f = FilterOf(self, cmd);
    const int32_t search = cmd.Param(P_SEARCH);
    switch (search) {
        case SEARCH_HERO:
            return GetEngineHost().Hero();
        case SEARCH_SELF:
            return &self;
        case SEARCH_NEAREST:
            return FindNearest(self, cmd, f);
        case SEARCH_BY_CRITERIA:
            for (int side : SidesOf(cmd))
                if (cCharaBase* c = FindChara(SideList(side), f)) return c;
            return nullptr;
        case SEARCH_PARENT:
            return self.links.pParent;
        case SEARCH_LAST_CHILD:
            for (auto it = self.links.backRefs.rbegin(); it != self.links.backRefs.rend(); ++it)
                if (it->slot == kLinkParent) return it->chara;
            return nullptr;
        case SEARCH_CHILD_BY_CRITERIA:
            for (auto it = self.links.backRefs.rbegin(); it != self.links.backRefs.rend(); ++it)
                if (it->slot == kLinkParent && it->chara && f.Passes(*it->chara)) return it->chara;
            return nullptr;
        default:
            if (search >= SEARCH_OWN_TARGET_FIRST && search <= SEARCH_OWN_TARGET_LAST)
                return self.Target(search - SEARCH_OWN_TARGET_FIRST);
            return nullptr;
    }
}

}  // namespace

void SetTargetBody(cCharaBase& chara, const cEdCommand& cmd) {
    cCharaBase* found = FindTarget(chara, cmd);
    const int32_t policy = cmd.Param(P_NOT_FOUND);
    if (policy != NOT_FOUND_CLEAR && policy != NOT_FOUND_KEEP) return;
    if (!found && policy == NOT_FOUND_KEEP) return;
    // The slot's old pair leaves the old target's references, the new one joins the new
    // target's once.
    chara.SetTarget(cmd.Param(P_SLOT), found);
}

int ExecSetTarget(cCharaBase& chara, cCmdInst& cmd) {
    if (cmd.pCmd) SetTargetBody(chara, *cmd.pCmd);
    return 0;
}

int ExecItemTarget(cCharaBase& taker, cEdCommand& cmd) {
    SetTargetBody(taker, cmd);
    return 0;
}
