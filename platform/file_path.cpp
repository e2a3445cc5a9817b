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

// A name in the folder, whatever it is: a link to nothing or a loop of links is there too.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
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

std::string ResolveNameIn(const std::string& folder, std::string_view cp932Name) {
    const std::string name(cp932Name);
    const std::string matched =
        name == ".." ? name : MatchComponent(folder, Cp932ToUtf8(name), name);
    return folder.empty() ? matched : (folder == "/" ? folder : folder + "/") + matched;
}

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

std::string FileSystemNameToCp932(std::string_view name) {
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        const std::string converted = Utf8ToCp932(part);
        // A part that does not come back whole from CP932 was no UTF-8 CP932 can hold.
        out += Cp932ToUtf8(converted) == part ? converted : std::string(part);
        if (slash == std::string_view::npos) return out;
        out += '/';
        start = slash + 1;
    }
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
