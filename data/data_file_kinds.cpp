#include "data/data_file_kinds.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

const std::vector<DataFileKind>& DataFileKinds() {
    static const std::vector<DataFileKind> kinds = {
    };
    return kinds;
}

const DataFileKind* FindDataFileKind(const std::string& name) {
    for (const DataFileKind& kind : DataFileKinds()) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

const DataFileKind* DataFileKindForFile(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string name = Lower(slash == std::string::npos ? path : path.substr(slash + 1));
    for (const DataFileKind& kind : DataFileKinds()) {
        if (kind.matches(name)) return &kind;
    }
    return nullptr;
}
