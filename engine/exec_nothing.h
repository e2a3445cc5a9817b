#pragma once
// The executor of kinds whose whole effect is their time (no command, "ウエイト"), and of the
// kinds whose executors live with the scene, movement and attack commands until they are
// wired in.
class cCharaBase;
struct cCmdInst;
struct cEdCommand;

int ExecNothing(cCharaBase& chara, cCmdInst& cmd);
int ExecItemNothing(cCharaBase& taker, cEdCommand& cmd);
