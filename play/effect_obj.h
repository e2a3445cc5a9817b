#pragma once
// An animation of the effect database played at a fixed place of the stage: started by the
// effect command at a position and size, or by a hit centred on the overlap of the attacker
// and its victim. The play scene draws each once per frame and drops it when it reports its
// end.
#include <cstdint>

#include "actors/mover.h"
#include "gfx/anime_player.h"

struct DDSURFACEDATA;
class PlaySurfaces;

class cEffectObj {
public:
    int16_t nEffect = 0;
    double dX = 0;  // top-left corner, stage dots
    double dY = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t bScaled = 0;
    cAnimePlayer anime;
    int32_t nSpare[3] = {0, 0, 0};
    int32_t bWait = 0;  // started with a modal wait: it plays on while the scene is frozen

    // A command effect at (x, y) of the stage, drawn `width` x `height`.
    cEffectObj(int16_t effect, double x, double y, int32_t width, int32_t height, int32_t wait);
    // A hit effect centred on the overlap of two boxes, grown by `sizeFactor` when the effect
    // is scalable, jittered by the game's random generator.
    cEffectObj(int16_t effect, const cDRect& a, const cDRect& b, int8_t sizeFactor);

    void SetAnime(int16_t effect);
    // 1 when the animation has ended; otherwise draws at the scroll position and returns 0.
    int Draw(DDSURFACEDATA* target, PlaySurfaces& surfaces, double scrollX, double scrollY,
             int frozen);
};

// Whether `effect` names an entry of the effect database that has surfaces (1 .. count - 1):
// anything else is refused before an effect is made.
bool IsDrawableEffect(int32_t effect);
