#include "play/picture_obj.h"

#include <algorithm>
#include <cmath>

#include "actors/chara_base.h"
#include "gfx/dd.h"

namespace {
constexpr int32_t kMaxScale = 10000;

int32_t Scaled(int32_t size, int32_t scale) {
    const int64_t v = static_cast<int64_t>(size) * scale;
    return static_cast<int32_t>((v >= 0 ? v + 50 : v - 50) / 100);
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
    // A scale of 0 or less is a picture of no size, drawn as nothing (a negative one is not
    // mirrored); a huge one would overflow the size.
    const int32_t scale = std::clamp(in.nScale, 0, kMaxScale);
    nWidth = Scaled(in.nSurfaceWidth, scale);
    nHeight = Scaled(in.nSurfaceHeight, scale);
    bScaled = scale != 100 ? 1 : 0;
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
    int x = 0, y = 0;
    switch (nPosition) {
        case SHOWPOS_SCREEN_CENTRE:
            x = 320 + nOffsetX - nWidth / 2;
            y = 240 + nOffsetY - nHeight / 2;
            break;
        case SHOWPOS_SCREEN:
            x = nBlockX * 32 + nOffsetX;
            y = nBlockY * 32 + nOffsetY;
            break;
        case SHOWPOS_STAGE:
            x = static_cast<int>((nBlockX + view.marginX) * 32 + nOffsetX - view.scrollX);
            y = static_cast<int>((nBlockY + view.marginY) * 32 + nOffsetY - view.scrollY);
            break;
        default: {
            int32_t sx = nBlockX, sy = nBlockY;
            if (view.followsEveryFrame) GetPos(sx, sy);
            x = static_cast<int>(sx - view.scrollX);
            y = static_cast<int>(sy - view.scrollY);
            break;
        }
    }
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
    if (bScaled)
        DDBltCore(target, x, y, nWidth, nHeight, &surface, 0, 0, surface.nWidth, surface.nHeight,
                  1);
    else
        DDBlt(target, x, y, nWidth, nHeight, &surface, 0, 0, 1);
    return 0;
}
