#pragma once
// Whole-file reads and crash-safe writes. Paths here are real (already resolved) UTF-8 paths.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// How a whole-file read ended: a file that is not there is told apart from one that is there
// but cannot be read (no permission, an I/O error, too large, or no regular file: a folder, a
// pipe or a device is never opened, so nothing waits on it).
enum class ReadOutcome { Ok, Missing, Failed };

// Why `path` cannot be read as a file, in words a user can act on: "no such file", what the name
// is when it is no file ("a folder, not a file", "a pipe, not a file", "a device, not a file",
// "a socket, not a file"), or the system's reason ("Permission denied"); empty for a regular
// file the user may read. A name that is there is never called missing.
std::string FileReadProblem(const std::string& path);

// What the system says when `path` is looked up, following its links: 0 when something is there
// (a file, a folder, a pipe...), else the error number: ENOENT or ENOTDIR when nothing is (a link
// to nothing too), ELOOP for a loop of links, EACCES for a folder on the way that may not be
// entered, and so on.
int LookUpError(const std::string& path);
// True for the error numbers that mean nothing is at a name.
bool IsMissingError(int code);

// Reads the whole file; anything but Ok sets `error` (naming the file).
ReadOutcome ReadWholeFileOutcome(const std::string& path, std::vector<uint8_t>& out,
                                 std::string* error = nullptr, size_t maxBytes = size_t{1} << 30);
// The same, true only for Ok.
inline bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out,
                          std::string* error = nullptr, size_t maxBytes = size_t{1} << 30) {
    return ReadWholeFileOutcome(path, out, error, maxBytes) == ReadOutcome::Ok;
}

// Opens a file to read as ReadWholeFileOutcome does (regular files only, never waiting on the
// open); null with `error` naming the file otherwise.
std::FILE* OpenGameFileForReading(const std::string& path, std::string* error = nullptr);

// Writes to "<path>.tmp" in the same folder, flushes it to disk and renames it over `path`, so
// a crash or a full disk never loses the previous file. False (old file untouched, temporary
// removed) when any step fails; `errorCode` then gets the system's error number (0 when the
// system gave none), so that the player can be told why in words of the game's own. A write
// past the file-size limit fails so too (EFBIG), once the program ignores SIGXFSZ
// (close_signals.h). A symbolic link at `path` stays: the file it names (FollowLinks) is the
// one written, with its temporary beside it. A folder there is refused (EISDIR); a device or a
// pipe is written in place, never replaced, and the open never waits for a pipe's reader. A
// link at the temporary's name is removed, not followed.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size,
                         std::string* error = nullptr, int* errorCode = nullptr);
inline bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data,
                                std::string* error = nullptr, int* errorCode = nullptr) {
    return WriteFileAtomically(path, data.data(), data.size(), error, errorCode);
}

// Why KeepFileAside cannot move what is at `path`, in words ("Too many levels of symbolic
// links", "a pipe, not a file"); empty when it can (a regular file, through its links) or when
// nothing is there. `errorCode` gets the system's number (0 when there is none).
std::string KeepAsideProblem(const std::string& path, int* errorCode = nullptr);

// Renames `path` to the first free "<path>.damaged-<n>" (n from 1) in the same folder, so that a
// file the program could not use is kept whole before a new one takes its name. A symbolic link
// stays where it is and the file it names is moved, beside itself. `keptAs` gets the new path.
// False (nothing moved, `error` naming the file, `errorCode` as above) when no name is free, the
// rename fails, or `path` is a folder (EISDIR: a folder is never moved), a device or a pipe.
bool KeepFileAside(const std::string& path, std::string* keptAs, std::string* error = nullptr,
                   int* errorCode = nullptr);

// The name a write to `path` lands on: `path` itself unless it is a symbolic link, else the end
// of its chain of links, read from each link's folder (the name a dangling link points at too).
// False with errno (ELOOP for a loop) when the chain cannot be followed.
bool FollowLinks(const std::string& path, std::string* target);

// Removes the "<name>.tmp" files an interrupted WriteFileAtomically left in `folder` and its
// subfolders; returns the paths removed.
std::vector<std::string> RemoveLeftoverTempFiles(const std::string& folder);

}  // namespace platform
