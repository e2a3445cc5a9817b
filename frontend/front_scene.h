#pragma once
// What the title, world map, world-map menu, challenge select and option scenes share: the
// Tick (menu key repeat and one-shot buttons, Init once, then the current state), the start
// of their Init (scene BGM, fixed pictures, a fresh menu cursor) and the fades that open and
// close them.
#include <initializer_list>

#include "app/input.h"
#include "app/scene.h"
#include "app/scene_manager.h"

struct DDSURFACEDATA;

// One-shot masks: decide and cancel, or also the third and fourth buttons.
inline constexpr int kEdgesDecideCancel = kButtonDecide | kButtonCancel;
inline constexpr int kEdgesAllFour = kEdgesDecideCancel | kButtonThird | kButtonFourth;

// Direction bits.
inline constexpr int kDirLeft = 1;
inline constexpr int kDirRight = 2;
inline constexpr int kDirUp = 4;
inline constexpr int kDirDown = 8;
inline constexpr int kDirVertical = kDirUp | kDirDown;
inline constexpr int kDirAny = 15;

class cFrontScene : public cScene {
public:
    int Tick() override;

protected:
    cFrontScene(int kind, int edgeMask) : m_nKind(kind), m_nEdgeMask(edgeMask) {}

    // The state handlers by index (state 0 is FadeIn, the last FadeOut).
    virtual void RunState(int state) = 0;

    // Requests the scene BGM of `bgmSlot`, loads `surfaces` of the fixed set and resets the
    // menu cursor. False when a picture cannot be loaded: the program is asked to close.
    bool StartInit(int bgmSlot, std::initializer_list<int> surfaces);
    // One step of the opening fade; true when it is complete.
    bool FadeInStep();
    // One step of the closing fade; at its end the requested scene is made current. True then.
    bool FadeOutStep();

    // Pad 0 of this frame, after the menu updates.
    static cInput& Pad();
    static int Dir();
    static int Buttons();

    const int m_nKind;

private:
    const int m_nEdgeMask;
};

// A blank surface the scene draws into; false (close requested) when it cannot be made.
bool CreateWorkSurface(DDSURFACEDATA* sd, int width, int height);
