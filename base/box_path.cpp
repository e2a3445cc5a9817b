#include "base/box_path.h"

#include "base/path_helpers.h"

std::string BoxPath(std::string path) {
    MakeRelativePath(path);
    // "./data/stg4/x", "data//stg4/x" and "data\stg4\x" name one file: a box shows one name.
    const bool rooted = !path.empty() && (path[0] == '/' || path[0] == '\\');
    std::string shown = rooted ? "\\" : "";
    bool first = true;
    for (const std::string& part : NormalComponents(path)) {
        if (!first) shown += '\\';
        shown += part;
        first = false;
    }
    // "." alone names the game folder itself; nothing stays nothing.
    return shown.empty() && !path.empty() ? "." : shown;
}
