#pragma once
// The condition list a command carries ("フローの操作" acts only when it holds); a command
// without conditions always holds.
class cCharaBase;
struct cEdCommand;

// Judged for `chara` by the condition module, on the character's own copy of the command (a
// status condition writes the operand it evaluated back into it).
bool CmdCondsHold(cCharaBase& chara, cEdCommand& cmd);
