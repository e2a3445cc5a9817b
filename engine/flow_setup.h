#pragma once
// Building a character's flow instances from flow definitions. A flow's definition and the
// expansion of its loops stay shared with the list they came from; the instance takes the facts
// of the character the state of its commands follows from (clone value, facing, logic steps,
// its jumps' starts) and the cue table of those facts, and holds no state of a command until
// the flow runs it.
#include <cstdint>
#include <string>
#include <vector>

#include "actors/flow_state.h"
#include "data/behaviour/flow_loops.h"

class cCharaBase;

// insert 0: rebuilds every instance from `defs` (the character's definition's flows). insert 1:
// adds instances of `defs` before `index` (appends for -1 or an index past the end). The flows
// a character gains ask the stage's flow bound (data/behaviour/flow_bounds.h) for what they
// will hold (FlowsCost): past it the character does not gain them (with one report line a
// stage), and with insert 0 it keeps no flow.
// Returns the number of definitions, 0 when there are none or they were refused.
int SetupFlows(cCharaBase& chara, const cFlowList& defs, int insert, int index);

// Whether a summoned character of these flows fits under the stage's flow bound; the first
// summon of a stage that does not is told in the report.
bool RoomToSummon(const cFlowList& flows);

// The duration in logic steps of a time in tenths of a second: tenths x 6 x f.
int32_t TenthsToSteps(int64_t tenths, int32_t stepsPerFrame);
