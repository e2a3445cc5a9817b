#include <string_view>
#include <vector>

#include "engine/code/code_arith.h"
#include "engine/code/code_eval.h"
#include "engine/code/code_operand.h"
#include "engine/code/code_tables.h"

namespace {

// Splits the flat text at spaces and dots into operands. A dot ends an object name; any other
// text before a dot is dropped ("3.5" reads 5), unless nothing was read since the start or the
// last object name, where it is an unknown object.
bool ReadCodeOperands(const std::string& text, CodeRun& run, std::vector<cCodeOperand>& out) {
    int object = CODE_OBJ_MY;
    int readSinceObject = 0;
    size_t start = 0;
    for (size_t pos = 0; pos <= text.size(); ++pos) {
        const char c = pos < text.size() ? text[pos] : ' ';
        if (c != ' ' && c != '.') continue;
        const std::string_view token(text.data() + start, pos - start);
        if (c == '.') {
            const int named = FindCodeName(CodeObjectNames, token);
            if (named >= 0) {
                object = named;
                readSinceObject = 0;
            } else if (readSinceObject == 0) {
                run.Fail(CodeTextUnknownObject(std::string(token)));
                return false;
            }
        } else if (!token.empty()) {
            cCodeOperand operand;
            if (!ReadCodeOperand(token, object, run, operand)) return false;
            out.push_back(operand);
            object = CODE_OBJ_MY;
            ++readSinceObject;
        }
        start = pos + 1;
    }
    return true;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    if (value > high) value = high;
    if (value < low) value = low;
    return value;
}

void ClampStored(const CodeStorage& storage, int32_t low, int32_t high) {
    WriteCodeStorage(storage, Clamp(ReadCodeStorage(storage), low, high));
}

// The effects an assignment has beyond the stored value.
void AfterPropertyAssigned(const cCodeOperand& left, int32_t value, CodeRun& run) {
    CodeChara& chara = *left.pObject;
    switch (left.nProp) {
        case CODE_PROP_HP:
            if (&chara != &run.world.Self() && value < 1) run.world.NoteDefeatByCommand();
            break;
        case CODE_PROP_MHP:
            ClampStored(chara.Prop(CODE_PROP_HP), 1, value);
            break;
        case CODE_PROP_MSP:
            ClampStored(chara.Prop(CODE_PROP_SP), 1, value);
            break;
        case CODE_PROP_SIGHT:
            if (chara.IsPlayerOperated()) run.world.SetSightRadius(chara, value * 16);
            break;
        default:
            break;
    }
}

bool Assign(const cCodeOperand& left, const cCodeOperand& right, CodeRun& run, int32_t& result) {
    if (!left.HasStorage()) {
        run.Fail(CodeTextBadAssign());
        return false;
    }
    result = Clamp(right.nValue, left.nMin, left.nMax);
    WriteCodeStorage(left.storage, result);
    if (left.nKind == CODE_PROPERTY) AfterPropertyAssigned(left, result, run);
    if (left.nKind == CODE_SYSTEM) run.world.SysAssigned(left.nSys, result);
    return true;
}

bool Apply(const std::string& text, const cCodeOperand& left, int op, const cCodeOperand& right,
           CodeRun& run, int32_t& result) {
    switch (op) {
        case CODE_OP_ASSIGN:
            return Assign(left, right, run, result);
        case CODE_OP_ADD:
            result = CodeAdd(left.nValue, right.nValue);
            return true;
        case CODE_OP_SUB:
            result = CodeSub(left.nValue, right.nValue);
            return true;
        case CODE_OP_MUL:
            result = CodeMul(left.nValue, right.nValue);
            return true;
        default:
            if (right.nValue == 0) {
                run.Fail(CodeTextDivByZero(text));
                return false;
            }
            result = op == CODE_OP_DIV ? CodeDiv(left.nValue, right.nValue)
                                       : CodeMod(left.nValue, right.nValue);
            return true;
    }
}

}  // namespace

int32_t EvalCodeFlat(const std::string& text, CodeRun& run) {
    std::vector<cCodeOperand> operands;
    operands.reserve(8);
    if (!ReadCodeOperands(text, run, operands)) return 0;

    // Each level in turn, always the leftmost operator of the level first.
    const bool legacy = run.world.CompatCodeLegacy();
    bool computed = false;
    int32_t last = 0;
    for (int level = 0; level < kCodeOperatorLevelCount; ++level) {
        size_t i = 0;
        while (i < operands.size()) {
            const cCodeOperand& at = operands[i];
            if (at.nKind != CODE_OPERATOR || CodeOperatorLevels[at.nOp] != level) {
                ++i;
                continue;
            }
            // An operator at either end of the text has nothing on one side and fails it. One
            // beside another operator takes that operator as its operand (value 0, nothing to
            // assign to), so "5 + - 3" adds 0 to 5 and leaves the 3 unused.
            const bool hasLeft = i > 0;
            const bool hasRight = i + 1 < operands.size();
            if (!hasLeft || !hasRight) {
                run.Fail(at.nOp == CODE_OP_ASSIGN ? CodeTextBadAssign() : CodeTextBadOperand());
                return 0;
            }
            int32_t result = 0;
            if (!Apply(text, operands[i - 1], at.nOp, operands[i + 1], run, result)) return 0;
            computed = true;
            last = result;
            operands[i - 1] = MakeCodeLiteral(result);
            // Old projects drop only the operator and keep the right operand after the result.
            const auto first = operands.begin() + static_cast<std::ptrdiff_t>(i);
            operands.erase(first, first + (legacy ? 1 : 2));
            i = 0;
        }
    }
    if (computed) return last;
    return operands.empty() ? 0 : operands.back().nValue;
}
