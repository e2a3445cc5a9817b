#pragma once
// Most scene commands need only their command record, and the item table runs the same bodies
// on the taker: one body per command, taking (character, record), and these adapters make the
// character executor and the item executor of it. The bodies only read the record: a command
// of a flow is shared with every copy of it.
#include "actors/flow_state.h"
#include "engine/flow_step.h"

class cCharaBase;

template <int (*Body)(cCharaBase&, const cEdCommand&)>
int ExecByRecord(cCharaBase& chara, cCmdInst& cmd) {
    return cmd.pCmd ? Body(chara, *cmd.pCmd) : 0;
}

template <int (*Body)(cCharaBase&, const cEdCommand&)>
int ItemByRecord(cCharaBase& taker, cEdCommand& cmd) {
    return Body(taker, cmd);
}
