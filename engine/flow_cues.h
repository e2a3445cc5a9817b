#pragma once
// The animation cues of a flow: when each animated command's animation starts, so that its
// action frame meets the command's start. They follow from the flow's commands and the facts of
// its set-up alone, so the characters of one definition and the same facts share one table,
// ordered by start step.
#include <cstdint>
#include <utility>

#include "actors/flow_state.h"

// Gives the flow instance its cue table (none when no command is animated), from the times its
// commands take at set-up.
void ScheduleCues(cFlowInst& flow);
// The cues of the flow due at `step`, in the order they fire.
std::pair<const cCmdAnimeCue*, const cCmdAnimeCue*> CuesAt(const cFlowInst& flow, int32_t step);
