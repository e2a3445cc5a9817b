#pragma once
// The drawing of a character under each kind of character effect, one function per kind: it
// draws (when asked and given a target) and then, unless the frame is held, advances the
// effect's tween and its wave phase or blink counter, so a frame drawn and a frame run without
// a target leave the same state.
#include <cstdint>

struct DDSURFACEDATA;
class cCharaBase;
class cObjGraphic;

// Draws `chara` with its graphic source under the running effect; 1 when the effect ended.
// A null target or source, or draw false, draws nothing and advances all the same.
using CharaEffectDrawFn = int (*)(cCharaBase& chara, DDSURFACEDATA* target,
                                  const cObjGraphic* source, bool hold, bool draw);

inline constexpr int kCharaEffectDrawCount = 17;
extern const CharaEffectDrawFn CharaEffectDrawTable[kCharaEffectDrawCount];

// The draw function of the character's running effect: kind 0 (plain) without one; a kind
// outside the table is drawn plainly while its time runs.
CharaEffectDrawFn CharaEffectDrawFor(const cCharaBase& chara);
// Runs it; when the effect ended the character's effect number becomes 0. The result.
int RunCharaEffectDraw(cCharaBase& chara, DDSURFACEDATA* target, const cObjGraphic* source,
                       bool hold, bool draw);

// The effect values as the blits take them: the editor's ranges, so that no count, step or
// size from a damaged entry reaches a blit as 0 or beyond what the blits were made for.
struct CharaEffectValues {
    int32_t strips = 2;      // "分割数" 2..16
    int32_t waves = 2;       // "波の数" 2..16
    int32_t waveStep = 1;    // "波の粗さ(dot)" 1..4
    int32_t interval = 1;    // "点滅間隔(1/60s)" 1..9999
    int32_t circleStep = 1;  // "円の粗さ(dot)" 1..4
    int32_t lensX = 0;       // "ズレX(dot)" -16..16
    int32_t lensY = 0;       // "ズレY(dot)" -16..16
    int32_t colour = 16;     // "色" 16..207
};
CharaEffectValues CharaEffectValuesOf(const cCharaBase& chara);
// The tween's current value of a kind, truncated and kept inside the kind's editor range.
int32_t CharaEffectTweenValue(const cCharaBase& chara, int32_t kind);
