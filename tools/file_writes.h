#pragma once
// A whole file a tool writes, checked to the end: the folder made, every byte written, the file
// synced and closed, then renamed into place, so a file that says it was written was.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "tools/file_checks.h"

namespace tools {

// Empty when `path` holds `bytes`; otherwise "PATH: why".
inline std::string WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        const std::string problem = MakeOutputFolder(folder.string());
        if (!problem.empty()) return folder.string() + ": " + problem;
    }
    std::string error;
    if (!platform::WriteFileAtomically(path, bytes, &error)) return error;
    return {};
}

}  // namespace tools
