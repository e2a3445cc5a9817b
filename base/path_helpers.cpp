#include "base/path_helpers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/file_path.h"
#include "platform/text_encoding.h"

namespace {

bool IsAbsolute(std::string_view path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
    // A Windows drive path ("C:\...") from data counts as full too.
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// The current folder as a CP932 path, or false. `exact` tells whether the CP932 form names
// the same folder: a folder named with characters outside the code page ("Café", an emoji, a
// name that is not UTF-8) has none.
bool CurrentFolder(std::string& out, bool* exact = nullptr) {
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error) return false;
    out = platform::FileSystemNameToCp932(cwd.string());
    if (exact) *exact = platform::Cp932ToUtf8(out) == cwd.string();
    return true;
}

// Position of the dot that starts the file name's extension, or npos.
size_t FindExtensionDot(std::string_view path) {
    const size_t separator = FindLastSeparator(path);
    const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart) return std::string_view::npos;
    return dot;
}

}  // namespace

std::vector<std::string> NormalComponents(std::string_view path) {
    std::vector<std::string> parts;
    for (std::string& part : platform::SplitCp932Path(path)) {
        if (part.empty() || part == ".") continue;
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

size_t FindLastSeparator(std::string_view path) {
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (platform::IsCp932LeadByte(c)) {
            ++i;  // its second byte may be 0x5C and is no separator
            continue;
        }
        if (c == '\\' || c == '/') last = i;
    }
    return last;
}

bool MakeRelativePath(std::string& path) {
    if (!IsAbsolute(path)) return true;
    if (path[0] != '/' && path[0] != '\\') return false;  // another drive: no relative form
    std::string cwd;
    if (!CurrentFolder(cwd)) return false;
    const std::vector<std::string> from = NormalComponents(cwd);
    const std::vector<std::string> to = NormalComponents(path);
    size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
    std::string relative;
    for (size_t i = common; i < from.size(); ++i) relative += "..\\";
    for (size_t i = common; i < to.size(); ++i) {
        relative += to[i];
        if (i + 1 < to.size()) relative += '\\';
    }
    if (relative.empty()) relative = ".";
    path = relative;
    return true;
}

bool MakeFullPath(std::string& path) {
    if (IsAbsolute(path)) return true;
    std::string cwd;
    bool exact = false;
    if (!CurrentFolder(cwd, &exact)) return false;
    // The relative path names the same file from the folder the program runs in, which it
    // never leaves; a full path through a folder name the code page cannot hold would not.
    if (!exact) return true;
    if (cwd.empty() || cwd.back() != '/') cwd += '/';
    path = cwd + path;
    return true;
}

void StripDirectory(std::string& path) {
    if (path.size() <= 1) return;
    const size_t separator = FindLastSeparator(path);
    if (separator == std::string::npos) return;
    path.erase(0, separator + 1);
}

bool ChangeExtension(std::string& out, std::string_view in, const char* ext) {
    const size_t dot = FindExtensionDot(in);
    if (dot == std::string_view::npos) {
        out.assign(in);
        return false;
    }
    std::string result(in.substr(0, dot));
    if (ext) {
        result += '.';
        result += ext;
    }
    out = std::move(result);
    return true;
}

bool RemoveExtension(std::string& path) {
    const size_t dot = FindExtensionDot(path);
    if (dot == std::string::npos) return false;
    path.erase(dot);
    return true;
}

bool GetExtension(std::string& out, std::string_view path) {
    const size_t dot = FindExtensionDot(path);
    if (dot == std::string_view::npos) return false;
    out.assign(path.substr(dot + 1));
    return true;
}

bool MakeNumberedName(std::string& out, std::string_view path, int n) {
    const size_t dot = FindExtensionDot(path);
    if (dot == std::string_view::npos) return false;
    out.assign(path.substr(0, dot));
    out += " (" + std::to_string(n) + ").";
    out.append(path.substr(dot + 1));
    return true;
}

bool FindNumberedFile(std::string& out, std::string_view path, const char* ext) {
    std::string base;
    ChangeExtension(base, path, ext);
    const size_t separator = FindLastSeparator(base);
    const std::string folder =
        separator == std::string::npos ? std::string(".") : base.substr(0, separator + 1);
    const std::string name = separator == std::string::npos ? base : base.substr(separator + 1);
    // One listing of the folder instead of a thousand lookups; names match in any letter case,
    // stored in UTF-8 or as raw CP932 bytes.
    const std::string wantedUtf8 = platform::AsciiLower(platform::Cp932ToUtf8(name) + "_");
    const std::string wantedRaw = platform::AsciiLower(name + "_");
    int best = -1;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::ResolvePath(folder), error)) {
        const std::string entryName = platform::AsciiLower(entry.path().filename().string());
        for (const std::string* wanted : {&wantedUtf8, &wantedRaw}) {
            if (entryName.size() != wanted->size() + 3 ||
                entryName.compare(0, wanted->size(), *wanted) != 0) {
                continue;
            }
            const std::string digits = entryName.substr(wanted->size());
            if (!std::all_of(digits.begin(), digits.end(),
                             [](unsigned char c) { return std::isdigit(c); })) {
                continue;
            }
            best = std::max(best, std::stoi(digits));
        }
    }
    if (best < 0) return false;
    char digits[4];
    digits[0] = static_cast<char>('0' + best / 100);
    digits[1] = static_cast<char>('0' + best / 10 % 10);
    digits[2] = static_cast<char>('0' + best % 10);
    digits[3] = 0;
    out = base + "_" + digits;
    return true;
}
