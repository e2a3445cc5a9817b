#pragma once
// Executors of "ワープ" and "ターゲットの設定", for flows and for items (item kinds 5 and 6).
class cCharaBase;
struct cCmdInst;
struct cEdCommand;

// Moves the character at once by direction and distance (from itself or from a target) or to
// coordinates, and takes the move back when the new place is outside the stage or blocked.
// From an item (no flow) the input direction is the live input.
int ExecWarp(cCharaBase& chara, cCmdInst& cmd);
int ExecItemWarp(cCharaBase& taker, cEdCommand& cmd);
void WarpBody(cCharaBase& chara, const cEdCommand& cmd, bool liveInput);

// Searches a character by one of eleven rules and stores it in a target slot, keeping the
// back-references of both ends.
int ExecSetTarget(cCharaBase& chara, cCmdInst& cmd);
int ExecItemTarget(cCharaBase& taker, cEdCommand& cmd);
void SetTargetBody(cCharaBase& chara, const cEdCommand& cmd);
