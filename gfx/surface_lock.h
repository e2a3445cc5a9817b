#pragma once
// CPU access to the pixels of one surface, in both back ends. The guard resolves aliases and the
// virtual back buffer, and unlocks on every exit of the operation that made it:
//
//   cSurfaceLock lock;
//   if (!lock.Lock(&surface)) return false;
//   uint8_t* row = lock.Bits() + y * lock.Pitch() * lock.BytesPerPixel();
//
// Pixel formats: 8 bits = palette index; 16 bits = SurfaceLayout (BackBufferLayout for the
// full-screen Direct3D back buffer, see DDIsFullScreenBackBuffer); 32 bits = B, G, R, fourth byte.
#include <cstdint>

#include "gfx/dd_types.h"

class cSurfaceLock {
public:
    cSurfaceLock() = default;
    ~cSurfaceLock() { Unlock(); }
    cSurfaceLock(const cSurfaceLock&) = delete;
    cSurfaceLock& operator=(const cSurfaceLock&) = delete;

    bool Lock(DDSURFACEDATA* sd);
    void Unlock();

    DDSURFACEDATA* Surface() const { return m_lpSD; }
    uint8_t* Bits() const { return m_lpBits; }
    int Pitch() const { return m_nPitch; }  // in pixels
    int BytesPerPixel() const { return m_nBytesPerPixel; }
    int Width() const { return m_nWidth; }  // the surface's logical size
    int Height() const { return m_nHeight; }
    PixelBuffer* Buffer() const { return m_lpBuffer; }

    // Raw pixel at (x, y) of the locked surface; no bounds check.
    uint32_t Get(int x, int y) const;
    void Set(int x, int y, uint32_t value);

private:
    DDSURFACEDATA* m_lpSD = nullptr;
    uint8_t* m_lpBits = nullptr;
    int m_nPitch = 0;
    int m_nBitsPerPixel = 32;
    int m_nBytesPerPixel = 4;
    int m_nWidth = 0;
    int m_nHeight = 0;
    PixelBuffer* m_lpBuffer = nullptr;
};
