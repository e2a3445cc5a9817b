#pragma once
// The length of a list's loop expansion, counted without making it (data/behaviour/flow_loops.h
// makes it): how a file's definitions are checked against the bound of one when it is read.
// The count walks what the expansion walks, a stretch of commands at a time: a stretch repeated
// counts at once, however many its copies, and so do the passes of a loop whose every pass
// makes what the first did. It takes as many steps as the making, so a list counted whole
// within kMaxLoopSteps is made whole.
#include <cstdint>
#include <vector>

#include "data/behaviour/flow.h"
#include "data/behaviour/flow_limits.h"

// How long an expansion is, counted without making it, in the steps its making takes.
struct LoopCount {
    int64_t commands = 0;     // the commands run, every loop expanded; at most the bound
    bool pastBound = false;   // there are more than the bound: its making is cut there
    bool outOfSteps = false;  // the steps ran out before the count was known
};
// Counts the expansion of `cmds` up to `bound` commands, taking its steps from `steps`. Counted
// within kMaxLoopSteps, a list is whole (or past the bound) exactly as ExpandAllLoopCmds makes
// it.
LoopCount CountLoopCmds(const std::vector<cEdCommand>& cmds, int64_t bound, int64_t& steps);
// The same for the flows of a list together, as ExpansionOf makes them.
LoopCount CountFlowLoops(const std::vector<cEdFlow>& flows, int64_t bound, int64_t& steps);
