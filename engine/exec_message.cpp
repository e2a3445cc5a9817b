#include "engine/exec_message.h"

#include "actors/flow_state.h"
#include "engine/engine_ctx.h"
#include "engine/engine_host.h"

int ExecMessage(cCharaBase& chara, cCmdInst& cmd) {
    EngineHost& host = GetEngineHost();
    if (host.QuitRequested() || !cmd.pCmd) return 0;
    const cFlowInst* flow = CurrentCtx().flow;
    const bool continuing = flow != nullptr && flow->bMsgChain != 0;
    host.ShowMessage(chara, *cmd.pCmd, continuing);
    return 0;
}

int ExecItemMessage(cCharaBase& taker, cEdCommand& cmd) {
    EngineHost& host = GetEngineHost();
    if (host.QuitRequested()) return 0;
    host.ShowMessage(taker, cmd, host.ItemMessageOpen() != 0);
    host.ItemMessageOpen() = 1;
    return 0;
}
