#pragma once
// One picture of the picture database on the play screen: at the screen centre, at a
// character's centre, on screen blocks or on stage blocks, optionally scaled, behind or in
// front of the stage objects, for a time, until the advance key or until the stage ends. The
// picture owns its surface.
#include <cstdint>

#include "engine/exec_effect.h"
#include "engine/exec_picture.h"
#include "gfx/dd_types.h"

// The arguments of cPictureObj::Init, named.
struct PictureInit {
    int32_t nPicture = 0;
    int32_t nPosition = SHOWPOS_SCREEN_CENTRE;
    int32_t nBlockX = 0;
    int32_t nBlockY = 0;
    int32_t nOffsetX = 0;
    int32_t nOffsetY = 0;
    int32_t nSurfaceWidth = 0;
    int32_t nSurfaceHeight = 0;
    int32_t bPositionLock = 0;
    int32_t nLayer = 0;
    int32_t nScale = 100;  // percent
    int32_t nTimeMode = PICTIME_UNTIL_DECIDE;
    int32_t nFrames = 0;
    int32_t bWait = 0;
    int32_t nFollowObjId = -1;
    int32_t bHasId = 0;
    int32_t nId = 0;
};

// What a picture's placement reads of the stage each frame.
struct PictureView {
    double scrollX = 0;
    double scrollY = 0;
    int32_t marginX = 10;  // blocks
    int32_t marginY = 10;
    bool followsEveryFrame = false;  // old projects: a character's picture moves with it
};

class cPictureObj {
public:
    int32_t nPicture = 0;
    int32_t nPosition = 0;
    int32_t nBlockX = 0;  // a character's picture made once: its stage position
    int32_t nBlockY = 0;
    int32_t nOffsetX = 0;
    int32_t nOffsetY = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t bScaled = 0;
    int32_t nLayer = 0;
    int32_t nTimeMode = 0;
    int32_t nFollowObjId = -1;
    int32_t nRemaining = 0;
    int32_t bWait = 0;
    int32_t bPositionLock = 0;
    int32_t nReserved = 0;
    int32_t bStored = 0;
    int32_t nStoredX = 0;
    int32_t nStoredY = 0;
    int32_t bHasId = 0;
    int32_t nId = 0;
    double dLastX = 0;  // the followed character's last known centre, stage dots
    double dLastY = 0;
    DDSURFACEDATA surface;

    // The drawn size is the surface size x the scale / 100, rounded half away from zero, for
    // every scale whose size an int holds (above, the largest int): a scale of 0 or less draws
    // nothing.
    void Init(const PictureInit& init);
    // The stage position of a character's picture's top-left corner, from the followed
    // character's centre or, when it is gone, its last known centre.
    void GetPos(int32_t& outX, int32_t& outY);
    // 1 when the picture has run its time; otherwise draws it and returns 0.
    int Draw(DDSURFACEDATA* target, const PictureView& view, int frozen);
};
