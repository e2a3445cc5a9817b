#pragma once
// The commands of a flow instance as the walk meets them. A flow of a million commands (a loop
// repeated 9999 times) costs its character only what it runs and what it changed: the state
// set-up gives a command follows from the command as written and the facts of the set-up, so
// it is made when the walk reaches the command; the live state goes back to what set-up gives
// (or is kept, when it differs) once the command is done; and a record the character changes is
// a copy of that one command, kept with the flow.
#include <cstdint>

#include "actors/flow_state.h"

class cCharaBase;

// The state set-up gives command i of the flow (i below CmdCount()).
cCmdInst SetUpCmd(const cFlowInst& flow, int32_t i);
// The record command i reads: the character's own copy, a jump's record with its time, or the
// command as written.
const cEdCommand* RecordOf(const cFlowInst& flow, int32_t i);
// The state command i has now: its live state, its kept state or what set-up gives it.
cCmdInst CmdState(const cFlowInst& flow, int32_t i);

// The live state of command i, made from its kept or set-up state when it has none. May move
// the live list: hold no reference into it across.
cCmdInst& LiveCmd(cFlowInst& flow, int32_t i);
// Takes out of the live list what the walk no longer needs there: the done commands below the
// current one and the commands past it (left there by a start of the flow). Their state is kept
// when it differs from what set-up gives them. Moves the live list.
void SettleLive(cFlowInst& flow);
// No command of the flow has time left (a stop).
void ClearRests(cFlowInst& flow);
// The record of a live command to change: its own copy, made first (and the command pointed at
// it).
cEdCommand& OwnRecord(cFlowInst& flow, cCmdInst& cmd);
// The flow of `fs` whose live list holds `cmd`, null when none does.
cFlowInst* FlowOfCmd(FlowState& fs, const cCmdInst* cmd);

// Whether two states of a command are the same, its place and done flag aside.
bool SameCmdState(const cCmdInst& a, const cCmdInst& b);
