#pragma once
// The two stages of a code text. The language is defined by rewriting its text: brackets and
// function calls are replaced by the decimal text of their value (which then joins whatever
// text touches it), and the flat text left over is read token by token. Both return 0 after an
// error, which `run` holds; callers stop there.
#include <cstdint>
#include <string>

#include "engine/code/code_run.h"

int32_t EvalCodeParens(std::string text, CodeRun& run);
int32_t EvalCodeFlat(const std::string& text, CodeRun& run);
