#pragma once
// Executors of the movement commands: the six moves, "移動の無効化", "向き変更" and "ジャンプ".
// Each turns its command's move record and the values its start prepared into a velocity for
// this step and hands it to the character's common move step.
class cCharaBase;
struct cCmdInst;

int ExecStraightMove(cCharaBase& chara, cCmdInst& cmd);
int ExecGroundTurnMove(cCharaBase& chara, cCmdInst& cmd);
int ExecCircleMove(cCharaBase& chara, cCmdInst& cmd);
int ExecChargeMove(cCharaBase& chara, cCmdInst& cmd);
int ExecHomingMove(cCharaBase& chara, cCmdInst& cmd);
int ExecAvoidEdgeMove(cCharaBase& chara, cCmdInst& cmd);
int ExecCancelMove(cCharaBase& chara, cCmdInst& cmd);
int ExecTurn(cCharaBase& chara, cCmdInst& cmd);
int ExecJump(cCharaBase& chara, cCmdInst& cmd);

// The input direction channel the running flow started with (0 outside a flow).
int StoredInputDir();
// The command's sound, unless it has none; with `onScreenOnly` and the command's
// only-on-screen flag an off-screen character (never the hero) stays silent.
void PlayCmdSound(const cCharaBase& chara, const cCmdInst& cmd, bool onScreenOnly);
