#include "gfx/surface_lock.h"

#include <algorithm>

#include "base/report_log.h"
#include "gfx/dd.h"

bool cSurfaceLock::Lock(DDSURFACEDATA* sd) {
    Unlock();
    if (!sd) return false;
    if (DDIsD3D()) {
        DDResolveAlias(&sd);
        DDRedirectBackBuffer(&sd);
        if (!sd->lpDT || !sd->lpDT->lpSurface || sd->lpDT->lpSurface->Empty()) return false;
        m_lpBuffer = sd->lpDT->lpSurface;
    } else {
        DDSURFACEDESC2 desc;
        uint8_t* bits = nullptr;
        if (!DDLock(sd, &desc, &bits, nDDBpp)) return false;
        m_lpBuffer = sd->lpDDS->lpSurface.get();
    }
    m_lpSD = sd;
    m_nBitsPerPixel = nDDBpp;
    m_nBytesPerPixel = m_lpBuffer->bytesPerPixel;
    m_lpBits = m_lpBuffer->data.data();
    m_nPitch = m_lpBuffer->pitch / m_nBytesPerPixel;
    m_nWidth = std::min(sd->nWidth > 0 ? sd->nWidth : m_lpBuffer->width, m_lpBuffer->width);
    m_nHeight = std::min(sd->nHeight > 0 ? sd->nHeight : m_lpBuffer->height, m_lpBuffer->height);
    return true;
}

void cSurfaceLock::Unlock() {
    m_lpSD = nullptr;
    m_lpBits = nullptr;
    m_lpBuffer = nullptr;
}

uint32_t cSurfaceLock::Get(int x, int y) const {
    return m_lpBuffer->Get(x, y);
}
void cSurfaceLock::Set(int x, int y, uint32_t value) {
    m_lpBuffer->Set(x, y, value);
}
