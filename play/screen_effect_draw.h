#pragma once
// The screen effects as drawn: one step operation per kind in `ScrEffectTable`, each a
// post-process of the picture drawn so far in the frame followed by one step of the tween.
#include <functional>

#include "play/screen_effect.h"

struct DDSURFACEDATA;

// What the step operations need of the scene.
struct ScreenEffectView {
    DDSURFACEDATA* target = nullptr;
    int heroCentreX = 320;  // the hero's sprite centre on the screen
    int heroCentreY = 240;
    std::function<void()> drawBackgrounds;  // both background layers over the target
};

using ScrEffectStep = int (*)(cScrEffectInst& fx, const ScreenEffectView& view, int frozen);
extern const ScrEffectStep ScrEffectTable[14];

// One drawn frame of the running effect: nothing without one; when it finishes the effect
// number goes to 0 and drawing leaves the virtual back buffer. `frozen` draws without
// advancing.
void StepScreenEffect(cScrEffectInst& fx, const ScreenEffectView& view, int frozen);
