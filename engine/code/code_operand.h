#pragma once
// One token of a flat code text, resolved when it is read: its value is taken then (a later
// assignment in the same text does not change it), with where it is stored for an assignment.
#include <cstdint>
#include <string_view>

#include "engine/code/code_run.h"
#include "engine/code/code_world.h"

enum CodeOperandKind : int32_t {
    CODE_LITERAL = 0,
    CODE_VARIABLE = 1,
    CODE_PROPERTY = 2,
    CODE_SYSTEM = 3,
    CODE_OPERATOR = 4,
};

struct cCodeOperand {
    int32_t nKind = CODE_LITERAL;
    int32_t nValue = 0;
    CodeStorage storage;  // none for literals and results
    int32_t nOp = 0;      // CODE_OPERATOR
    int32_t nMin = -999999;
    int32_t nMax = 999999;
    int32_t nProp = 0;             // CODE_PROPERTY
    int32_t nSys = 0;              // CODE_SYSTEM
    CodeChara* pObject = nullptr;  // CODE_PROPERTY

    bool HasStorage() const { return storage.pValue != nullptr; }
};

inline cCodeOperand MakeCodeLiteral(int32_t value) {
    cCodeOperand operand;
    operand.nValue = value;
    return operand;
}

// The operand of one token read with object (an index of `CodeObjectNames`). False after an
// error, which `run` then holds.
bool ReadCodeOperand(std::string_view token, int object, CodeRun& run, cCodeOperand& out);
