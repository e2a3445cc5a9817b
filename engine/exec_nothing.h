#pragma once
// The executor of the kinds whose whole effect is their time (no command, "ウエイト"), and the
// item executor of the kinds that do nothing when an item runs them.
class cCharaBase;
struct cCmdInst;
struct cEdCommand;

int ExecNothing(cCharaBase& chara, cCmdInst& cmd);
int ExecItemNothing(cCharaBase& taker, cEdCommand& cmd);
