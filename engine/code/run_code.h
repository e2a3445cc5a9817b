#pragma once
// "コードの実行": runs one code text for the executing character of the world.
#include <cstdint>
#include <string>

#include "engine/code/code_world.h"

struct CodeResult {
    bool bOk = false;
    int32_t nValue = 0;  // the value of the text; 0 after an error
    // The error's text (CP932), also given to the world's `CodeError`; empty on success and for
    // the silent failure of a missing target.
    std::string error;
};

// Evaluates text (CP932; it ends at its first NUL) for world.Self(). On success, a change of
// the character's HP or SP starts its gauge. After an error the rest of the text is abandoned,
// assignments already made stay, and no gauge starts.
CodeResult RunCode(std::string text, CodeWorld& world);
