#pragma once
// Conditions: the gate of a flow, condition lists with their "all" and "any" modes, and one
// condition of each kind (variables, statuses and system values, and the character's own
// state, target and distance tests). Evaluating changes no condition: lists shared between
// characters are evaluated as they stand.
#include <cstdint>
#include <vector>

class cCharaBase;
struct cEdCond;
struct cFlowInst;

// A flow without conditions passes; a flow that keeps its pass passes once its conditions
// held; otherwise its list decides (and a pass is remembered).
bool EvalFlowCond(cFlowInst& flow, cCharaBase& chara);
// Mode 0: every condition holds (an empty list holds); mode 1: at least one holds (an empty
// list does not); other modes never hold. Stops at the first deciding condition. `chara` is
// the subject of the list; null where there is none (then only variable conditions can hold).
bool EvalCondList(const std::vector<cEdCond>& conds, int mode, cCharaBase* chara);
bool EvalCond(const cEdCond& cond, cCharaBase* chara);
// Kind 4: a status, system value or variable against a constant, random, status or variable
// operand.
bool EvalStatusCond(const cEdCond& cond, cCharaBase* chara);

// A status against the condition's operand; with the percent flag the operand is first that
// percentage of `maximum`, clamped to [low, high]. The narrow forms compare the low 16 or 8
// bits of both sides as signed values.
bool CompareStatus(int32_t value, int32_t maximum, const cEdCond& cond, int32_t low, int32_t high);
bool CompareStatus16(int32_t value, int32_t maximum, const cEdCond& cond, int32_t low,
                     int32_t high);
bool CompareStatus8(int32_t value, int32_t maximum, const cEdCond& cond, int32_t low, int32_t high);

// a x b x 0.01 rounded half away from zero, saturated to int32. The narrow forms take the low
// 16 or 8 bits of a as a signed value.
int32_t PercentOf(int32_t a, int32_t b);
int32_t PercentOf16(int32_t a, int32_t b);
int32_t PercentOf8(int32_t a, int32_t b);
// Clamps `value` to [low, high] in place and returns it.
int32_t ClampInPlace(int32_t& value, int32_t low, int32_t high);

// A system value as an operand: the remaining time reads 0 while the stage has no time limit,
// unlimited lives read 100 (0 under CompatUnlimitedLives).
int32_t SystemValueOperand(int which);
// The character whose status object `object` names: 0 and any value outside 1..4 is `self`,
// 1..4 its target slot (null when the slot is empty).
cCharaBase* StatusObject(cCharaBase& self, int object);

enum VarScope : int { VAR_COMMON = 0, VAR_STAGE = 1 };
// Common (scope 0) or stage (scope 1) variable `number`; null for another scope. A number
// outside the list goes through the guarded access (logged, the close asked, entry 0 used).
int32_t* ScopedVar(int scope, int number);
