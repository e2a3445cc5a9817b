#pragma once
// The Direct3D quad drawing shared by immediate blits and the batches.
#include "gfx/dd.h"

bool DDSpriteBatchActive();
void DDAppendSprite(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx,
                    int sy, int sw, int sh, int flags);
// One textured quad (clipped rectangle) from src to dst with the given draw state; an opaque
// copy of a keyed source first clears the rectangle to the destination's transmit value.
void DDDrawSpriteQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx,
                      int sy, int sw, int sh, int flags, uint32_t drawColor, int colorOp,
                      int alphaOp);
