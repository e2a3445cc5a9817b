#pragma once
// "ゲームウエイト", "効果音の再生" and "BGMの再生": the bodies take the command record, so the
// character and the item tables share them (ExecByRecord makes the character executors).
#include <cstdint>

class cCharaBase;
struct cEdCommand;

// Holds the game in the modal wait loop for parameter 0 tenths of a second (6 frames each,
// whatever the logic steps per frame).
int ExecGameWait(cCharaBase& chara, const cEdCommand& cmd);
// Sound-database entry parameter 0, unless the command plays only on screen and the character
// is off it.
int ExecPlaySe(cCharaBase& chara, const cEdCommand& cmd);
// The stage BGM: entry parameter 0, looping unless parameter 1 is 0.
int ExecPlayBgm(cCharaBase& chara, const cEdCommand& cmd);

// The frames of a wait of `tenths` tenths of a second (negative waits end at once).
int32_t WaitFramesOfTenths(int64_t tenths);
