#include "actors/flow_state.h"

#include <algorithm>

void FlowState::Relink() {
    const std::vector<cEdFlow>& defs = Defs();
    const size_t count = std::min(defs.size(), vFlowInsts.size());
    for (size_t i = 0; i < count; ++i) {
        const cEdFlow& def = defs[i];
        cFlowInst& inst = vFlowInsts[i];
        inst.nIndex = static_cast<int32_t>(i);
        inst.pFlow = &def;
        inst.vKeySteps.clear();
        for (const cEdKeyStep& step : def.keySteps) inst.vKeySteps.push_back(&step);
        const size_t cmds = std::min(inst.vCmds.size(), def.commands.size());
        for (size_t k = 0; k < cmds; ++k) inst.vCmds[k].pCmd = &def.commands[k];
        for (size_t k = cmds; k < inst.vCmds.size(); ++k) inst.vCmds[k].pCmd = nullptr;
    }
}

std::vector<std::array<int32_t, 3>> FlowState::FlowKinds() const {
    std::vector<std::array<int32_t, 3>> kinds;
    kinds.reserve(vFlowDefs.size());
    for (const cEdFlow& def : vFlowDefs) kinds.push_back({def.nTrigger, def.nFlowId, def.nGroup});
    return kinds;
}

std::vector<cEdFlow>& FlowState::EditDefs() {
    if (vFlowDefs.Shared()) {
        vFlowDefs.Edit();
        Relink();
    }
    return vFlowDefs.Edit();
}
