#include "base/box_path.h"

#include <vector>

#include "base/path_helpers.h"

namespace {

// A path that leaves the game folder: its first step is "..".
bool LeavesGameFolder(const std::string& relative) {
    const std::vector<std::string> parts = NormalComponents(relative);
    return !parts.empty() && parts.front() == "..";
}

}  // namespace

std::string BoxPath(std::string path) {
    // A full path outside the game folder has no name there worth showing ("..\..\tmp\x" names
    // nothing the player typed or can find): it is shown as given.
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
        std::string relative = path;
        if (!MakeRelativePath(relative) || LeavesGameFolder(relative)) return path;
        path = relative;
    }
    // "./data/stg4/x", "data//stg4/x" and "data\stg4\x" name one file: a box shows one name.
    std::string shown;
    bool first = true;
    for (const std::string& part : NormalComponents(path)) {
        if (!first) shown += '\\';
        shown += part;
        first = false;
    }
    // "." alone names the game folder itself; nothing stays nothing.
    return shown.empty() && !path.empty() ? "." : shown;
}
