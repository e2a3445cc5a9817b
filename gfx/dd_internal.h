#pragma once
// Pieces the drawing layer's own files share; not for callers outside gfx/.
#include "gfx/dd.h"

const DDTestCaps& DDGetTestCaps();
// Empties both batches (start, release).
void DDResetBatches();
// Pixel format of Direct3D textures and of DirectDraw surfaces at the current depth.
PixelFormat DDTextureFormat();
PixelFormat DDDisplayFormat();
// The transmit value a Direct3D surface is cleared to (BackBuffer: the opaque form).
uint32_t DDTransmitFor(const DDSURFACEDATA* sd);
// The restore target becomes the render target again after a device operation.
void DDRestoreRenderTarget();
