#pragma once
// Whole-file reads and crash-safe writes. Paths here are real (already resolved) UTF-8 paths.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Reads the whole file; false with `error` set (naming the file) when it cannot be read or is
// larger than `maxBytes`.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr,
                   size_t maxBytes = size_t{1} << 30);

// Writes to "<path>.tmp" in the same folder, flushes it to disk and renames it over `path`, so
// a crash or a full disk never loses the previous file. False (old file untouched, temporary
// removed) when any step fails.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size,
                         std::string* error = nullptr);
inline bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data,
                                std::string* error = nullptr) {
    return WriteFileAtomically(path, data.data(), data.size(), error);
}

}  // namespace platform
