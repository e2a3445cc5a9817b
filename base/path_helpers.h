#pragma once
// Path helpers over the program's paths: CP932 bytes, '\' or '/' as folder separators (a '\'
// that is the second byte of a double-byte character is not one). Relative paths are relative
// to the current folder (the game folder) and written the Windows way, since they are stored
// in save data and replays; full paths are this machine's absolute paths. Any length works.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The folder and file names of a path, with "." and empty names dropped and each "name\.."
// taken away ("..\" at its start stays).
std::vector<std::string> NormalComponents(std::string_view path);

// Index of the last folder separator, or npos.
size_t FindLastSeparator(std::string_view path);

// A full path becomes relative to the current folder ("..\" where needed, '\' separators); a
// relative path is left as it is. False (path unchanged) when the current folder cannot be
// read or the path has no relative form (another drive).
bool MakeRelativePath(std::string& path);
inline bool MakeRelativePathStr(std::string& path) {
    return MakeRelativePath(path);
}

// A relative path becomes the current folder joined with it; a full path stays. A current
// folder whose name CP932 cannot hold leaves the path relative (it names the same file from
// there). False when the current folder cannot be read.
bool MakeFullPath(std::string& path);

// Keeps the part after the last folder separator.
void StripDirectory(std::string& path);

// out = in with the extension of its file name replaced by ext (or removed with its dot when
// ext is null). The search for the dot stops at the last folder separator: a dot in a folder
// name is never taken. False (out = in) when the file name has no dot.
bool ChangeExtension(std::string& out, std::string_view in, const char* ext);
// Removes the last dot of the file name and what follows; false (unchanged) without one.
bool RemoveExtension(std::string& path);
inline bool RemoveExtensionStr(std::string& path) {
    return RemoveExtension(path);
}
// out = the characters after the last dot of the file name; false without one.
bool GetExtension(std::string& out, std::string_view path);

// "%s (%d).%s": the path without its extension, n in brackets, the extension; false when the
// path has no extension.
bool MakeNumberedName(std::string& out, std::string_view path, int n);

// The newest numbered file "<path with extension ext>_NNN" that exists, NNN tried from 999 down
// to 000; false (out unchanged) when there is none.
bool FindNumberedFile(std::string& out, std::string_view path, const char* ext);
