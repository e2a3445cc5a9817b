#pragma once
// Most scene commands need only their command record, and the item table runs the same bodies
// on the taker: one body per command, taking (character, record), and this adapter makes the
// character executor of it.
#include "actors/flow_state.h"
#include "engine/flow_step.h"

class cCharaBase;

template <int (*Body)(cCharaBase&, cEdCommand&)>
int ExecByRecord(cCharaBase& chara, cCmdInst& cmd) {
    return cmd.pCmd ? Body(chara, CmdDef(chara, cmd)) : 0;
}
