#include "base/box_path.h"

#include "base/path_helpers.h"

std::string BoxPath(std::string path) {
    MakeRelativePath(path);
    // '/' is never the second byte of a double-byte character, so every one is a separator.
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}
