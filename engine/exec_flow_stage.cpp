#include "engine/exec_flow_stage.h"

#include "actors/chara_base.h"
#include "engine/arrange.h"
#include "engine/engine_ctx.h"

namespace {

cParamChange ChangeOf(const cEdCommand& cmd) {
    return {cmd.Param(CHG_TARGET_KIND), cmd.Param(CHG_PARAM), cmd.Param(CHG_OPERATOR),
            cmd.Param(CHG_VAR_KIND), cmd.Param(CHG_VAR_NUMBER)};
}

}  // namespace

int ExecArrange(cCharaBase&, cCmdInst& cmd) {
    cFlowInst* flow = CurrentCtx().flow;
    if (!flow || !cmd.pCmd) return 0;
    const size_t capacity = flow->lstChanges.capacity();
    flow->lstChanges.push_back(ChangeOf(*cmd.pCmd));
    if (flow->lstChanges.capacity() != capacity) flow->bHeldChanged = 1;
    return 0;
}

int ExecItemArrange(cCharaBase& taker, cEdCommand& cmd) {
    taker.flow.lstItemChanges.push_back(ChangeOf(cmd));
    return 0;
}
