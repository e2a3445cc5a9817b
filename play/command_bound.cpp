#include "play/command_bound.h"

#include <cstdint>

#include "base/report_log.h"
#include "data/behaviour/flow_bounds.h"
#include "data/behaviour/flow_list.h"
#include "data/behaviour/flow_loops.h"

namespace {

// Game thread.
bool g_noted = false;
// The expansion weighed last and its weight: a summon of 127 characters asks 127 times in a row.
// Holding the list keeps it from changing under the weight (a change copies it first).
cFlowList g_weighed;
int64_t g_weight = 0;

// The commands a character of `def` would hold: the expansion every character of the
// definition shares (made once, kept with the definition).
int64_t CommandsOf(const cEdChara& def) {
    const cFlowList expanded = ExpandedFlows(def.flows);
    if (!expanded.SharesWith(g_weighed)) {
        g_weighed = expanded;
        g_weight = FlowsWeight(expanded);
    }
    return g_weight;
}

}  // namespace

bool SummonPastCommandBound(const cEdChara& def) {
    const int64_t commands = CommandsOf(def);
    if (commands <= StageCommandsRoom()) return false;
    if (!g_noted) {
        g_noted = true;
        WriteReport(
            "The characters on the stage hold %lld commands (bound %d): summons of "
            "characters of %lld commands make nothing",
            static_cast<long long>(cLoopCommandsHeld::Total()), kMaxStageLoopCommands,
            static_cast<long long>(commands));
    }
    return true;
}

void ResetCommandBoundNote() {
    g_noted = false;
    g_weighed = {};
    g_weight = 0;
}
