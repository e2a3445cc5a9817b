#pragma once
// Running flows: starting, stepping and stopping a flow instance on its owner, restarting and
// ticking its commands, the one dispatch point of every executor, the per-step flow pass of a
// character and the firing of the command animations that are due.
#include "actors/flow_state.h"

class cCharaBase;

// Starts a flow of `owner` (group flags and a stage-start flow's immediate commands act on
// the owner, whoever asked).
void StartFlow(cCharaBase& owner, cFlowInst& flow);
// One logic step of a running flow; 1 when its last command is done.
int StepFlow(cCharaBase& owner, cFlowInst& flow);
// Ends a flow whose run state found no room under the stage's flow bound; the first of a stage
// is told in the report.
void EndFlowAtBound(cCharaBase& owner, cFlowInst& flow);
// Ends a running flow: queued changes dropped, every command's remaining time 0, its group
// marked ended.
void StopFlow(cCharaBase& owner, cFlowInst& flow);

// Prepares a command for a new run and applies the flow's queued parameter changes to it
// (unless it is an arrange command itself); false when the stage's flow bound had no room for
// the command's own record the changes need (the flow is to end).
bool RestartCmd(cCharaBase& owner, cFlowInst& flow, cCmdInst& cmd);
// Runs the executor once and counts down; 1 when the command's time is used up.
int TickCmd(cCharaBase& owner, cFlowInst& flow, cCmdInst& cmd);
// Calls the executor of the command's kind with (character, command instance); a kind outside
// the table is no command (0).
int ExecCmd(cCharaBase& chara, cCmdInst& cmd);

// The flow pass of one logic step: the cues due, then every running flow in list order (while
// `dying` only the flows of trigger "死亡した時"), then the deferred removals and the group
// releases. Returns 1 when the pass stopped early: a computer-operated character that
// vanished, or HP that ran out outside the death flows.
int RunFlowPass(cCharaBase& chara, int dying);
// The flow pass in its two halves, for a preparation that acts between them: the cues and the
// flows (1 when they stopped early, and then the second half is skipped) ...
int StepFlowPass(cCharaBase& chara, int dying);
// ... then the removal of the flows deleted during the pass and the release of ended groups.
void EndFlowPass(cCharaBase& chara);
// Starts the command animations whose cue is due at their flow's current step.
void StartCmdAnimes(cCharaBase& chara);
// Asks the stage's flow bound for `req` as one more animation request of the character; an
// animation that finds no room does not play.
bool AskAnimeRoom(FlowState& fs, const cAnimeReq& req);

// The command record of one of `owner`'s live commands, to change (arrangement, commands that
// keep a value in their record): the character's own copy of that one command, made first if it
// has none; null when the stage's flow bound has no room for the copy. Reading needs no such
// copy: read *cmd.pCmd.
cEdCommand* OwnCmdRecord(cCharaBase& owner, cCmdInst& cmd);
// Asks the stage's flow bound for `more` bytes that one of `owner`'s live commands is about to
// hold (a command outside every flow, a test's own, is counted by nobody).
bool AskCmdRoom(cCharaBase& owner, const cCmdInst& cmd, int64_t more);
// Keeps `record`, a changed copy of the command's record, as the character's own record of one
// of its live commands; without room under the stage's flow bound the change is of the moment
// and kept by nobody.
void KeepCmdRecord(cCharaBase& owner, cCmdInst& cmd, cEdCommand record);
