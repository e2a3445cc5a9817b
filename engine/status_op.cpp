#include "engine/status_op.h"

#include <algorithm>
#include <limits>

#include "actors/actor_math.h"
#include "actors/chara_base.h"
#include "base/game_random.h"
#include "data/behaviour/flow.h"
#include "engine/conditions.h"
#include "engine/engine_host.h"
#include "engine/status_op_fields.h"

namespace {

// Parameter numbers of the command.
enum : int {
    P_CHANGES_VARIABLE = 0,
    P_VAR_SCOPE = 1,
    P_VAR_NUMBER = 2,  // also the character variable of status 0
    P_OBJECT = 3,
    P_STATUS = 4,
    P_OPERATOR = 5,
    P_SOURCE = 6,
    P_CONSTANT = 7,
    P_RAND_A = 8,
    P_RAND_B = 9,
    P_OPERAND_SCOPE = 10,
    P_OPERAND_NUMBER = 11,  // also the character variable of an operand status 0
    P_OPERAND_OBJECT = 12,
    P_OPERAND_STATUS = 13,
    P_PERCENT = 14,
    P_HP_MODE = 15,
    P_GAUGE = 16,
    P_SKIP_INVINCIBLE = 17,
};

enum HpMode : int { HP_AS_IS = 0, HP_OF_MAXIMUM = 1, HP_OF_CURRENT = 2 };

int64_t Operate(int64_t v, int64_t a, int op) {
    switch (op) {
        case STATUS_OP_SET:
            return a;
        case STATUS_OP_ADD:
            return v + a;
        case STATUS_OP_SUB:
            return v - a;
        case STATUS_OP_MUL:
            return v * a;
        case STATUS_OP_DIV:
            return a == 0 ? v : v / a;
        case STATUS_OP_MOD:
            return a == 0 ? v : v % a;
        case STATUS_OP_PERCENT:
            return PercentOf(static_cast<int32_t>(v), static_cast<int32_t>(a));
        default:
            return v;
    }
}

template <class T>
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

template <class T>
int32_t ApplyWide(T& value, int32_t a, int op, int32_t low, int32_t high) {
    const int64_t r = Operate(value, a, op);
    value = static_cast<T>(std::clamp<int64_t>(r, low, high));
    return Saturate<T>(r);
}

bool IsComputerOperated(const cCharaBase& c) {
    return c.mv.nOperator != 0;
}

void RefreshFriction(cCharaBase& c) {
    c.mv.dFriction = ToAccelPerStep(c.def.nStopEase);
}

// The operand by its source; false when the operation is to do nothing (a missing target, or
// the sight of a computer-operated character).
bool EvalOperand(cCharaBase& c, const cEdCommand& cmd, int32_t& operand) {
    switch (cmd.Param(P_SOURCE)) {
        case OPERAND_CONSTANT:
            operand = cmd.Param(P_CONSTANT);
            return true;
        case OPERAND_RANDOM:
            operand = GetRand(cmd.Param(P_RAND_A), cmd.Param(P_RAND_B));
            return true;
        case OPERAND_STATUS: {
            const int object = cmd.Param(P_OPERAND_OBJECT);
            const int status = cmd.Param(P_OPERAND_STATUS);
            if (object == kObjectSystem) {
                operand = SystemValueOperand(status);
                return true;
            }
            cCharaBase* who = StatusObject(c, object);
            if (!who) return false;
            if (status == STATUS_SIGHT && IsComputerOperated(*who)) return false;
            if (status == STATUS_STOP_EASE) RefreshFriction(*who);
            operand = status >= 0 && status < kCharaStatusCount
                          ? CharaStatusSlot(*who, status, cmd.Param(P_OPERAND_NUMBER)).Read()
                          : 0;
            return true;
        }
        case OPERAND_VARIABLE: {
            const int32_t* v = ScopedVar(cmd.Param(P_OPERAND_SCOPE), cmd.Param(P_OPERAND_NUMBER));
            operand = v ? *v : 0;
            return true;
        }
        default:
            operand = 0;
            return true;
    }
}

void ChangeSystemValue(const cEdCommand& cmd, int32_t operand, bool percent) {
    const int which = cmd.Param(P_STATUS);
    if (which < 0 || which >= kSystemValueCount) return;
    EngineHost& host = GetEngineHost();
    // Unlimited lives stay unlimited.
    if (which == SYSVAL_LIVES && host.LivesUnlimited()) return;
    const auto sys = static_cast<EngineSystemValue>(which);
    int32_t value = host.GetSystemValue(sys);
    if (percent) operand = PercentOf(operand, value);
    const StatusRange r = SystemValueRange(which);
    ApplyStatusOp(value, operand, cmd.Param(P_OPERATOR), r.low, r.high);
    host.SetSystemValue(sys, value);
}

// HP and SP change through the character's own routine (bounded by the maximum, gauges).
void ChangeHpOrSp(cCharaBase& c, cCharaBase& who, const cEdCommand& cmd, int32_t operand, bool hp) {
    int32_t& current = hp ? who.ch.nHp : who.ch.nSp;
    const int32_t maximum = hp ? who.ch.nMaxHp : who.ch.nMaxSp;
    switch (cmd.Param(P_HP_MODE)) {
        case HP_AS_IS:
            break;
        case HP_OF_MAXIMUM:
            operand = PercentOf(operand, maximum);
            break;
        case HP_OF_CURRENT:
            operand = PercentOf(operand, current);
            break;
        default:
            return;
    }
    int32_t next = current;
    ApplyStatusOp(next, operand, cmd.Param(P_OPERATOR), 0, kVarMax);
    const int32_t change = Saturate<int32_t>(int64_t{next} - current);
    const int gauge = cmd.Param(P_GAUGE);
    if (hp) {
        who.AddHp(change, 1, gauge);
        if (&who != &c && who.ch.nHp <= 0) GetEngineHost().NoteDefeatByCommand();
    } else {
        who.AddSp(change, gauge);
    }
}

void ChangeMaximum(cCharaBase& c, cCharaBase& who, const cEdCommand& cmd, int32_t operand,
                   bool percent, bool hp) {
    int32_t& maximum = hp ? who.ch.nMaxHp : who.ch.nMaxSp;
    int32_t& current = hp ? who.ch.nHp : who.ch.nSp;
    if (percent) operand = PercentOf(operand, maximum);
    ApplyStatusOp(maximum, operand, cmd.Param(P_OPERATOR), 0, kVarMax);
    if (current > maximum) current = maximum;
    if (hp && &who != &c && who.ch.nHp < 1) GetEngineHost().NoteDefeatByCommand();
}

void ChangeStatus(cCharaBase& c, const cEdCommand& cmd, int32_t operand, bool percent) {
    cCharaBase* who = StatusObject(c, cmd.Param(P_OBJECT));
    if (!who) return;
    if (cmd.Param(P_SKIP_INVINCIBLE) && who->def.nInvincible != 0) return;
    const int status = cmd.Param(P_STATUS);
    const int op = cmd.Param(P_OPERATOR);
    switch (status) {
        case STATUS_HP:
        case STATUS_SP:
            ChangeHpOrSp(c, *who, cmd, operand, status == STATUS_HP);
            return;
        case STATUS_MAX_HP:
        case STATUS_MAX_SP:
            ChangeMaximum(c, *who, cmd, operand, percent, status == STATUS_MAX_HP);
            return;
        default:
            break;
    }
    if (status < 0 || status >= kCharaStatusCount) return;
    // The sight of a computer-operated character is not kept: it has no sight mask.
    if (status == STATUS_SIGHT && IsComputerOperated(*who)) return;
    const StatusSlot slot = CharaStatusSlot(*who, status, cmd.Param(P_VAR_NUMBER));
    const StatusRange r = CharaStatusOf(status).opRange;
    const int32_t current = slot.Read();
    switch (slot.Width()) {
        case WIDTH_BYTE: {
            if (percent) operand = PercentOf8(operand, current);
            auto v = static_cast<int8_t>(current);
            ApplyStatusOpByte(v, operand, op, r.low, r.high);
            slot.Write(v);
            break;
        }
        case WIDTH_SHORT: {
            if (percent) operand = PercentOf16(operand, current);
            auto v = static_cast<int16_t>(current);
            ApplyStatusOpShort(v, operand, op, r.low, r.high);
            slot.Write(v);
            break;
        }
        default: {
            if (percent) operand = PercentOf(operand, current);
            int32_t v = current;
            ApplyStatusOp(v, operand, op, r.low, r.high);
            slot.Write(v);
            break;
        }
    }
    if (status == STATUS_STOP_EASE) RefreshFriction(*who);
    if (status == STATUS_SIGHT) {
        who->ch.nViewRange = slot.Read() * 16;
        GetEngineHost().RequestSightMaskRebuild();
    }
}

}  // namespace

int32_t ApplyStatusOp(int32_t& value, int32_t a, int op, int32_t low, int32_t high) {
    return ApplyWide(value, a, op, low, high);
}

int32_t ApplyStatusOpShort(int16_t& value, int32_t a, int op, int32_t low, int32_t high) {
    return ApplyWide(value, a, op, low, high);
}

int32_t ApplyStatusOpByte(int8_t& value, int32_t a, int op, int32_t low, int32_t high) {
    return ApplyWide(value, a, op, low, high);
}

int ExecStatusOp(cCharaBase& c, const cEdCommand& cmd) {
    int32_t operand = 0;
    if (!EvalOperand(c, cmd, operand)) return 0;
    const bool percent = static_cast<uint8_t>(cmd.Param(P_PERCENT)) != 0;
    if (cmd.Param(P_CHANGES_VARIABLE) == 1) {
        int32_t* v = ScopedVar(cmd.Param(P_VAR_SCOPE), cmd.Param(P_VAR_NUMBER));
        if (!v) return 0;
        if (percent) operand = PercentOf(operand, *v);
        ApplyStatusOp(*v, operand, cmd.Param(P_OPERATOR), -kVarMax, kVarMax);
        return 0;
    }
    if (cmd.Param(P_OBJECT) == kObjectSystem)
        ChangeSystemValue(cmd, operand, percent);
    else
        ChangeStatus(c, cmd, operand, percent);
    return 0;
}

int ExecStatusOpCmd(cCharaBase& chara, cCmdInst& cmd) {
    if (cmd.pCmd) ExecStatusOp(chara, *cmd.pCmd);
    return 0;
}

int ExecItemStatusOp(cCharaBase& taker, cEdCommand& cmd) {
    return ExecStatusOp(taker, cmd);
}
