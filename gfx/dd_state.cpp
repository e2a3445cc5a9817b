// The layer's global state and the surface records' ownership rules.
#include <algorithm>

#include "gfx/dd.h"
#include "gfx/soft_device.h"

// Never destroyed: records with static lifetime in other files leave the list at exit.
std::list<DDSURFACEDATA*>& LiveSurfaceList = *new std::list<DDSURFACEDATA*>();

DTCONDATA* lpDTCon = nullptr;
DDRAWCONDATA* lpDDCon = nullptr;
SoftDevice* lpDevice = nullptr;
DirectDrawObject* lpDD = nullptr;

int bDDUseD3D = 0;
int bDDFirstSet = 0;
int bDDInitialized = 0;
int bDDInitOnce = 0;
int nScreenWidth = 640, nScreenHeight = 480;
int nDDBpp = 32;
int nDDBytesPerPixel = 4;
int nDDWindowMode = 1;
int nDDBackBufferCount = 1;
int bDDVSync = 0;
int nDDRefreshRate = 60;
int bDDVSync2 = 0;
uint32_t dwDDTransmit = 0;
DDSURFACEDATA* lpFixedSurfaces = nullptr;
DDSURFACEFILE* lpSurfaceFileTable = nullptr;
int nFixedSurfaceCount = 0;

PixelLayout SurfaceLayout;
PixelLayout BackBufferLayout;

DDSURFACEDATA PrimarySD, BackBuffer, FadeSD, VirBackBuffer, WorkSD;
DDSURFACEDATA FixedSurface[FIXED_SURFACE_COUNT];

PALETTEENTRY PaletteTable[256];
PALETTEENTRY BasePaletteTable[256];

int DDGetDepth() {
    return nDDBpp;
}

DDSURFACEDATA::~DDSURFACEDATA() {
    if (lpDT) LiveSurfaceList.remove(this);
}

DDSURFACEDATA::DDSURFACEDATA(DDSURFACEDATA&& other) noexcept {
    *this = std::move(other);
}

DDSURFACEDATA& DDSURFACEDATA::operator=(DDSURFACEDATA&& other) noexcept {
    if (this == &other) return *this;
    if (lpDT) LiveSurfaceList.remove(this);
    lpDT = std::move(other.lpDT);
    lpDDS = std::move(other.lpDDS);
    strName = std::move(other.strName);
    nWidth = other.nWidth;
    nHeight = other.nHeight;
    nTexWidth = other.nTexWidth;
    nTexHeight = other.nTexHeight;
    strFile = std::move(other.strFile);
    nMemory = other.nMemory;
    nMirrorWidth = other.nMirrorWidth;
    nMirrorHeight = other.nMirrorHeight;
    lpAlias = other.lpAlias;
    bLost = other.bLost;
    std::replace(LiveSurfaceList.begin(), LiveSurfaceList.end(), &other, this);
    other.lpAlias = nullptr;
    other.nWidth = other.nHeight = other.nTexWidth = other.nTexHeight = 0;
    return *this;
}
