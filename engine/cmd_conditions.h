#pragma once
// The condition list a command carries ("フローの操作" acts only when it holds). Conditions are
// judged by the engine's condition module, installed here as the evaluator; a command without
// conditions always holds.
class cCharaBase;
struct cCondList;
struct cEdCommand;

using CmdCondEvaluator = bool (*)(cCharaBase& chara, const cCondList& list);

// Installs the evaluator (null: none) and returns the previous one.
CmdCondEvaluator SetCmdCondEvaluator(CmdCondEvaluator evaluator);
// Whether the command's conditions hold for `chara`: true without conditions, and true while
// no evaluator is installed (the command then acts as one without conditions).
bool CmdCondsHold(cCharaBase& chara, const cEdCommand& cmd);
