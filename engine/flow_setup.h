#pragma once
// Building a character's flow instances from its flow definitions: loops expanded, times and
// speeds converted to logic steps, each kind's start handler run, and the command animations
// scheduled so that each one's action frame meets its command's start.
#include <cstdint>
#include <vector>

#include "actors/flow_state.h"
#include "data/behaviour/flow_loops.h"

class cCharaBase;

// insert 0: rebuilds every instance from `defs`, which the character shares until its flows
// change (`defs` may be chara.flow.vFlowDefs itself). insert 1: copies `defs` into the
// character before `index` (appends for -1 or an index past the end) with new instances beside
// them. Returns the number of
// definitions, 0 when there are none.
int SetupFlows(cCharaBase& chara, const cFlowList& defs, int insert, int index);

// The duration in logic steps of a time in tenths of a second: tenths x 6 x f.
int32_t TenthsToSteps(int64_t tenths, int32_t stepsPerFrame);
// Schedules the animation cues of a flow instance from its command times.
void ScheduleCues(cFlowInst& flow, int32_t stepsPerFrame);
