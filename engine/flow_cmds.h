#pragma once
// The commands of a flow instance as the walk meets them. A flow of a million commands (a loop
// repeated 9999 times) costs its character only what it runs and what it changed: the state
// set-up gives a command follows from the command as written and the facts of the set-up, so
// it is made when the walk reaches the command; once the command is done its live state goes
// back to what set-up gives, but for the one value its next run reads of it (kept then, a few
// bytes for a stretch of copies that left the same); and a record the character changes is a
// copy of that one command, kept with the flow. Every list of run state asks the stage's flow
// bound (data/behaviour/flow_bounds.h) before it grows.
#include <cstdint>

#include "actors/flow_state.h"

// The state set-up gives command i of the flow (i below CmdCount()).
cCmdInst SetUpCmd(const cFlowInst& flow, int32_t i);
// The record command i reads: the character's own copy, a jump's record with its time, or the
// command as written.
const cEdCommand* RecordOf(const cFlowInst& flow, int32_t i);
// The state command i has now: its live state, its kept state or what set-up gives it.
cCmdInst CmdState(const cFlowInst& flow, int32_t i);

// The live state of command i, made from its kept or set-up state when it has none; null when
// the stage's flow bound has no room for it. May move the live list: hold no pointer into it
// across.
cCmdInst* LiveCmd(cFlowInst& flow, int32_t i);
// Takes out of the live list what the walk no longer needs there: the done commands below the
// current one and the commands past it (left there by a start of the flow). A command with
// time left keeps its state; a finished one only the value its kind carries to its next run
// (CharaCmdRow::carried), where set-up gives another. False when the bound had no room to keep
// one: its flow is to end (a running one goes back to set-up, a finished one's place keeps
// what it had).
bool SettleLive(cFlowInst& flow);
// The last live command, finished and passed by the walk, leaves the live list as SettleLive
// would take it. False, and it stays, when the bound had no room to keep it.
bool SettleLastLive(cFlowInst& flow);
// No command of the flow has time left (a stop).
void ClearRests(cFlowInst& flow);
// The record of a live command to change: its own copy, made first (and the command pointed at
// it); null when the bound has no room for the copy.
cEdCommand* OwnRecord(cFlowInst& flow, cCmdInst& cmd);
// Keeps `record` as the live command's own record (and points the command at it), in place of
// one it had; false, and nothing changed, when the bound has no room for it.
bool KeepRecord(cFlowInst& flow, cCmdInst& cmd, cEdCommand record);
// Queues an arrangement's change for the flow's next command; false when the bound has no room.
bool QueueChange(cFlowInst& flow, const cParamChange& change);
// The flow of `fs` whose live list holds `cmd`, null when none does.
cFlowInst* FlowOfCmd(FlowState& fs, const cCmdInst* cmd);
