#include "engine/engine_flow_runner.h"

#include "actors/chara_base.h"
#include "engine/arrange.h"
#include "engine/cmd_table.h"
#include "engine/engine_ctx.h"
#include "engine/exec_message.h"
#include "engine/flow_ops.h"
#include "engine/flow_setup.h"
#include "engine/flow_step.h"
#include "engine/trigger.h"

namespace {

constexpr int kTakerDefeated = 2;

// One command of an item's list; -1 to go on with the next.
int RunItemCommand(cCharaBase& taker, cEdCommand& cmd) {
    const int kind = SignedKind(cmd.nKind);
    if (kind != ICMD_ARRANGE) {
        ApplyItemParamChanges(cmd, taker);
        taker.flow.lstItemChanges.clear();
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
    ItemMessageOpen() = 0;
    for (cEdCommand& cmd : commands) {
        if (const int result = RunItemCommand(taker, cmd); result >= 0) return result;
    }
    return taker.ch.nHp <= 0 ? kTakerDefeated : 0;
}

int RunItemList(cCharaBase& taker, const cCommandList& commands) {
    // Held: the commands may remove the item they came with.
    const cCommandList held = commands;
    const auto expansion = ExpansionOf(held);
    const cCommandOrder& order = expansion->orders.front();
    CtxScope scope({&taker, nullptr, nullptr});
    ItemMessageOpen() = 0;
    for (uint32_t i = 0; i < order.size(); ++i) {
        cEdCommand cmd = held[order[i]];
        if (const int result = RunItemCommand(taker, cmd); result >= 0) return result;
    }
    return taker.ch.nHp <= 0 ? kTakerDefeated : 0;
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

int EngineFlowRunner::RunItemList(cCharaBase& taker, const cCommandList& commands) {
    return ::RunItemList(taker, commands);
}

void EngineFlowRunner::ExpandLoops(cCommandList& commands) {
    ExpansionOf(commands);
}

EngineFlowRunner& EngineFlows() {
    static EngineFlowRunner runner;
    return runner;
}
