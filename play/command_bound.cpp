#include "play/command_bound.h"

#include <cstdint>

#include "base/format_string.h"
#include "data/behaviour/flow_bounds.h"
#include "data/behaviour/flow_list.h"
#include "engine/flow_setup.h"

namespace {

// Game thread.
bool g_noted = false;
// The flows weighed last and their cost: a summon of 127 characters asks 127 times in a row.
// Holding the list keeps it from changing under the cost (a change copies it first).
cFlowList g_weighed;
int64_t g_cost = 0;

// What a character of `def` would hold as it arrives.
int64_t CostOf(const cEdChara& def) {
    if (!def.flows.SharesWith(g_weighed)) {
        g_weighed = def.flows;
        g_cost = FlowsCost(def.flows.List());
    }
    return def.flows.empty() ? 0 : g_cost;
}

}  // namespace

bool SummonPastCommandBound(const cEdChara& def) {
    const int64_t cost = CostOf(def);
    if (cost <= StageFlowRoom()) return false;
    ReportPastStageBound(g_noted, StringPrintf("summons of characters that hold %lld bytes make "
                                               "nothing",
                                               static_cast<long long>(cost)));
    return true;
}

void ResetCommandBoundNote() {
    g_noted = false;
    g_weighed = {};
    g_cost = 0;
    ResetStageBoundNote();
}
