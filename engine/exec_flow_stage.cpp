#include "engine/exec_flow_stage.h"

#include <algorithm>

#include "actors/chara_base.h"
#include "engine/arrange.h"
#include "engine/engine_ctx.h"
#include "engine/flow_cmds.h"

namespace {

cParamChange ChangeOf(const cEdCommand& cmd) {
    return {cmd.Param(CHG_TARGET_KIND), cmd.Param(CHG_PARAM), cmd.Param(CHG_OPERATOR),
            cmd.Param(CHG_VAR_KIND), cmd.Param(CHG_VAR_NUMBER)};
}

}  // namespace

int ExecArrange(cCharaBase&, cCmdInst& cmd) {
    cFlowInst* flow = CurrentCtx().flow;
    if (!flow || !cmd.pCmd) return 0;
    // Without room under the stage's flow bound the change is not queued.
    QueueChange(*flow, ChangeOf(*cmd.pCmd));
    return 0;
}

int ExecItemArrange(cCharaBase& taker, cEdCommand& cmd) {
    FlowState& fs = taker.flow;
    const size_t size = fs.lstItemChanges.size();
    if (size == fs.lstItemChanges.capacity()) {
        const size_t capacity = std::max<size_t>(size * 2, 1);
        const auto more = static_cast<int64_t>((capacity - size) * sizeof(cParamChange));
        if (!fs.held.Ask(fs.ListBytes() + more)) return 0;
        fs.lstItemChanges.reserve(capacity);
    }
    fs.lstItemChanges.push_back(ChangeOf(cmd));
    fs.held.Hold(fs.ListBytes());
    return 0;
}
