// Status conditions 2 and 3: the flag statuses of a character's definition or of the stage,
// and its facing, footing, screen and existence.
#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "actors/compare.h"
#include "data/behaviour/cond.h"
#include "data/stage/stage.h"

namespace {

constexpr int kOwnerSystem = 5;

// The character a status condition looks at: self for 0 and any value outside 1..4, the
// target of slot 1..4 (null when empty).
cCharaBase* ConditionSubject(cCharaBase& self, int owner, bool& empty) {
    empty = false;
    if (owner < 1 || owner > 4) return &self;
    cCharaBase* t = self.Target(owner - 1);
    empty = t == nullptr;
    return t;
}

}  // namespace

bool cCharaBase::TestStateCond(const cEdCond& c) {
    const int owner = static_cast<int8_t>(c.nLeftOwner);
    const int index = static_cast<int8_t>(c.nLeftStatus);
    const int cmp = static_cast<int8_t>(c.nCompare);
    const int32_t operand = c.nLeftIndex;
    if (owner == kOwnerSystem) {
        const cStageData& stage = World().Stage();
        if (index == 0) return CompareByKind(stage.nAutoScrollX, operand, cmp);
        if (index == 1) return CompareByKind(stage.nAutoScrollY, operand, cmp);
        return false;
    }
    bool empty = false;
    const cCharaBase* who = ConditionSubject(*this, owner, empty);
    if (empty) return false;
    const cEdChara& d = who->def;
    int32_t value;
    switch (index) {
        case 1:  // 透明
            value = d.bTransparent;
            break;
        case 2:  // 向き固定
            value = d.bFacingLock;
            break;
        case 3:  // 飛行
            value = d.nFlight;
            break;
        case 4:  // 無敵
            value = d.nInvincible;
            break;
        case 5:  // 巨大化
            value = d.nSize;
            break;
        case 6:  // オートスクロールとシンクロ
            value = d.bAutoScrollSync;
            break;
        default:  // 消滅 and unknown indices never hold
            return false;
    }
    return CompareByKind(value, operand, cmp);
}

bool cCharaBase::TestTargetCond(const cEdCond& c) {
    const int owner = static_cast<int8_t>(c.nLeftOwner);
    const int index = static_cast<int8_t>(c.nLeftStatus);
    bool result = false;
    if (index == 4) {  // 存在している
        if (owner >= 1 && owner <= 4) {
            const cCharaBase* t = Target(owner - 1);
            result = t != nullptr && t->ch.bDying == 0;
        } else {
            result = true;
        }
    } else {
        bool empty = false;
        const cCharaBase* who = ConditionSubject(*this, owner, empty);
        if (empty) return false;
        switch (index) {
            case 0:  // 左向き
                result = who->mv.nFacing == 0;
                break;
            case 1:  // 右向き
                result = who->mv.nFacing == 1;
                break;
            case 2:  // ブロックに乗っている
                result = who->def.nFlight == 0 &&
                         (who->ch.bRiding || (!who->ch.bJumping && !who->ch.bFalling));
                break;
            case 3:  // 画面内にいる
                result = who->mv.nOperator != 0 ? who->mv.bOnScreen != 0 : who->IsOnScreen();
                break;
            default:  // other indices are false, and "でない" turns that round like any result
                result = false;
                break;
        }
    }
    return c.nCompare == 1 ? !result : result;
}
