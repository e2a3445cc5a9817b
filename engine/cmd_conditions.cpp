#include "engine/cmd_conditions.h"

#include "data/behaviour/flow.h"

namespace {
CmdCondEvaluator g_evaluator = nullptr;
}  // namespace

CmdCondEvaluator SetCmdCondEvaluator(CmdCondEvaluator evaluator) {
    CmdCondEvaluator previous = g_evaluator;
    g_evaluator = evaluator;
    return previous;
}

bool CmdCondsHold(cCharaBase& chara, const cEdCommand& cmd) {
    if (!cmd.condList || cmd.condList->conds.empty()) return true;
    return g_evaluator ? g_evaluator(chara, *cmd.condList) : true;
}
