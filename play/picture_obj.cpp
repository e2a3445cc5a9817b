#include "play/picture_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "actors/chara_base.h"
#include "gfx/dd.h"

namespace {
// The drawn size is kept in an int, as is every length the blits take: a scale is drawn as it
// is up to where the size would pass INT32_MAX (from 2147483647 x 100 / side %, e.g.
// 1073741824 % for a side of 200 dots and 26214400 % for the largest bitmap's 8192), and at
// that size above it. A scale of 0 or less is a picture of no size, drawn as nothing (a
// negative one is not mirrored).
int32_t Scaled(int32_t size, int32_t scale) {
    const int64_t v = static_cast<int64_t>(size) * scale;
    const int64_t rounded = (v >= 0 ? v + 50 : v - 50) / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(rounded, 0, INT32_MAX));
}

// A screen position held in 64 bits, as an int when it is one.
bool FitsInt(int64_t value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}
}  // namespace

void cPictureObj::Init(const PictureInit& in) {
    nPicture = in.nPicture;
    nPosition = in.nPosition;
    nBlockX = in.nBlockX;
    nBlockY = in.nBlockY;
    nOffsetX = in.nOffsetX;
    nOffsetY = in.nOffsetY;
    bPositionLock = in.bPositionLock;
    nLayer = in.nLayer;
    nTimeMode = in.nTimeMode;
    nRemaining = in.nFrames;
    bWait = in.bWait;
    nFollowObjId = in.nFollowObjId;
    bHasId = in.bHasId;
    nId = in.nId;
    nWidth = Scaled(in.nSurfaceWidth, in.nScale);
    nHeight = Scaled(in.nSurfaceHeight, in.nScale);
    bScaled = in.nScale != 100 ? 1 : 0;
    bStored = 0;
}

void cPictureObj::GetPos(int32_t& outX, int32_t& outY) {
    if (nPosition != SHOWPOS_CHARA && nPosition != SHOWPOS_HERO) return;
    if (const cCharaBase* c = FindCharaByObjId(nFollowObjId)) {
        dLastX = c->mv.dX + c->mv.nCellW / 2;
        dLastY = c->mv.dY + c->mv.nCellH / 2;
    }
    outX = static_cast<int32_t>(dLastX - nWidth / 2) + nOffsetX;
    outY = static_cast<int32_t>(dLastY - nHeight / 2) + nOffsetY;
}

int cPictureObj::Draw(DDSURFACEDATA* target, const PictureView& view, int frozen) {
    if (nTimeMode == PICTIME_FRAMES) {
        if (!(bWait == 0 && frozen)) --nRemaining;
        if (nRemaining < 0) return 1;
    }
    // In 64 bits: a picture as large as its int size holds, placed by its centre, reaches
    // past what an int sum of its parts would.
    int64_t px = 0, py = 0;
    switch (nPosition) {
        case SHOWPOS_SCREEN_CENTRE:
            px = int64_t{320} + nOffsetX - nWidth / 2;
            py = int64_t{240} + nOffsetY - nHeight / 2;
            break;
        case SHOWPOS_SCREEN:
            px = int64_t{nBlockX} * 32 + nOffsetX;
            py = int64_t{nBlockY} * 32 + nOffsetY;
            break;
        case SHOWPOS_STAGE:
            px = static_cast<int64_t>(
                static_cast<double>((int64_t{nBlockX} + view.marginX) * 32 + nOffsetX) -
                view.scrollX);
            py = static_cast<int64_t>(
                static_cast<double>((int64_t{nBlockY} + view.marginY) * 32 + nOffsetY) -
                view.scrollY);
            break;
        default: {
            int32_t sx = nBlockX, sy = nBlockY;
            if (view.followsEveryFrame) GetPos(sx, sy);
            px = static_cast<int64_t>(sx - view.scrollX);
            py = static_cast<int64_t>(sy - view.scrollY);
            break;
        }
    }
    // A corner no int holds cannot be drawn (offsets near the ends of their range).
    if (!FitsInt(px) || !FitsInt(py)) return 0;
    int x = static_cast<int>(px), y = static_cast<int>(py);
    const bool onScreen = nPosition == SHOWPOS_SCREEN_CENTRE || nPosition == SHOWPOS_SCREEN;
    if (onScreen) {
        // Without the lock a screen-placed picture stays where it was put on the stage.
        if (!bPositionLock) {
            if (!bStored) {
                bStored = 1;
                nStoredX = static_cast<int32_t>(x + view.scrollX + 0.5);
                nStoredY = static_cast<int32_t>(y + view.scrollY + 0.5);
            } else {
                x = static_cast<int>(nStoredX - (view.scrollX - 0.5));
                y = static_cast<int>(nStoredY - (view.scrollY - 0.5));
            }
        }
    } else if (bPositionLock) {
        if (!bStored) {
            bStored = 1;
            nStoredX = x;
            nStoredY = y;
        }
        x = nStoredX;
        y = nStoredY;
    }
    if (!target || surface.nWidth <= 0 || nWidth <= 0 || nHeight <= 0) return 0;
    // The blits take the far edges as ints too.
    if (!FitsInt(int64_t{x} + nWidth) || !FitsInt(int64_t{y} + nHeight)) return 0;
    if (bScaled)
        DDBltCore(target, x, y, nWidth, nHeight, &surface, 0, 0, surface.nWidth, surface.nHeight,
                  1);
    else
        DDBlt(target, x, y, nWidth, nHeight, &surface, 0, 0, 1);
    return 0;
}
