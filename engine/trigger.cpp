#include "engine/trigger.h"

#include <vector>

#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "actors/flow_runner.h"
#include "base/guarded_access.h"
#include "data/system/behaviour_switches.h"
#include "engine/conditions.h"
#include "engine/engine_ctx.h"
#include "engine/engine_host.h"
#include "engine/flow_step.h"
#include "engine/key_sequence.h"

namespace {

int GroupOf(const cEdFlow& def) {
    return static_cast<int8_t>(def.nGroup);
}

// The direction the player held as the flow started, on the frame's pad. A player-operated
// character reads the pad of its player number, and the program keeps one pad: any other
// number is a failed access of the pad list (reported, and the pad is read).
int StartInputDir(const cCharaBase& chara) {
    const int player = chara.mv.nOperator == 0 ? chara.def.nPlayer : 0;
    if (player != 0) ReportGuardedAccessError('V', player, 1, sizeof(cInput));
    return GetInputDirChannel(World().Pad());
}

bool PassesConditionsAndKeys(cCharaBase& chara, cFlowInst& flow) {
    return EvalFlowCond(flow, chara) && TestKeyTrigger(chara, flow);
}

// The flow's gates with the causer in the flow's target slot; a refused flow leaves the slot
// and the reference lists of both characters as they were.
bool PassesWithCauserAsTarget(cCharaBase& chara, cFlowInst& flow, cCharaBase& causer) {
    int slot = flow.pFlow->nCauserSlot;
    if (slot >= kTargetSlots) {
        ReportGuardedAccessError('V', slot, kTargetSlots, sizeof(cCharaBase*));
        slot = 0;
    }
    cCharaBase* previous = chara.links.targets[static_cast<size_t>(slot)];
    const std::vector<CharaLink> previousRefs =
        previous ? previous->links.backRefs : std::vector<CharaLink>{};
    const std::vector<CharaLink> causerRefs = causer.links.backRefs;
    chara.SetTarget(slot, &causer);
    if (PassesConditionsAndKeys(chara, flow)) return true;
    chara.links.targets[static_cast<size_t>(slot)] = previous;
    causer.links.backRefs = causerRefs;
    if (previous) previous->links.backRefs = previousRefs;
    return false;
}

// The once-per-frame test of a flow; true when it was already tested.
bool TestedBefore(cFlowInst& flow) {
    if (flow.bTested) return true;
    flow.bTested = 1;
    return false;
}

}  // namespace

void FireTriggerBy(cCharaBase& chara, int kind, cCharaBase* causer, int flowId) {
    CtxScope scope({&chara, nullptr, nullptr});
    // The trace names a trigger that concerns the character (landings and block hits fire
    // every step), as the walk meets its first flow of the kind: nothing before it acts.
    bool traced = kind == TRIG_ALWAYS;
    const bool triggerFree = CompatTriggerFree();
    const bool testFirst = CompatTestBeforeGates() && !triggerFree;
    const bool testAfterFilters = !CompatTestBeforeGates() && !triggerFree;
    FlowState& fs = chara.flow;
    // By position: a stage-start flow runs commands as it starts, which may change the list.
    for (size_t i = 0; i < fs.vFlowInsts.size(); ++i) {
        cFlowInst& flow = fs.vFlowInsts[i];
        const cEdFlow* def = flow.pFlow;
        if (!def || def->nTrigger != kind) continue;
        if (!traced) {
            GetEngineHost().Trace({EngineEvent::kTrigger, chara.mv.nObjId, -1, -1, -1, kind});
            traced = true;
        }
        if (testFirst && TestedBefore(flow)) continue;
        if (flow.bRunning || flow.bPaused || flow.bStopForever || flow.bStarted) continue;
        const int group = GroupOf(*def);
        if (kind == TRIG_ALWAYS && group != 0 &&
            (cVector::At(fs.vGroupRunning, group) || cVector::At(fs.vGroupStarted, group)))
            continue;
        if (flowId >= 1 && def->nFlowId != flowId) continue;
        if (testAfterFilters && TestedBefore(flow)) continue;
        const bool passes = def->bCauserAsTarget && causer
                                ? PassesWithCauserAsTarget(chara, flow, *causer)
                                : PassesConditionsAndKeys(chara, flow);
        if (!passes) continue;
        flow.nInputDir = StartInputDir(chara);
        StartFlow(chara, flow);
    }
}

void FireTrigger(cCharaBase& chara, int kind) {
    FireTriggerBy(chara, kind, nullptr, 0);
}

void ClearFlowFlags(cCharaBase& chara) {
    for (cFlowInst& flow : chara.flow.vFlowInsts) {
        flow.bTested = 0;
        flow.bStarted = 0;
    }
    for (uint8_t& started : chara.flow.vGroupStarted) started = 0;
}

bool TestKeyTrigger(cCharaBase& chara, cFlowInst& flow) {
    if (flow.pFlow->keySteps.empty()) return true;
    const cInput& input = World().Pad();
    const int gap = static_cast<int8_t>(flow.pFlow->nKeyTolerance);
    const auto match = [&] {
        return MatchKeySequenceSteps(chara, flow, flow.pFlow->keySteps, gap, input);
    };
    if (flow.pFlow->bKeyRepeat) {
        const bool r = match();
        flow.bSeqHeld = r ? 1 : 0;
        return r;
    }
    flow.bSeqHeld = 0;
    if (!match()) {
        flow.bMatchedLast = 0;
        return false;
    }
    if (flow.bMatchedLast) {
        // Still the same entry: the flow does not start again, and a "常時" flow of a group
        // holds its group for this step so the group's other flows keep waiting too.
        const int group = GroupOf(*flow.pFlow);
        if (flow.pFlow->nTrigger == TRIG_ALWAYS && group != 0) {
            FlowState& fs = chara.flow;
            cVector::At(fs.vGroupRunning, group) = 1;
            cVector::At(fs.vGroupEnded, group) = 1;
            fs.bGroupEnded = 1;
        }
        return false;
    }
    flow.bMatchedLast = 1;
    return true;
}
