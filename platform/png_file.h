#pragma once
// PNG files of 32-bit pixels (0x00RRGGBB in the low bytes; the top byte is ignored on writing
// and 0xFF on reading): screenshots of the test hooks and their checks.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes `width` x `height` pixels packed row after row as an 8-bit RGB PNG file (a real
// path, UTF-8), through the checked write of file_io.h. False with the reason in `error`.
bool WritePngFile(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                  int height, std::string* error = nullptr);
// Reads a PNG file of any colour type into 0xFFRRGGBB pixels.
bool ReadPngFile(const std::string& path, std::vector<uint32_t>& pixels, int* width, int* height,
                 std::string* error = nullptr);

}  // namespace platform
