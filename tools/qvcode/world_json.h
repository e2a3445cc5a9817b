#pragma once
// The JSON forms of qvcode: the world a text runs on, and what came of it.
#include <nlohmann/json.hpp>

#include "engine/code/code_sandbox.h"
#include "engine/code/run_code.h"

namespace qvcode {

// Fills world from the input form; a field left out keeps the fresh stage's value. Throws
// std::runtime_error naming the field for a field it does not know, of the wrong type or out
// of its range.
void ReadWorld(const nlohmann::json& in, CodeSandbox& world, uint32_t& seed);

// The world in the input form, every field written.
nlohmann::json WriteWorld(const CodeSandbox& world, uint32_t seed);

// The output form: the result, the errors in UTF-8, what the stage was asked, the world after.
nlohmann::json WriteOutcome(const CodeResult& result, const CodeSandbox& world, uint32_t seed,
                            bool closeRequested);

}  // namespace qvcode
