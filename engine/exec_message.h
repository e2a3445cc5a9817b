#pragma once
// "メッセージ": shows, replaces or deletes a text window of the play scene and, when asked,
// holds the game until it closes.
#include <cstdint>

class cCharaBase;
struct cCmdInst;
struct cEdCommand;

// A message that follows another of the same flow opens without animation, sound or key lock.
int ExecMessage(cCharaBase& chara, cCmdInst& cmd);
// In an item's command list every message after the first is such a follower.
int ExecItemMessage(cCharaBase& taker, cEdCommand& cmd);
