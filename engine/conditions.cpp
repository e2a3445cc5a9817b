#include "engine/conditions.h"

#include <cmath>
#include <span>

#include "actors/actor_math.h"
#include "actors/chara_base.h"
#include "actors/compare.h"
#include "base/game_random.h"
#include "base/guarded_access.h"
#include "data/behaviour/cond.h"
#include "data/system/behaviour_switches.h"
#include "engine/engine_host.h"
#include "engine/status_op_fields.h"

namespace {

enum LeftSide : int { LEFT_STATUS = 0, LEFT_VARIABLE = 1 };

int CompareOf(const cEdCond& c) {
    return static_cast<int8_t>(c.nCompare);
}

bool IsComputerOperated(const cCharaBase& c) {
    return c.mv.nOperator != 0;
}

// The operand of a status condition by its source; false when the condition cannot hold
// (a missing target, or the sight of a computer-operated character, which has none).
bool EvalOperand(const cEdCond& c, cCharaBase* chara, int32_t& operand) {
    switch (c.nRightKind) {
        case OPERAND_CONSTANT:
            operand = c.nValue;
            return true;
        case OPERAND_RANDOM:
            operand = GetRand(c.nRandMin, c.nRandMax);
            return true;
        case OPERAND_STATUS: {
            if (c.nRightOwner == kObjectSystem) {
                operand = SystemValueOperand(c.nRightStatus);
                return true;
            }
            if (!chara) return false;
            cCharaBase* who = StatusObject(*chara, c.nRightOwner);
            if (!who) return false;
            const int status = c.nRightStatus;
            if (status == STATUS_SIGHT && IsComputerOperated(*who)) return false;
            if (status == STATUS_STOP_EASE) who->mv.dFriction = ToAccelPerStep(who->def.nStopEase);
            operand = status < kCharaStatusCount
                          ? CharaStatusSlot(*who, status, c.nRightIndex).Read()
                          : 0;
            return true;
        }
        case OPERAND_VARIABLE: {
            const int32_t* v = ScopedVar(c.nRightScope, c.nRightIndex);
            operand = v ? *v : 0;
            return true;
        }
        default:
            operand = 0;
            return true;
    }
}

bool EvalSystemSide(const cEdCond& c, int32_t operand) {
    const int which = c.nLeftStatus;
    if (which >= kSystemValueCount) return false;
    EngineHost& host = GetEngineHost();
    int32_t value;
    if (which == SYSVAL_LIVES && host.LivesUnlimited()) {
        if (CompatUnlimitedLives()) return false;
        value = kUnlimitedLivesRead;
    } else {
        value = host.GetSystemValue(static_cast<EngineSystemValue>(which));
    }
    if (c.bPercent) {
        // A system value has no maximum: its percentage is 0, held in the value's range.
        const StatusRange r = SystemValueRange(which);
        operand = 0;
        ClampInPlace(operand, r.low, r.high);
    }
    return CompareByKind(value, operand, CompareOf(c));
}

bool EvalCharaSide(const cEdCond& c, cCharaBase* chara) {
    if (!chara) return false;
    cCharaBase* who = StatusObject(*chara, c.nLeftOwner);
    if (!who) return false;
    const int status = c.nLeftStatus;
    if (status >= kCharaStatusCount) return true;
    // The sight of a computer-operated character is refused only as an operand: on the left
    // its stored value is compared like any other status.
    const int32_t value = CharaStatusSlot(*who, status, c.nLeftIndex).Read();
    const int32_t maximum = status == STATUS_HP   ? who->ch.nMaxHp
                            : status == STATUS_SP ? who->ch.nMaxSp
                                                  : 0;
    const CharaStatusDesc& desc = CharaStatusOf(status);
    const StatusRange r = desc.condRange;
    switch (desc.width) {
        case WIDTH_BYTE:
            return CompareStatus8(value, maximum, c, r.low, r.high);
        case WIDTH_SHORT:
            return CompareStatus16(value, maximum, c, r.low, r.high);
        default:
            return CompareStatus(value, maximum, c, r.low, r.high);
    }
}

template <class Narrow>
int32_t LowBits(int32_t v) {
    return static_cast<Narrow>(v);
}

}  // namespace

bool EvalFlowCond(cFlowInst& flow, cCharaBase& chara) {
    const cEdFlow* def = flow.pFlow;
    if (!def || def->conds.empty()) return true;
    if (def->bCondLatch && flow.bCondPassed) return true;
    if (!EvalCondList(def->conds, def->nCondMode, &chara)) return false;
    flow.bCondPassed = 1;
    return true;
}

bool EvalCondList(const std::vector<cEdCond>& conds, int mode, cCharaBase* chara) {
    switch (mode) {
        case 0:
            for (const cEdCond& c : conds)
                if (!EvalCond(c, chara)) return false;
            return true;
        case 1:
            for (const cEdCond& c : conds)
                if (EvalCond(c, chara)) return true;
            return false;
        default:
            return false;
    }
}

bool EvalCond(const cEdCond& c, cCharaBase* chara) {
    switch (static_cast<int8_t>(c.nKind)) {
        case COND_COMMON_VAR:
            return CompareByKind(*ScopedVar(VAR_COMMON, c.nLeftIndex), c.nValue, CompareOf(c));
        case COND_STAGE_VAR:
            return CompareByKind(*ScopedVar(VAR_STAGE, c.nLeftIndex), c.nValue, CompareOf(c));
        case COND_CHARA_VAR:
            return chara &&
                   CompareByKind(cVector::At(chara->vars, c.nLeftIndex), c.nValue, CompareOf(c));
        case COND_STATUS:
            return EvalStatusCond(c, chara);
        case COND_STATUS2:
            return chara && chara->TestStateCond(c);
        case COND_STATUS3:
            return chara && chara->TestTargetCond(c);
        case COND_DISTANCE:
            return chara && chara->TestAreaCond(c);
        default:
            return false;
    }
}

bool EvalStatusCond(const cEdCond& c, cCharaBase* chara) {
    int32_t operand = 0;
    if (!EvalOperand(c, chara, operand)) return false;
    if (c.nLeftSource == LEFT_VARIABLE) {
        const int32_t* v = ScopedVar(c.nLeftScope, c.nLeftIndex);
        if (!v) return false;
        // A variable has no maximum: its percentage is 0.
        if (c.bPercent) {
            operand = 0;
            ClampInPlace(operand, -kVarMax, kVarMax);
        }
        return CompareByKind(*v, operand, CompareOf(c));
    }
    if (c.nLeftOwner == kObjectSystem) return EvalSystemSide(c, operand);
    // The status is compared with the operand just evaluated in the place of the stored one.
    cEdCond evaluated = c;
    evaluated.nValue = operand;
    return EvalCharaSide(evaluated, chara);
}

bool CompareStatus(int32_t value, int32_t maximum, const cEdCond& c, int32_t low, int32_t high) {
    int32_t operand = c.nValue;
    if (c.bPercent) {
        operand = PercentOf(maximum, operand);
        ClampInPlace(operand, low, high);
    }
    return CompareByKind(value, operand, CompareOf(c));
}

bool CompareStatus16(int32_t value, int32_t maximum, const cEdCond& c, int32_t low, int32_t high) {
    int32_t operand = c.nValue;
    if (c.bPercent) {
        operand = PercentOf16(maximum, operand);
        ClampInPlace(operand, low, high);
    }
    return CompareByKind16(value, operand, CompareOf(c));
}

bool CompareStatus8(int32_t value, int32_t maximum, const cEdCond& c, int32_t low, int32_t high) {
    int32_t operand = c.nValue;
    if (c.bPercent) {
        operand = PercentOf8(maximum, operand);
        ClampInPlace(operand, low, high);
    }
    return CompareByKind8(value, operand, CompareOf(c));
}

int32_t PercentOf(int32_t a, int32_t b) {
    const double r = static_cast<double>(a) * b * 0.01;
    const double rounded = r >= 0 ? r + 0.5 : r - 0.5;
    // Percentages of values near the limits leave int32: they saturate instead.
    if (rounded >= 2147483647.0) return INT32_MAX;
    if (rounded <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

int32_t PercentOf16(int32_t a, int32_t b) {
    return PercentOf(LowBits<int16_t>(a), b);
}

int32_t PercentOf8(int32_t a, int32_t b) {
    return PercentOf(LowBits<int8_t>(a), b);
}

int32_t ClampInPlace(int32_t& value, int32_t low, int32_t high) {
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

int32_t SystemValueOperand(int which) {
    EngineHost& host = GetEngineHost();
    switch (which) {
        case SYSVAL_TIME:
            return host.TimeLimitOff() ? 0 : host.GetSystemValue(SYSVAL_TIME);
        case SYSVAL_SCROLL_X:
        case SYSVAL_SCROLL_Y:
        case SYSVAL_SCORE:
            return host.GetSystemValue(static_cast<EngineSystemValue>(which));
        case SYSVAL_LIVES:
            if (host.LivesUnlimited()) return CompatUnlimitedLives() ? 0 : kUnlimitedLivesRead;
            return host.GetSystemValue(SYSVAL_LIVES);
        default:
            return 0;
    }
}

int32_t* ScopedVar(int scope, int number) {
    EngineHost& host = GetEngineHost();
    std::span<int32_t> vars;
    if (scope == VAR_COMMON)
        vars = host.CommonVars();
    else if (scope == VAR_STAGE)
        vars = host.StageVars();
    else
        return nullptr;
    if (number >= 0 && static_cast<size_t>(number) < vars.size())
        return &vars[static_cast<size_t>(number)];
    ReportGuardedAccessError('V', number, vars.size(), sizeof(int32_t));
    if (!vars.empty()) return &vars[0];
    return &guarded_detail::FreshFallback<int32_t>();
}

cCharaBase* StatusObject(cCharaBase& self, int object) {
    if (object < 1 || object > 4) return &self;
    return self.Target(object - 1);
}
