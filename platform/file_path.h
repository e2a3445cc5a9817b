#pragma once
// Paths from the game data are Windows paths in CP932: backslashes, any letter case. These
// turn them into real paths on this machine, so a game folder copied from Windows plays as is.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True for a CP932 lead byte (the first byte of a double-byte character).
constexpr bool IsCp932LeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The text with ASCII capitals made small; other bytes (CP932 included) stay. Names on disk
// and in data match in any letter case through it.
std::string AsciiLower(std::string text);

// Splits a CP932 path at '\' and '/' that are not the second byte of a double-byte character.
std::vector<std::string> SplitCp932Path(std::string_view cp932Path);

// The real UTF-8 path for a CP932 Windows path: each component is matched against the folder
// on disk, exactly first, then case-insensitively, then as raw CP932 bytes on disk. Components
// that do not exist yet are kept as converted (so the result can be created).
std::string ResolvePath(std::string_view cp932Path);

// The real path of the one name `cp932Name` (no folders in it) in the real folder `folder`,
// matched as ResolvePath matches each part of a path.
std::string ResolveNameIn(const std::string& folder, std::string_view cp932Name);

// A name as the file system has it (the command line's, a folder's listing's) as a path of the
// program's own (CP932), for the data and for display: each part between '/' that is UTF-8 of
// characters CP932 holds is converted; any other part is kept byte for byte (a name unpacked
// from a Windows archive is CP932 already). ResolvePath of the result names the same bytes
// again, so a file is always opened by the name it has on disk.
std::string FileSystemNameToCp932(std::string_view name);

// True when the resolved path names an existing regular file / folder.
bool FileExists(std::string_view cp932Path);
bool DirectoryExists(std::string_view cp932Path);
// True when the resolved path names anything at all: a file, a folder, a pipe, a device.
bool PathExists(std::string_view cp932Path);

}  // namespace platform
