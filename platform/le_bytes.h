#pragma once
// Little-endian fields, as the Windows file formats (bitmaps, RIFF WAV, the user records)
// store them: appended to a byte buffer, or read from one.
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

inline uint16_t GetLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t GetLe32(const uint8_t* p) {
    return static_cast<uint32_t>(GetLe16(p)) | static_cast<uint32_t>(GetLe16(p + 2)) << 16;
}

}  // namespace platform
