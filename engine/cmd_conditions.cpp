#include "engine/cmd_conditions.h"

#include "data/behaviour/flow.h"
#include "engine/conditions.h"

bool CmdCondsHold(cCharaBase& chara, const cEdCommand& cmd) {
    if (!cmd.condList || cmd.condList->conds.empty()) return true;
    return EvalCondList(cmd.condList->conds, cmd.condList->nMode, &chara);
}
