#include "source_tree.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace quorvex::test {

namespace fs = std::filesystem;

const std::map<std::string, std::vector<std::string>>& FloorList() {
    static const std::map<std::string, std::vector<std::string>> floors = {
        {"platform", {}},       {"base", {"platform"}},    {"gfx", {"base"}},
        {"data", {"base"}},     {"audio", {"data"}},       {"app", {"gfx", "data", "audio"}},
        {"actors", {"app"}},    {"engine", {"actors"}},    {"play", {"engine"}},
        {"frontend", {"play"}}, {"program", {"frontend"}},
    };
    return floors;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path SourceRoot() {
    return QUORVEX_SOURCE_DIR;
}

namespace {

std::vector<std::string> FilesOf(const std::vector<std::string>& folders,
                                 const std::vector<std::string>& extensions) {
    const fs::path root = SourceRoot();
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        const fs::path dir = root / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
            files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> ProductFiles(const std::vector<std::string>& extensions) {
    std::vector<std::string> floors;
    for (const auto& [floor, below] : FloorList()) floors.push_back(floor);
    return FilesOf(floors, extensions);
}

std::vector<std::string> OutsideFiles(const std::vector<std::string>& extensions) {
    return FilesOf({"tools", "tests", "bench"}, extensions);
}

}  // namespace quorvex::test
