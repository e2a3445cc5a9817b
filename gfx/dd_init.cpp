// Start-up and shut-down of the drawing layer in both back ends.
#include <memory>

#include "base/message_box.h"
#include "base/report_log.h"
#include "gfx/dd.h"
#include "gfx/dd_internal.h"
#include "gfx/soft_device.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"

namespace {

DDTestCaps g_testCaps;

struct ErrorNameRow {
    int code;
    const char* name;
};
constexpr ErrorNameRow kErrorNames[] = {
    {1, "CREATEEX_ERR"},      {2, "SETCOOPLEVEL_ERR"},       {3, "SETDISPLAYMODE_ERR"},
    {4, "CREATESURFACE_ERR"}, {5, "GETATTACHEDSURFACE_ERR"}, {6, "CREATEPALETTE_ERR"},
    {7, "SETPALETTE_ERR"},    {10, "CLIPPER_ERR"},           {11, "SETHWND_ERR"},
    {12, "SETCLIPPER_ERR"},
};

// Every box of the program while the layer holds the full screen, whatever its buttons, when the
// window cannot draw it: the desktop's box over the screen handed back; -1 when none shows.
int FullScreenBoxHook(const std::string& text, const std::string& caption, int type) {
    return DDShowBoxInDialogMode(text, caption, type, true);
}

PixelFormat DisplayFormat(int depth) {
    return depth == 8    ? PixelFormat::Index8
           : depth == 16 ? PixelFormat::R5G6B5
                         : PixelFormat::X8R8G8B8;
}

// The window that shows the frames: opened by the first start, adjusted by the next.
void ConfigureWindow() {
    platform::video::WindowConfig config;
    config.width = nScreenWidth;
    config.height = nScreenHeight;
    config.fullScreen = nDDWindowMode == 0;
    config.vsync = bDDVSync != 0;
    if (!platform::video::IsWindowOpen()) {
        std::string error;
        if (!platform::video::OpenWindow(config, &error))
            WriteReport("Window Err %s", error.c_str());
    } else {
        platform::video::SetFullScreen(config.fullScreen);
        platform::video::SetVSync(config.vsync);
    }
}

// The DirectDraw primary and its 256-entry palette (placeholder entries until the palette loads).
void CreateDirectDrawPalette(bool window) {
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY& e = lpDD->Palette[i];
        if (window && (i < 10 || i >= 246)) {
            e = {static_cast<uint8_t>(i), 0, 0, 2};
        } else {
            e = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0, 1};
        }
    }
    if (!window) lpDD->Palette[0] = {0, 0, 255, 1};
    lpDD->bPaletteAttached = nDDBpp == 8;
    if (nDDBpp > 8) {
        SurfaceLayout = PixelLayout{};
        DDGetMaskShifts(&SurfaceLayout);
    }
}

bool CreatePrimary() {
    DDAllocSurfaceBody(&PrimarySD);
    auto buffer = std::make_unique<PixelBuffer>();
    if (!buffer->Allocate(DisplayFormat(nDDBpp), nScreenWidth, nScreenHeight)) return false;
    PrimarySD.lpDDS->lpSurface = std::move(buffer);
    PrimarySD.nWidth = PrimarySD.nTexWidth = nScreenWidth;
    PrimarySD.nHeight = PrimarySD.nTexHeight = nScreenHeight;
    PrimarySD.nMemory = DDMEMORY_VIDEO;
    return true;
}

}  // namespace

void DDSetTestCaps(const DDTestCaps& caps) {
    g_testCaps = caps;
}

bool DDErrorName(int code) {
    if (code == 0) return true;
    for (const ErrorNameRow& row : kErrorNames) {
        if (row.code == code) {
            WriteGameLog(row.name);
            return false;
        }
    }
    // A code we do not know is a failure all the same: a start that did not happen must not
    // report success.
    WriteGameLogF("DDERR %d", code);
    return false;
}

void DDSetDefaultRenderStates() {
    if (!lpDevice) return;
    lpDevice->SetDefaultStates();
}

bool DDInit(int useD3D, int width, int height, int depth, int vsync, int windowMode,
            int backBufferCount, int refreshRate, int vsync2, DDSURFACEDATA* surfaces,
            DDSURFACEFILE* table, int count) {
    bDDUseD3D = useD3D ? 1 : 0;
    nScreenWidth = width;
    nScreenHeight = height;
    nDDBpp = depth;
    nDDBytesPerPixel = depth / 8;
    bDDVSync = vsync ? 1 : 0;
    nDDWindowMode = windowMode;
    nDDBackBufferCount = backBufferCount;
    nDDRefreshRate = refreshRate;
    bDDVSync2 = vsync2 ? 1 : 0;
    lpFixedSurfaces = surfaces;
    lpSurfaceFileTable = table;
    nFixedSurfaceCount = count;
    WriteReport("VSync : %d", bDDVSync);
    DDResetFades();

    // A window mode other than window or full screen would start nothing; say so.
    if (windowMode != 0 && windowMode != 1) {
        WriteReport("WindowMode Err %d", windowMode);
        return false;
    }
    if (bDDInitOnce && (DDIsD3D() || lpDDCon)) DDRelease();

    if (useD3D) {
        if (!DDInitD3D(width, height, depth, backBufferCount)) return false;
    } else {
        if (depth != 8 && depth != 16 && depth != 32) {
            WriteReport("SetDisplayMode Err");
            DDErrorName(3);
            return false;
        }
        lpDDCon = new DDRAWCONDATA();
        const int code = windowMode == 0 ? DDInitFullScreen(width, height, depth, backBufferCount)
                                         : DDInitWindow();
        if (!DDErrorName(code)) return false;
    }
    ConfigureWindow();
    SetFullScreenMesBoxHook(windowMode == 0 ? &FullScreenBoxHook : nullptr);
    bDDFirstSet = !useD3D && depth != 8 ? 1 : 0;
    bDDInitialized = 1;
    bDDInitOnce = 1;
    return true;
}

int DDInitD3D(int width, int height, int depth, int backBufferCount) {
    lpDTCon = new DTCONDATA();
    lpDTCon->nAlphaOp = D3DTOP_SELECTARG1;

    int refresh = 0;
    if (nDDWindowMode == 1) {
        if (bDDVSync) {
            const int rate = g_testCaps.nRefreshRate > 0 ? g_testCaps.nRefreshRate
                                                         : platform::video::RefreshRate();
            WriteReport("RefreshRate : %d", rate);
            if (rate != 60) {
                WriteReport("%s",
                            SJ("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！")
                                .c_str());
                bDDVSync = 0;
            }
        }
    } else {
        refresh = 60;
    }
    DTCONDATA& con = *lpDTCon;
    con.Caps.MaxTextureWidth = con.Caps.MaxTextureHeight = g_testCaps.nMaxTexture;
    con.Caps.TextureCaps = (g_testCaps.bPow2 ? 0x2 : 0) | (g_testCaps.bSquare ? 0x20 : 0);
    con.bPow2 = (con.Caps.TextureCaps & 0x2) ? 1 : 0;
    con.bSquare = (con.Caps.TextureCaps & 0x20) ? 1 : 0;

    PixelFormat backFormat;
    const char* formatName;
    if (depth == 32) {
        con.BackBufferFormat = D3DFMT_X8R8G8B8;
        con.TextureFormat = D3DFMT_A8R8G8B8;
        SurfaceLayout = {16, 8, 0, 24, 255, 255, 255, 255};
        BackBufferLayout = SurfaceLayout;
        backFormat = PixelFormat::X8R8G8B8;
        formatName = "X8R8G8B8";
    } else if (depth == 16) {
        if (nDDWindowMode == 1) {
            con.BackBufferFormat = D3DFMT_A1R5G5B5;
            BackBufferLayout = {10, 5, 0, 15, 31, 31, 31, 1};
            backFormat = PixelFormat::A1R5G5B5;
            formatName = "A1R5G5B5";
        } else {
            con.BackBufferFormat = D3DFMT_R5G6B5;
            BackBufferLayout = {11, 5, 0, 16, 31, 63, 31, 0};
            backFormat = PixelFormat::R5G6B5;
            formatName = "R5G6B5";
        }
        con.TextureFormat = D3DFMT_A1R5G5B5;
        SurfaceLayout = {10, 5, 0, 15, 31, 31, 31, 1};
    } else {
        return 0;
    }
    con.d3dpp.BackBufferWidth = nDDWindowMode == 1 ? 0 : width;
    con.d3dpp.BackBufferHeight = nDDWindowMode == 1 ? 0 : height;
    con.d3dpp.BackBufferFormat = con.BackBufferFormat;
    con.d3dpp.BackBufferCount = 1;
    con.d3dpp.Windowed = nDDWindowMode == 1;
    con.d3dpp.FullScreen_RefreshRateInHz = refresh;
    con.d3dpp.PresentationInterval = bDDVSync ? 0 : static_cast<int>(0x80000000u);
    con.BackBufferFormatCopy = con.BackBufferFormat;

    if (g_testCaps.bFailDevice) {
        WriteGameLog("CreateDevice Err");
        return 0;
    }
    auto device = std::make_unique<SoftDevice>();
    if (!device->Create(backFormat, width, height)) {
        WriteGameLog("CreateDevice Err");
        return 0;
    }
    lpDevice = device.release();
    WriteReport("Device HAL-HARD");
    WriteReport("%s", formatName);

    DDSetDefaultRenderStates();
    DDResetDrawColor();
    DDResetColorOp();
    DDResetAlphaOp();

    DDAllocSurfaceBody(&BackBuffer);
    BackBuffer.nWidth = BackBuffer.nTexWidth = width;
    BackBuffer.nHeight = BackBuffer.nTexHeight = height;
    BackBuffer.nMemory = DDMEMORY_VIDEO;
    BackBuffer.strName = "BackBuffer";
    BackBuffer.strFile.clear();
    DTSURFACEDATA& bb = *BackBuffer.lpDT;
    bb.nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    bb.bRenderTarget = 1;
    bb.bColorKey = 0;
    bb.bHasVertexBuffer = true;
    bb.lpSurface = &lpDevice->BackBuffer;
    bb.nVertexBufferId = 0;
    bb.Desc = {con.BackBufferFormat, 1, 0, width, height};
    con.nNextVertexBufferId = 1;

    DDSetVirtualBackBuffer(0);
    con.bCopyingVirtual = 0;
    if (!DDCreateSurface(&VirBackBuffer, width, height, 0, DDMEMORY_VIDEO, DTMEMORYTYPE_VIDEO_RT, 0,
                         0))
        return 0;
    VirBackBuffer.strName = "VirBackBuffer";
    if (!DDCreateSurface(&WorkSD, width, height, 0, DDMEMORY_VIDEO, DTMEMORYTYPE_VIDEO_RT, 0, 0))
        return 0;
    WorkSD.strName = "WorkSD";
    DDSetVirtualBackBuffer(0);
    con.strPendingMessage =
        SJ("テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\n"
           "System.iniファイルで「Direct3D="
           "0」に変更してDirect3Dを無効にすれば改善される可能性があります。");
    if (nDDWindowMode == 0) platform::video::ShowCursor(false);
    (void)backBufferCount;
    return 1;
}

int DDInitFullScreen(int width, int height, int depth, int backBufferCount) {
    if (g_testCaps.nFailDirectDrawCode) return g_testCaps.nFailDirectDrawCode;
    lpDD = new DirectDrawObject();
    if (!CreatePrimary()) {
        WriteReport("Primary CreateSurface Err");
        return 4;
    }
    // The attached back buffer of the flip chain (one or two; we keep one in memory).
    DDAllocSurfaceBody(&BackBuffer);
    auto buffer = std::make_unique<PixelBuffer>();
    if (!buffer->Allocate(DisplayFormat(depth), width, height)) return 5;
    BackBuffer.lpDDS->lpSurface = std::move(buffer);
    BackBuffer.nWidth = BackBuffer.nTexWidth = width;
    BackBuffer.nHeight = BackBuffer.nTexHeight = height;
    BackBuffer.nMemory = DDMEMORY_VIDEO;
    BackBuffer.strName = "BackBuffer";
    FadeSD.nMemory = DDMEMORY_SYSTEM;
    CreateDirectDrawPalette(false);
    if (!DDCreateSurface(&FadeSD, width, height, 0, DDMEMORY_SYSTEM, 0, 0, 0)) return 4;
    platform::video::ShowCursor(false);
    (void)backBufferCount;
    return 0;
}

int DDInitWindow() {
    if (g_testCaps.nFailDirectDrawCode) return g_testCaps.nFailDirectDrawCode;
    lpDD = new DirectDrawObject();
    if (!CreatePrimary()) {
        WriteReport("Primary CreateSurface Err");
        return 4;
    }
    CreateDirectDrawPalette(true);
    if (!DDCreateSurface(&BackBuffer, nScreenWidth, nScreenHeight, 0, DDMEMORY_VIDEO, 0, 0, 0))
        return 4;
    BackBuffer.strName = "BackBuffer";
    if (!DDCreateSurface(&FadeSD, nScreenWidth, nScreenHeight, 0, DDMEMORY_SYSTEM, 0, 0, 0))
        return 4;
    platform::video::ShowCursor(true);
    return 0;
}

void DDGetMaskShifts(PixelLayout* layout) {
    if (DDIsD3D() || !layout) return;
    uint32_t masks[3] = {0, 0, 0};
    int bits = 0;
    if (PrimarySD.lpDDS && PrimarySD.lpDDS->lpSurface) {
        switch (PrimarySD.lpDDS->lpSurface->format) {
            case PixelFormat::R5G6B5:
                masks[0] = 0xF800;
                masks[1] = 0x07E0;
                masks[2] = 0x001F;
                bits = 16;
                break;
            case PixelFormat::X8R8G8B8:
            case PixelFormat::A8R8G8B8:
                masks[0] = 0xFF0000;
                masks[1] = 0xFF00;
                masks[2] = 0xFF;
                bits = 32;
                break;
            default:
                return;
        }
    }
    int* shifts[3] = {&layout->nRShift, &layout->nGShift, &layout->nBShift};
    int* maxima[3] = {&layout->nRMax, &layout->nGMax, &layout->nBMax};
    for (int c = 0; c < 3; ++c) {
        for (int bit = 0; bit < bits; ++bit) {
            if (masks[c] & (1u << bit)) {
                *maxima[c] = static_cast<int>(masks[c] >> *shifts[c]);
                break;
            }
            ++*shifts[c];
        }
    }
}

void DDRelease() {
    DDResetBatches();
    if (DDIsD3D()) {
        for (int i = 0; lpFixedSurfaces && i < nFixedSurfaceCount; ++i)
            DDReleaseSurface(&lpFixedSurfaces[i]);
        DDReleaseSurface(&WorkSD);
        DDReleaseSurface(&VirBackBuffer);
        DDReleaseSurface(&BackBuffer);
        delete lpDevice;
        lpDevice = nullptr;
        delete lpDTCon;
        lpDTCon = nullptr;
    }
    if (lpDDCon || lpDD) {
        for (int i = 0; lpFixedSurfaces && i < nFixedSurfaceCount; ++i)
            DDReleaseSurface(&lpFixedSurfaces[i]);
        DDReleaseSurface(&BackBuffer);
        DDReleaseSurface(&PrimarySD);
        DDReleaseSurface(&FadeSD);
        delete lpDD;
        lpDD = nullptr;
        delete lpDDCon;
        lpDDCon = nullptr;
    }
    SetFullScreenMesBoxHook(nullptr);
    // The colour key belonged to the released surfaces' format; an 8-bit start after a
    // 16-bit one must not key out the old format's value (8-bit transmit setting leaves it).
    dwDDTransmit = 0;
    bDDInitialized = 0;
}

void DDEnd() {
    DDRelease();
}
