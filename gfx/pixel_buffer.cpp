#include "gfx/pixel_buffer.h"

bool PixelBuffer::Allocate(PixelFormat f, int w, int h, PixelPages pages) {
    Release();
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) return false;
    format = f;
    width = w;
    height = h;
    bytesPerPixel = BytesPerPixel(f);
    pitch = (w * bytesPerPixel + 3) & ~3;
    // Made at its size, so it is zero (the released buffer is not reused).
    PixelBytes(static_cast<size_t>(pitch) * static_cast<size_t>(h), ZeroedAllocator<uint8_t>(pages))
        .swap(data);
    return true;
}

void PixelBuffer::Release() {
    data.clear();
    data.shrink_to_fit();
    width = height = pitch = 0;
}
