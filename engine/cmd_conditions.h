#pragma once
// The condition list a command carries ("フローの操作" acts only when it holds); a command
// without conditions always holds.
class cCharaBase;
struct cEdCommand;

// Judged for `chara` by the condition module; the command is not changed.
bool CmdCondsHold(cCharaBase& chara, const cEdCommand& cmd);
