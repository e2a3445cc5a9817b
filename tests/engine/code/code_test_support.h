#pragma once
// Runs texts written as UTF-8 in the tests on a fresh sandbox world.
#include <string>

#include "engine/code/code_sandbox.h"
#include "engine/code/run_code.h"
#include "platform/text_encoding.h"

inline CodeResult RunText(CodeSandbox& world, const std::string& utf8) {
    return RunCode(platform::Utf8ToCp932(utf8), world);
}

inline std::string Utf8(const std::string& cp932) {
    return platform::Cp932ToUtf8(cp932);
}
