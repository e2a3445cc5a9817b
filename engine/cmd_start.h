#pragma once
// Start handlers: run once per command instance when flows are set up, they complete what the
// movement commands derive from their records (speed from time and distance or the reverse,
// circle angles and radius, homing delay, jump speed and time).
#include <cstdint>

class cCharaBase;
struct cCmdInst;
struct cEdCommand;

void StartMoveCmd(cCmdInst& cmd, cCharaBase& chara);
void StartCircleCmd(cCmdInst& cmd, cCharaBase& chara);
void StartHomingCmd(cCmdInst& cmd, cCharaBase& chara);
void StartJumpCmd(cCmdInst& cmd, cCharaBase& chara);

// Speed from distance and time (rule 1) or time from distance and speed (rule 2) for clone
// value `clone`. A time of 0 gives the speed that covers the distance in the one step such a
// command runs; a speed of 0 gives the time 0. Projects made before times were kept positive
// (`keepNegativeTime`) keep a negative time.
void SetSpeedOrTime(cCmdInst& cmd, const cEdCommand& def, int32_t clone, bool keepNegativeTime);
