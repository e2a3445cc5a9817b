#include "engine/exec_flow_stage.h"

#include <algorithm>

#include "actors/chara_base.h"
#include "data/behaviour/flow_bounds.h"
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
    if (!RoomForOneMore(fs, fs.lstItemChanges)) return 0;
    fs.lstItemChanges.push_back(ChangeOf(cmd));
    return 0;
}
