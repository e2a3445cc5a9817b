#include "engine/code/exec_code.h"

#include "actors/chara_base.h"
#include "engine/code/engine_code_world.h"
#include "engine/code/run_code.h"
#include "engine/engine_host.h"

namespace {

void RunCommandText(cCharaBase& chara, const cEdCommand& cmd) {
    EngineCodeWorld world(chara, GetEngineHost(), &cmd);
    RunCode(cmd.strText, world);
}

}  // namespace

int ExecRunCode(cCharaBase& chara, cCmdInst& cmd) {
    if (cmd.pCmd) RunCommandText(chara, *cmd.pCmd);
    return 0;
}

int ExecItemRunCode(cCharaBase& taker, cEdCommand& cmd) {
    RunCommandText(taker, cmd);
    return 0;
}
