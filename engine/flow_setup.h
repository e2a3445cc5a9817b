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
// a character gains count into the stage's bound (kMaxStageFlowBytes): past it the character
// does not gain them (with one report line a stage), and with insert 0 it keeps no flow.
// Returns the number of definitions, 0 when there are none or they were refused.
int SetupFlows(cCharaBase& chara, const cFlowList& defs, int insert, int index);

// What a character holds when it gains these flows, before it runs them.
int64_t FlowsCost(const std::vector<cEdFlow>& flows);
// A new stage tells its first refusal again.
void ResetStageBoundNote();
// Tells in the report, once a stage for each way past the bound (`noted` is that way's note),
// what the live characters hold against the stage's bound and what was refused: `what` follows
// "The characters on the stage hold N bytes of flow state (bound M): ".
void ReportPastStageBound(bool& noted, const std::string& what);

// The duration in logic steps of a time in tenths of a second: tenths x 6 x f.
int32_t TenthsToSteps(int64_t tenths, int32_t stepsPerFrame);
