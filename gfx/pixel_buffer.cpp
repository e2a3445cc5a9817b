#include "gfx/pixel_buffer.h"

#include <cstring>

bool PixelBuffer::Allocate(PixelFormat f, int w, int h) {
    Release();
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) return false;
    format = f;
    width = w;
    height = h;
    bytesPerPixel = BytesPerPixel(f);
    pitch = (w * bytesPerPixel + 3) & ~3;
    data.assign(static_cast<size_t>(pitch) * static_cast<size_t>(h), 0);
    return true;
}

void PixelBuffer::Release() {
    data.clear();
    data.shrink_to_fit();
    width = height = pitch = 0;
}

uint32_t PixelBuffer::Get(int x, int y) const {
    const uint8_t* p = Row(y) + x * bytesPerPixel;
    switch (bytesPerPixel) {
        case 1: return *p;
        case 2: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        default: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

void PixelBuffer::Set(int x, int y, uint32_t value) {
    uint8_t* p = Row(y) + x * bytesPerPixel;
    switch (bytesPerPixel) {
        case 1: *p = static_cast<uint8_t>(value); break;
        case 2: {
            uint16_t v = static_cast<uint16_t>(value);
            std::memcpy(p, &v, 2);
            break;
        }
        default: std::memcpy(p, &value, 4); break;
    }
}
