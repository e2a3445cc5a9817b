// End of frame, the virtual back buffer, and recovery from lost surfaces and devices.
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "base/report_log.h"
#include "gfx/dd.h"
#include "gfx/dd_internal.h"
#include "gfx/soft_device.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"

namespace {

DDFrameWaitFn g_frameWait = nullptr;
DDFontHooks g_fontHooks;
int g_virtualAtLastFlip = 0;

}  // namespace

DDFrameWaitFn DDSetFrameWait(DDFrameWaitFn fn) {
    return std::exchange(g_frameWait, fn);
}

DDFontHooks DDSetFontRestoreHooks(DDFontHooks hooks) {
    return std::exchange(g_fontHooks, hooks);
}

bool DDPresent() {
    platform::video::FrameView view;
    const PixelBuffer* frame = nullptr;
    uint32_t palette[256];
    if (DDIsD3D()) {
        frame = lpDevice ? &lpDevice->BackBuffer : nullptr;
    } else {
        frame = BackBuffer.lpDDS ? BackBuffer.lpDDS->lpSurface.get() : nullptr;
        // The primary shows what was presented.
        if (frame && PrimarySD.lpDDS && PrimarySD.lpDDS->lpSurface)
            *PrimarySD.lpDDS->lpSurface = *frame;
    }
    if (!frame || frame->Empty()) return false;
    view.pixels = frame->data.data();
    view.width = frame->width;
    view.height = frame->height;
    view.pitch = frame->pitch;
    switch (frame->format) {
        case PixelFormat::Index8:
            view.format = platform::video::FrameFormat::Index8;
            for (int i = 0; i < 256; ++i) {
                const PALETTEENTRY& e = lpDD ? lpDD->Palette[i] : PaletteTable[i];
                palette[i] = (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
            }
            view.palette = palette;
            break;
        case PixelFormat::R5G6B5:
            view.format = platform::video::FrameFormat::RGB565;
            break;
        case PixelFormat::A1R5G5B5:
            view.format = platform::video::FrameFormat::ARGB1555;
            break;
        default:
            view.format = platform::video::FrameFormat::XRGB8888;
            break;
    }
    return platform::video::PresentFrame(view);
}

int DDFlip(int fps, int arg1, int arg2) {
    if (!DDIsD3D()) return 1;
    if (lpDTCon->bVirtualBackBuffer) DDCopyVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
    g_virtualAtLastFlip = lpDTCon->bVirtualBackBuffer;
    if (!bDDVSync && g_frameWait) {
        while (!g_frameWait(fps, arg1, arg2))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    DDEndScene();
    if (lpDevice && lpDevice->bLost) {
        if (nDDWindowMode == 0) platform::video::MinimizeWindow();
        return 0;
    }
    DDPresent();
    return 1;
}

void DDSetVirtualBackBuffer(int on) {
    if (!DDIsD3D()) return;
    if (lpDTCon->bVirtualBackBuffer && !on && VirBackBuffer.lpDT && VirBackBuffer.lpDT->lpSurface)
        DDCopyVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
    lpDTCon->bVirtualBackBuffer = on ? 1 : 0;
    lpDTCon->lpRestoreTarget = on ? &BackBuffer : &VirBackBuffer;
    DDRestoreRenderTarget();
}

int DDRedirectBackBuffer(DDSURFACEDATA** sd) {
    if (!DDIsD3D() || !sd || *sd != &BackBuffer || !lpDTCon->bVirtualBackBuffer) return 0;
    *sd = &VirBackBuffer;
    return 1;
}

void DDCopyVirtualBackBuffer(DDSURFACEDATA* dst, DDSURFACEDATA* src) {
    if (!DDIsD3D() || !src) return;
    lpDTCon->bCopyingVirtual = 1;
    DDSetAlphaOp(D3DTOP_DISABLE);
    DDBlt(dst, 0, 0, src->nWidth, src->nHeight, src, 0, 0, 0);
    DDResetAlphaOp();
    lpDTCon->bCopyingVirtual = 0;
}

void DDSimulateDeviceLost(bool resettable) {
    if (DDIsD3D() && lpDevice) {
        lpDevice->bLost = true;
        lpDevice->bResettable = resettable;
        return;
    }
    if (!lpDD) return;
    lpDD->bPrimaryLost = 1;
    auto lose = [](DDSURFACEDATA& sd) {
        if (!sd.lpDDS || !sd.lpDDS->lpSurface) return;
        sd.lpDDS->bLostSurface = 1;
        // Video memory is gone; system memory keeps its pixels.
        if (sd.nMemory == DDMEMORY_VIDEO)
            std::fill(sd.lpDDS->lpSurface->data.begin(), sd.lpDDS->lpSurface->data.end(), 0);
    };
    lose(BackBuffer);
    for (int i = 0; lpFixedSurfaces && i < nFixedSurfaceCount; ++i) lose(lpFixedSurfaces[i]);
}

void DDSetDeviceResettable(bool resettable) {
    if (lpDevice) lpDevice->bResettable = resettable;
}

int DDRestoreSurface() {
    if (!DDIsD3D()) {
        WriteGameLog(SJ("DDではDDRestoreSurfaceは未対応"));
        return 1;
    }
    WriteGameLog("Restore In");
    for (DDSURFACEDATA* sd : LiveSurfaceList) {
        if (!sd->lpDT || sd->lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM) continue;
        sd->lpDT->lpTexture.reset();
        sd->lpDT->lpSurface = nullptr;
    }
    if (g_fontHooks.onLost) g_fontHooks.onLost();
    if (BackBuffer.lpDT) BackBuffer.lpDT->lpSurface = nullptr;
    if (!lpDevice->bResettable) {
        WriteGameLog(SJ("復旧失敗…リセット可能な状態ではありません…"));
        return 0;
    }
    // The reset: a new back buffer with nothing in it.
    if (!lpDevice->BackBuffer.Allocate(lpDevice->BackBuffer.format, nScreenWidth, nScreenHeight))
        return 0;
    lpDevice->bLost = false;
    lpDevice->lpRenderTarget = &lpDevice->BackBuffer;
    DDSetDefaultRenderStates();
    if (BackBuffer.lpDT) BackBuffer.lpDT->lpSurface = &lpDevice->BackBuffer;
    const std::vector<DDSURFACEDATA*> live(LiveSurfaceList.begin(), LiveSurfaceList.end());
    for (DDSURFACEDATA* sd : live) {
        if (!sd->lpDT || sd->lpDT->lpSurface) continue;  // system-memory textures survive a reset
        const DTSURFACEDATA& dt = *sd->lpDT;
        bool ok;
        if (!sd->strFile.empty() && sd->strFile != DD_NOFILE) {
            ok = DDCreateSurfaceFromFile(sd, sd->strFile, dt.bColorKey, nDDBpp, sd->nMemory,
                                         dt.nMemoryType, 0, !dt.IndexMap.empty(), sd->nMirrorWidth,
                                         sd->nMirrorHeight, 1) == DDCSF_OK;
        } else {
            ok = DDCreateSurface(sd, sd->nWidth, sd->nHeight, dt.bColorKey, sd->nMemory,
                                 dt.nMemoryType, 0, 1);
            sd->bLost = 1;
        }
        if (!ok) WriteGameLog("Err");
    }
    if (g_fontHooks.onRestore) g_fontHooks.onRestore();
    if (nDDWindowMode == 0) platform::video::RestoreWindow();
    WriteGameLog("Restore Out");
    return 1;
}

bool DDRestore() {
    if (DDIsD3D()) {
        WriteGameLog(SJ("D3DではDDRestoreは未対応"));
        return true;
    }
    if (!lpDD || !lpDD->bPrimaryLost) return true;
    lpDD->bPrimaryLost = 0;
    if (BackBuffer.lpDDS) BackBuffer.lpDDS->bLostSurface = 0;
    for (int i = 0; lpFixedSurfaces && i < nFixedSurfaceCount; ++i) {
        DDSURFACEDATA& sd = lpFixedSurfaces[i];
        if (!sd.lpDDS || !sd.lpDDS->bLostSurface) continue;
        sd.lpDDS->bLostSurface = 0;
        if (sd.nMemory != DDMEMORY_VIDEO) continue;
        if (sd.strFile.empty() || sd.strFile == DD_NOFILE) {
            sd.bLost = 1;
        } else {
            DDReloadSurface(&sd, nDDBpp);
        }
    }
    if (nDDBpp == 8) DDSetPaletteEntries(0, 256, BasePaletteTable);
    if (g_fontHooks.onRestore) g_fontHooks.onRestore();
    return true;
}
