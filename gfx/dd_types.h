#pragma once
// Records of the drawing layer: pixel layouts, palette entries, surface records and the state
// records of the two back ends. See gfx/dd.h for how to use them.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gfx/pixel_buffer.h"

// Channel layout of a 16- or 32-bit pixel: a channel value c sits at (c & max) << shift.
struct PixelLayout {
    int nRShift = 0, nGShift = 0, nBShift = 0, nAShift = 0;
    int nRMax = 0, nGMax = 0, nBMax = 0, nAMax = 0;
};

struct PALETTEENTRY {
    uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
};

struct RGBTRIPLE {
    uint8_t rgbtBlue = 0, rgbtGreen = 0, rgbtRed = 0;
};

// Direct3D formats, numbered as the device numbers them.
enum D3DFORMAT_ID : int {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_A1R5G5B5 = 25,
};

// Texture-stage operations and arguments the layer uses.
enum : int {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_ADD = 7,
    D3DTOP_SUBTRACT = 10,
    D3DTOP_BLENDFACTORALPHA = 14,
};
enum : int { D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2, D3DTA_TFACTOR = 3 };

enum : int { DTMEMORYTYPE_VIDEO_RT = 0, DTMEMORYTYPE_SYSTEM = 1, DTMEMORYTYPE_VIDEO_NORT = 2 };
enum : int { DDMEMORY_VIDEO = 0, DDMEMORY_SYSTEM = 1 };

// The file name of a blank surface made in Direct3D mode.
inline constexpr const char* DD_NOFILE = "E";

// One pre-transformed vertex of a quad (28 bytes on the device).
struct D3DVERTEX {
    float x = 0, y = 0, z = 0, rhw = 1;
    uint32_t diffuse = 0xFFFFFFFF;
    float u = 0, v = 0;
};

// Level description of a texture.
struct D3DSURFACE_DESC {
    int Format = D3DFMT_UNKNOWN;
    int Usage = 0;  // 1 render target, 0x200 dynamic
    int Pool = 0;   // 0 default, 1 managed, 2 system memory
    int Width = 0, Height = 0;
};

struct DTSURFACEDATA {
    int nVertexBufferId = 0;
    // Level 0 of the texture; for BackBuffer the device's back buffer. Null while released.
    PixelBuffer* lpSurface = nullptr;
    D3DVERTEX VertexBuffer[4];
    bool bHasVertexBuffer = false;
    std::unique_ptr<PixelBuffer> lpTexture;
    D3DSURFACE_DESC Desc;
    int nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    int bColorKey = 0;
    int bRenderTarget = 0;
    std::vector<uint8_t> IndexMap;  // empty: no palette index map
};

struct DDRAWSURFACEDATA {
    std::unique_ptr<PixelBuffer> lpSurface;  // the DirectDraw surface's memory
    int bHasColorKey = 0;
    uint32_t dwColorKey = 0;  // source colour key in the surface's pixel format
    int bLostSurface = 0;     // the surface lost its memory (only through the test hook)
    std::vector<uint8_t> IndexMap;
};

// A surface record. Records own their back-end parts; they can be moved (vectors may grow) but
// never copied, so no two records share device objects. A record keeps its entry in
// LiveSurfaceList up to date when it moves and leaves it when it dies.
struct DDSURFACEDATA {
    std::unique_ptr<DTSURFACEDATA> lpDT;
    std::unique_ptr<DDRAWSURFACEDATA> lpDDS;
    std::string strName;
    int nWidth = 0, nHeight = 0;
    int nTexWidth = 0, nTexHeight = 0;
    std::string strFile;
    int nMemory = DDMEMORY_VIDEO;
    int nMirrorWidth = 0, nMirrorHeight = 0;
    DDSURFACEDATA* lpAlias = nullptr;
    int bLost = 0;

    DDSURFACEDATA() = default;
    ~DDSURFACEDATA();
    DDSURFACEDATA(const DDSURFACEDATA&) = delete;
    DDSURFACEDATA& operator=(const DDSURFACEDATA&) = delete;
    DDSURFACEDATA(DDSURFACEDATA&& other) noexcept;
    DDSURFACEDATA& operator=(DDSURFACEDATA&& other) noexcept;
};

// Creation record of a surface: what DDLoadSurfaces and the restores need to make it again.
struct DDSURFACEFILE {
    std::string szFile;
    int nColorKey = 0;
    int nMemory = 0;      // DirectDraw memory kind
    int nMemoryType = 0;  // Direct3D memory type
    int nAlias = 0;
    int nIndexMap = 0;
    int nOptional = 0;
    int nMirrorWidth = 0;
    int nMirrorHeight = 0;
    int nBlankWidth = 0;
    int nBlankHeight = 0;
};

using cSurfaceVector = std::vector<DDSURFACEDATA>;
using cSurfaceList = std::list<DDSURFACEDATA>;
using cSurfaceFileVector = std::vector<DDSURFACEFILE>;
using cSurfaceFileList = std::list<DDSURFACEFILE>;

// Present parameters kept for a device reset.
struct D3DPRESENT_PARAMETERS {
    int BackBufferWidth = 0, BackBufferHeight = 0;
    int BackBufferFormat = D3DFMT_UNKNOWN;
    int BackBufferCount = 1;
    int SwapEffect = 1;
    int Windowed = 1;
    int Flags = 1;
    int FullScreen_RefreshRateInHz = 0;
    int PresentationInterval = 0;  // 0 default (vertical blank), 0x80000000 immediate
};

struct D3DCAPS9 {
    int MaxTextureWidth = 8192;
    int MaxTextureHeight = 8192;
    int TextureCaps = 0;  // 0x2 powers of two only, 0x20 square only
    int Caps3 = 0x20;
};

struct DTCONDATA {
    int BackBufferFormat = D3DFMT_UNKNOWN;
    int TextureFormat = D3DFMT_UNKNOWN;
    D3DPRESENT_PARAMETERS d3dpp;
    int nAdapter = 0;
    int nDeviceType = 1;
    int BackBufferFormatCopy = D3DFMT_UNKNOWN;
    D3DCAPS9 Caps;
    int bPow2 = 0;
    int bSquare = 0;
    int bVirtualBackBuffer = 0;
    DDSURFACEDATA* lpRestoreTarget = nullptr;
    int bCopyingVirtual = 0;
    RGBTRIPLE rgbTransmit;
    RGBTRIPLE rgbTransmit16;
    uint32_t dwTransmit = 0;
    uint32_t dwTransmitBack = 0;
    uint16_t wTransmit_16 = 0;
    uint16_t wTransmitBack_16 = 0;
    int bSceneOpen = 0;
    uint32_t dwDrawColor = 0xFFFFFFFF;
    int nColorOp = D3DTOP_MODULATE;
    int nAlphaOp = D3DTOP_SELECTARG1;
    int nNextVertexBufferId = 1;
    int nNextFontNumber = 0;
    std::string strPendingMessage;
};

struct DDRAWCONDATA {
    RGBTRIPLE rgbTransmit;
    uint8_t spare1 = 0;
    RGBTRIPLE rgbTransmit16;
    uint8_t spare2 = 0;
    int nFontCounter = 0;
};
