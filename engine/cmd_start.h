#pragma once
// Start handlers: they complete what the movement commands derive from their records (speed
// from time and distance or the reverse, circle angles and radius, homing delay, jump speed and
// time) in the state set-up gives a command. They read only what set-up took from the
// character (its facts, and a jump's start worked out from its height), so the state of any
// command of a flow can be made again whenever the flow reaches it.
#include <cstdint>

class cCharaBase;
struct cCmdInst;
struct cEdCommand;
struct cJumpStart;
struct cSetupFacts;

// What a start handler knows of its character.
struct CmdStartFacts {
    const cSetupFacts& setup;
    const cJumpStart* jump = nullptr;  // a jump's start; null for other commands
};

void StartMoveCmd(cCmdInst& cmd, const CmdStartFacts& facts);
void StartCircleCmd(cCmdInst& cmd, const CmdStartFacts& facts);
void StartHomingCmd(cCmdInst& cmd, const CmdStartFacts& facts);
void StartJumpCmd(cCmdInst& cmd, const CmdStartFacts& facts);

// A jump command's start for its character: its speed and time from its height, and its record
// with that time written in (tenths), which every copy of the command reads.
cJumpStart MakeJumpStart(const cEdCommand& cmd, uint32_t source, const cCharaBase& chara,
                         int32_t stepsPerFrame);

// Speed from distance and time (rule 1) or time from distance and speed (rule 2) for clone
// value `clone`. A time of 0 gives the speed that covers the distance in the one step such a
// command runs; a speed of 0 gives the time 0. Projects made before times were kept positive
// (`keepNegativeTime`) keep a negative time.
void SetSpeedOrTime(cCmdInst& cmd, const cEdCommand& def, int32_t clone, bool keepNegativeTime);
