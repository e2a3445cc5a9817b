#pragma once
// Writes an RGB image as a PNG file (stored, uncompressed deflate blocks), for test output
// meant to be looked at.
#include <cstdint>
#include <string>
#include <vector>

namespace quorvex::test {

// `pixels` holds width x height colours 0x00RRGGBB, row by row. False when the file cannot be
// written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace quorvex::test
