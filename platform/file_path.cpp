#include "platform/file_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/text_encoding.h"

namespace platform {

std::string AsciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Finds the entry of `folder` that stands for `wantedUtf8` / `wantedCp932`: the exact name
// first, then a name equal but for the letter case (UTF-8 on disk, or raw CP932 bytes from a
// tree unpacked without conversion). Several such names: the first in byte order, so the
// choice does not depend on the order the folder lists them in.
std::string MatchComponent(const std::string& folder, const std::string& wantedUtf8,
                           const std::string& wantedCp932) {
    const std::string prefix =
        folder.empty() ? std::string() : (folder == "/" ? folder : folder + "/");
    if (Exists(prefix + wantedUtf8)) return wantedUtf8;
    if (Exists(prefix + wantedCp932)) return wantedCp932;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return wantedUtf8;
    const std::string wantedLower = AsciiLower(wantedUtf8);
    const std::string wantedRawLower = AsciiLower(wantedCp932);
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const std::string lower = AsciiLower(name);
        if (lower != wantedLower && lower != wantedRawLower) continue;
        if (found.empty() || name < found) found = name;
    }
    ::closedir(dir);
    return found.empty() ? wantedUtf8 : found;
}

}  // namespace

std::vector<std::string> SplitCp932Path(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (IsCp932LeadByte(c) && i + 1 < path.size()) {
            current += path[i];
            current += path[++i];
            continue;
        }
        if (c == '\\' || c == '/') {
            parts.push_back(current);
            current.clear();
            continue;
        }
        current += path[i];
    }
    parts.push_back(current);
    return parts;
}

std::string ResolvePath(std::string_view cp932Path) {
    const std::vector<std::string> parts = SplitCp932Path(cp932Path);
    std::string result;
    bool absolute = !cp932Path.empty() && (cp932Path[0] == '/' || cp932Path[0] == '\\');
    bool first = true;
    for (const std::string& part : parts) {
        if (part.empty() || part == ".") {
            continue;
        }
        const std::string utf8 = Cp932ToUtf8(part);
        std::string folder = result;
        if (absolute && folder.empty()) folder = "/";
        const std::string matched = (part == "..") ? part : MatchComponent(folder, utf8, part);
        if (first) {
            result.assign(absolute ? "/" : "");
            result += matched;
            first = false;
        } else {
            result += '/';
            result += matched;
        }
    }
    if (first) return absolute ? "/" : ".";
    return result;
}

bool FileExists(std::string_view cp932Path) {
    struct stat st {};
    return ::stat(ResolvePath(cp932Path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(std::string_view cp932Path) {
    struct stat st {};
    return ::stat(ResolvePath(cp932Path).c_str(), &st) == 0;
}

bool DirectoryExists(std::string_view cp932Path) {
    struct stat st {};
    return ::stat(ResolvePath(cp932Path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
