#pragma once
// Arrangement: an arrange command queues a change record, and the record is written into the
// next command that starts, so the change stays for every later run of that command.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "actors/flow_state.h"

class cCharaBase;

// Positions in a change record (a copy of the arrange command's five integer parameters).
enum ParamChangeField : int {
    CHG_TARGET_KIND = 0,
    CHG_PARAM = 1,
    CHG_OPERATOR = 2,
    CHG_VAR_KIND = 3,
    CHG_VAR_NUMBER = 4,
};

// The operators shared with the status operation.
enum CalcOp : int32_t {
    CALC_SET = 0,      // ＝
    CALC_ADD = 1,      // ＋
    CALC_SUB = 2,      // －
    CALC_MUL = 3,      // ×
    CALC_DIV = 4,      // ÷
    CALC_MOD = 5,      // ÷ X の余り
    CALC_PERCENT = 6,  // X ％
};

// Operand variable kinds.
enum ArrangeVarKind : int32_t { ARRVAR_COMMON = 0, ARRVAR_STAGE = 1, ARRVAR_CHARA = 2 };

// Applies one record to a command: when the record names the command's kind, parameter n of
// the command is combined with the operand variable, clamped to the parameter's range and
// stored. The common and stage variables come from the engine host, the character variables
// from `charaVars`. Anything that does not fit (another kind, a variable number out of bounds,
// an absent movement or shot record) changes nothing.
void ApplyParamChange(cEdCommand& cmd, const cParamChange& change,
                      std::span<const int32_t> charaVars);

// The operator applied to a value and an operand: exact in 64 bits (the caller clamps).
// Division and remainder by 0 and unknown operators leave the value.
int64_t ApplyCalcOp(int32_t op, int64_t value, int64_t operand);

// Whether a record of the queue names the command's kind: the others change nothing of it.
bool ChangesReach(const std::vector<cParamChange>& changes, const cEdCommand& cmd);
// Every queued record of the flow applied in order to the command, with the character's
// variables. The caller empties the queue.
void ApplyParamChanges(const cFlowInst& flow, cEdCommand& cmd, cCharaBase& chara);
// The same with the item queue of the hero (the taker of items).
void ApplyItemParamChanges(cEdCommand& cmd, cCharaBase& hero);
