#include "engine/exec_flow_op.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "actors/chara_base.h"
#include "engine/cmd_conditions.h"
#include "engine/engine_ctx.h"
#include "engine/flow_ops.h"
#include "engine/flow_pass_mark.h"
#include "engine/flow_step.h"
#include "engine/immediate_runs.h"
#include "engine/vocabulary.h"

namespace {

int FlowIdOf(const cFlowInst& flow) {
    return flow.pFlow ? static_cast<int8_t>(flow.pFlow->nFlowId) : 0;
}

// The character whose flows scope "指定IDのフロー" names: itself, or a target slot (null when
// the slot is empty).
cCharaBase* Subject(cCharaBase& chara, int32_t which) {
    if (which >= 1 && which <= kTargetSlots) return chara.Target(which - 1);
    return &chara;
}

// The operation on one flow of `owner`. Halting sets the flow's break flag: the stepper
// leaves the step of that flow at once when it is the one running this command, and clears
// the flag before any other flow's next step.
void Operate(cCharaBase& owner, cFlowInst& flow, int op) {
    switch (op) {
        case FLOWOP_START: {
            StopFlow(owner, flow);
            DropFlowAnimes(owner, flow.nSerial);
            // A stage-start flow runs commands as it starts (or once this command yields to
            // it); should they move the list, the flow is found again by its serial.
            const int32_t serial = flow.nSerial;
            const FlowListStamp lists(owner.flow);
            StartFlow(owner, flow);
            if (NestedRunWaits()) break;  // halted once it has run (WalkFlows)
            cFlowInst* started =
                lists == FlowListStamp(owner.flow) ? &flow : FindFlowBySerial(owner, serial);
            if (started) started->bBreak = 1;
            break;
        }
        case FLOWOP_STOP:
            StopFlow(owner, flow);
            DropFlowAnimes(owner, flow.nSerial);
            flow.bBreak = 1;
            break;
        case FLOWOP_PAUSE:
            PauseFlow(flow);
            StopFlowAnimes(owner, flow.nSerial);
            flow.bBreak = 1;
            break;
        case FLOWOP_RESUME:
            ResumeFlow(flow);
            ResumeFlowAnimes(owner, flow.nSerial);
            break;
        case FLOWOP_STOP_FOREVER:
            StopFlowForever(owner, flow);
            DropFlowAnimes(owner, flow.nSerial);
            flow.bBreak = 1;
            break;
        default:
            break;
    }
}

// Deleting: flows of a character whose pass is walking its list (its own, or one further up
// the call stack) are flagged and go at the end of that pass; the flows of any other
// character go at once.
void Delete(cCharaBase& owner, cFlowInst& flow) {
    flow.bDelete = 1;
    owner.flow.bFlowDeletePending = 1;
    flow.bBreak = 1;
}

void DeleteById(cCharaBase& chara, cCharaBase& subject, int flowId) {
    if (&subject == &chara || IsFlowPassRunning(subject)) {
        for (cFlowInst& flow : subject.flow.vFlowInsts)
            if (FlowIdOf(flow) == flowId) Delete(subject, flow);
        return;
    }
    for (size_t i = 0; i < subject.flow.vFlowInsts.size();) {
        if (FlowIdOf(subject.flow.vFlowInsts[i]) == flowId)
            RemoveFlow(subject, static_cast<int>(i));  // the next one moves into place i
        else
            ++i;
    }
}

// Halts a flow started by this command once its immediate run has ended, as a start halts.
void HaltStarted(cCharaBase& owner, int32_t serial) {
    if (cFlowInst* started = FindFlowBySerial(owner, serial)) started->bBreak = 1;
}

// Applies `fn` to every flow of `owner` by position from `from`, the list re-read each time:
// starting a stage-start flow runs commands that may change it. The owner counts as walking
// its flows meanwhile, so the changes those commands ask for wait for its next flow pass. A
// stage-start flow started within a stage-start flow's run runs as the command yields to it:
// the walk goes on from the next flow after that run, `fn` and the mark kept with it.
template <class Fn>
void WalkFlows(cCharaBase& owner, Fn fn, size_t from = 0,
               std::shared_ptr<FlowPassMark> walking = nullptr) {
    if (!walking) walking = std::make_shared<FlowPassMark>(owner);
    for (size_t i = from; i < owner.flow.vFlowInsts.size(); ++i) {
        cFlowInst& flow = owner.flow.vFlowInsts[i];
        const int32_t serial = flow.nSerial;
        fn(flow);
        if (!NestedRunWaits()) continue;
        cCharaBase* who = &owner;
        YieldToNestedRun([who, fn, i, walking, serial] {
            HaltStarted(*who, serial);
            WalkFlows(*who, fn, i + 1, walking);
        });
        return;
    }
}

}  // namespace

int ExecFlowOp(cCharaBase& chara, cCmdInst& cmd) {
    if (!cmd.pCmd) return 0;
    const cEdCommand& def = *cmd.pCmd;
    if (!CmdCondsHold(chara, def)) return 0;
    const int op = def.Param(FOP_OPERATION);
    const int scope = def.Param(FOP_SCOPE);
    cFlowInst* running = CurrentCtx().flow;
    // A target slot named and empty: nothing is done, whatever the scope.
    cCharaBase* subject = Subject(chara, def.Param(FOP_SUBJECT));
    if (!subject) return 0;

    switch (scope) {
        case FOPSCOPE_THIS:
            if (!running) return 0;
            if (op == FLOWOP_DELETE) {
                Delete(chara, *running);
                return 0;
            }
            Operate(chara, *running, op);
            if (NestedRunWaits()) {
                cCharaBase* who = &chara;
                const int32_t serial = running->nSerial;
                YieldToNestedRun([who, serial] { HaltStarted(*who, serial); });
            }
            return 0;
        case FOPSCOPE_OTHERS: {
            const int32_t runningSerial = running ? running->nSerial : -1;
            const bool hasRunning = running != nullptr;
            cCharaBase* who = &chara;
            WalkFlows(chara, [who, op, hasRunning, runningSerial](cFlowInst& flow) {
                if (hasRunning && flow.nSerial == runningSerial) return;
                if (op == FLOWOP_DELETE)
                    Delete(*who, flow);
                else
                    Operate(*who, flow, op);
            });
            return 0;
        }
        case FOPSCOPE_BY_ID: {
            const int flowId = static_cast<int8_t>(def.Param(FOP_FLOW_ID));
            if (flowId == 0) return 0;  // a flow without an ID is never meant
            if (op == FLOWOP_DELETE) {
                DeleteById(chara, *subject, flowId);
                return 0;
            }
            WalkFlows(*subject, [subject, op, flowId](cFlowInst& flow) {
                if (FlowIdOf(flow) == flowId) Operate(*subject, flow, op);
            });
            return 0;
        }
        default:
            return 0;
    }
}
