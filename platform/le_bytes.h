#pragma once
// Little-endian fields appended to a byte buffer, as the Windows file formats (bitmaps, RIFF
// WAV) store them.
#include <cstdint>
#include <vector>

namespace platform {

inline void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

}  // namespace platform
