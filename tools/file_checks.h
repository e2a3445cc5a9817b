#pragma once
// What a tool checks of the files and folders it is given before it does any work, so that a
// run never ends with nothing written and nothing said. Each answer is the reason in words
// ("no such folder", "Permission denied"), empty when the path can be used. Nothing here
// throws: a path that cannot even be looked at (a folder on the way the user cannot enter) is
// answered with why.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/error_text.h"
#include "platform/file_io.h"

namespace tools {

// A folder to read from.
inline std::string FolderProblem(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::status_known(status)) return error.message();
    if (!std::filesystem::exists(status)) return "no such folder";
    if (!std::filesystem::is_directory(status)) return "not a folder";
    return {};
}

// A file to read: the words every reader of the program gives ("no such file", "a pipe, not a
// file"), so that a name that is there is never called missing.
inline std::string InputFileProblem(const std::string& path) {
    return platform::FileReadProblem(path);
}

// How a file is written: opened where it is, or made beside it and renamed over it.
enum class WriteKind { InPlace, Beside };

// A file to write: an existing one must take writes, a new one (or, written beside, any)
// needs a folder that takes new files.
inline std::string OutputFileProblem(const std::string& path, WriteKind kind) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::status_known(status)) return error.message();
    if (std::filesystem::is_directory(status)) return "a folder, not a file";
    const bool exists = std::filesystem::exists(status);
    if (exists && ::access(path.c_str(), W_OK) != 0) return platform::ErrorText(errno);
    if (exists && kind == WriteKind::InPlace) return {};
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const std::string problem = FolderProblem(folder.string());
    if (!problem.empty()) return problem + " " + folder.string();
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return folder.string() + ": " + platform::ErrorText(errno);
    return {};
}

// A folder to write files into, made with its parents when missing.
inline std::string MakeOutputFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    std::error_code looked;
    const std::filesystem::file_status status = std::filesystem::status(path, looked);
    if (!std::filesystem::is_directory(status)) {
        if (std::filesystem::exists(status)) return "not a folder";
        if (error) return error.message();
        return looked ? looked.message() : "cannot be made";
    }
    if (::access(path.c_str(), W_OK | X_OK) != 0) return platform::ErrorText(errno);
    return {};
}

}  // namespace tools
