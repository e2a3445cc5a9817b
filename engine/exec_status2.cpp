#include "engine/exec_status2.h"

#include <algorithm>
#include <cstdint>

#include "actors/hero.h"
#include "data/system/behaviour_switches.h"
#include "engine/engine_host.h"
#include "engine/exec_vanish.h"

namespace {

constexpr int32_t kMaxMoveType = 3;  // the four movement types of "飛行"

void SwitchAutoScroll(int axis, int32_t value) {
    EngineHost& host = GetEngineHost();
    host.SetAutoScroll(axis, value != 0 ? host.GetScrollAxis(axis).nAutoSpeed : 0);
}

// The size multiplier is a signed byte of the definition; below 1 the boxes would vanish.
int32_t SizeOf(int32_t value) {
    return std::clamp<int32_t>(value, 1, INT8_MAX);
}

void Resize(cCharaBase& who, int32_t value) {
    const int32_t size = SizeOf(value);
    const int32_t old = who.def.nSize;
    if (!CompatResizeNoRequest() && size != old) who.ch.nWaitTimer = kResizeGraceSteps;
    who.SetScale(size, old, 0);
    who.def.nSize = static_cast<int8_t>(size);
    if (who.mv.nOperator == 0)
        if (auto* hero = dynamic_cast<cHero*>(&who)) hero->RebuildBoxList();
}

}  // namespace

int ExecStatusOp2(cCharaBase& chara, const cEdCommand& cmd) {
    const int subject = cmd.Param(SOP2_SUBJECT);
    const int op = cmd.Param(SOP2_OPERATION);
    const int32_t value = cmd.Param(SOP2_VALUE);
    if (subject == kSop2SubjectSystem) {
        if (op == 0 || op == 1) SwitchAutoScroll(op, value);
        return 0;
    }
    cCharaBase* who = &chara;
    if (subject >= 1 && subject <= kTargetSlots) who = chara.Target(subject - 1);
    if (!who) return 0;

    switch (op) {
        case SOP2_VANISH:
            VanishChara(chara, *who);
            break;
        case SOP2_TRANSPARENT:
            who->def.bTransparent = static_cast<uint8_t>(value);
            break;
        case SOP2_FIXED_FACING:
            who->def.bFacingLock = static_cast<uint8_t>(value);
            break;
        case SOP2_FLYING:
            // Only the hero changes its movement type this way; the size is kept.
            if (who->mv.nOperator != 0 || value < 0 || value > kMaxMoveType) break;
            if (auto* hero = dynamic_cast<cHero*>(GetEngineHost().Hero()))
                hero->SetMoveType(value, 1, cmd.Param(SOP2_SAVE_POSITION),
                                  cmd.Param(SOP2_FLAG_CHANGE));
            break;
        case SOP2_INVINCIBLE:
            who->def.nInvincible = static_cast<uint8_t>(value);
            break;
        case SOP2_SIZE:
            Resize(*who, value);
            break;
        case SOP2_AUTO_SCROLL_SYNC:
            who->def.bAutoScrollSync = static_cast<uint8_t>(value);
            who->mv.bAutoScrollSync = value;
            break;
        default:
            break;
    }
    return 0;
}
