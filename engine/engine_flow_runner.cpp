#include "engine/engine_flow_runner.h"

#include "actors/chara_base.h"
#include "base/report_log.h"
#include "engine/arrange.h"
#include "engine/cmd_table.h"
#include "engine/engine_ctx.h"
#include "engine/engine_host.h"
#include "engine/exec_item.h"
#include "engine/flow_ops.h"
#include "engine/flow_setup.h"
#include "engine/flow_step.h"
#include "engine/trigger.h"

namespace {

constexpr int kTakerDefeated = 2;

// The same line every time: the report log holds back its repeats within a stage.
void ReportItemEditRefused() {
    WriteReport(
        "The stage's flow state is at its bound (%lld bytes): a command an arrangement "
        "changed in an item keeps its change for this run only",
        static_cast<long long>(kMaxStageFlowBytes));
}

// One command of an item's list, run from `cmd`; -1 to go on with the next. A change the
// queue makes to it is kept at `place` of `edits`, when given.
int RunItemCommand(cCharaBase& taker, cEdCommand& cmd, int32_t place, cItemCmdEdits* edits) {
    const int kind = SignedKind(cmd.nKind);
    if (kind != ICMD_ARRANGE) {
        std::vector<cParamChange>& queue = taker.flow.lstItemChanges;
        // Only a change aimed at the command's kind changes it: the others leave the record
        // the list has.
        if (ChangesReach(queue, cmd)) {
            ApplyItemParamChanges(cmd, taker);
            if (edits && !edits->Keep(place, cmd)) ReportItemEditRefused();
        }
        queue.clear();
    }
    const ItemCmdExecFn exec = ItemCmdExecTable[kind];
    const int result = exec ? exec(taker, cmd) : 0;
    if (taker.ch.nHp <= 0) return kTakerDefeated;
    if (result != 0) return result;
    return -1;
}

}  // namespace

int RunItemCommands(cCharaBase& taker, std::vector<cEdCommand>& commands) {
    CtxScope scope({&taker, nullptr, nullptr});
    GetEngineHost().ItemMessageOpen() = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        const int result = RunItemCommand(taker, commands[i], static_cast<int32_t>(i), nullptr);
        if (result >= 0) return result;
    }
    return taker.ch.nHp <= 0 ? kTakerDefeated : 0;
}

int RunItemOrder(cCharaBase& taker, const cCommandList& commands, const cCommandOrder& order,
                 cItemCmdEdits* edits) {
    // Held: the commands may remove the item they came with.
    const cCommandList held = commands;
    CtxScope scope({&taker, nullptr, nullptr});
    GetEngineHost().ItemMessageOpen() = 0;
    for (uint32_t i = 0; i < order.size(); ++i) {
        const auto place = static_cast<int32_t>(i);
        // A copy: executors may write into the record they run, and a command run here may run
        // this very list again (an item getting itself), which may keep records of its own.
        const cEdCommand* own = edits ? edits->Find(place) : nullptr;
        cEdCommand cmd = own ? *own : held[order[i]];
        if (const int result = RunItemCommand(taker, cmd, place, edits); result >= 0) return result;
    }
    return taker.ch.nHp <= 0 ? kTakerDefeated : 0;
}

int RunItemList(cCharaBase& taker, const cCommandList& commands, cItemCmdEdits& edits) {
    const auto expansion = ExpansionOf(commands);
    return RunItemOrder(taker, commands, expansion->orders.front(), &edits);
}

int EngineFlowRunner::SetupFlows(cCharaBase& chara, const cFlowList& defs, int insert, int index) {
    return ::SetupFlows(chara, defs, insert, index);
}

int EngineFlowRunner::RunFlowPass(cCharaBase& chara, int dying) {
    return ::RunFlowPass(chara, dying);
}

int EngineFlowRunner::StepFlowPass(cCharaBase& chara, int dying) {
    return ::StepFlowPass(chara, dying);
}

void EngineFlowRunner::EndFlowPass(cCharaBase& chara) {
    ::EndFlowPass(chara);
}

void EngineFlowRunner::FireTriggerBy(cCharaBase& chara, int kind, cCharaBase* causer, int flowId) {
    ::FireTriggerBy(chara, kind, causer, flowId);
}

void EngineFlowRunner::StartCmdAnimes(cCharaBase& chara) {
    ::StartCmdAnimes(chara);
}

void EngineFlowRunner::RemoveFlow(cCharaBase& chara, int index) {
    ::RemoveFlow(chara, index);
}

int EngineFlowRunner::RemoveFlowsById(cCharaBase& chara, int flowId) {
    return ::RemoveFlowsById(chara, flowId);
}

int EngineFlowRunner::RunItemCommands(cCharaBase& taker, std::vector<cEdCommand>& commands) {
    return ::RunItemCommands(taker, commands);
}

int EngineFlowRunner::RunItemList(cCharaBase& taker, const cCommandList& commands,
                                  cItemCmdEdits& edits) {
    return ::RunItemList(taker, commands, edits);
}

void EngineFlowRunner::ApplyDeferredFlowChanges(cCharaBase& hero,
                                                std::vector<cEdCommand>& changes) {
    ::ApplyDeferredFlowChanges(hero, changes);
}

void EngineFlowRunner::ExpandLoops(cCommandList& commands) {
    ExpansionOf(commands);
}

EngineFlowRunner& EngineFlows() {
    static EngineFlowRunner runner;
    return runner;
}
