#pragma once
// "ステータスの操作": one status of the character or of a target, a system value of the stage
// or a common or stage variable changed by one of seven operators ("＝" .. "X ％") with an
// operand that is a constant, a random number, another status or a variable, and held in the
// value's range. Sums and products are made wide and then clamped, so a product that wraps
// 32 bits still ends at the range's bound.
#include <cstdint>

class cCharaBase;
struct cCmdInst;
struct cEdCommand;

enum StatusOperator : int {
    STATUS_OP_SET = 0,      // ＝
    STATUS_OP_ADD = 1,      // ＋
    STATUS_OP_SUB = 2,      // －
    STATUS_OP_MUL = 3,      // ×
    STATUS_OP_DIV = 4,      // ÷
    STATUS_OP_MOD = 5,      // ÷ X の余り
    STATUS_OP_PERCENT = 6,  // X ％
};

// Performs the operation of the command for character `chara`; always 0 (an item's list goes
// on after it).
int ExecStatusOp(cCharaBase& chara, const cEdCommand& cmd);

// Applies `op` with operand `a` to `value` (÷ and the remainder truncate toward zero and skip
// an operand of 0; "X ％" rounds half away from zero; another operator leaves the value), then
// clamps it to [low, high]. Returns the value before the clamp, saturated to the width. The
// narrow forms work on a status stored in 16 or 8 bits: computed wide, clamped, then stored.
int32_t ApplyStatusOp(int32_t& value, int32_t a, int op, int32_t low, int32_t high);
int32_t ApplyStatusOpShort(int16_t& value, int32_t a, int op, int32_t low, int32_t high);
int32_t ApplyStatusOpByte(int8_t& value, int32_t a, int op, int32_t low, int32_t high);

// The executors of character kind 22 and item kind 7.
int ExecStatusOpCmd(cCharaBase& chara, cCmdInst& cmd);
int ExecItemStatusOp(cCharaBase& taker, cEdCommand& cmd);
