#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/error_text.h"

namespace platform {
namespace {

// What a name that is there but is no regular file is, in the words every complaint uses.
const char* NoFileText(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
    if (S_ISSOCK(mode)) return "a socket, not a file";
    return "not a regular file";
}

void SetError(std::string* error, const std::string& path, const char* what) {
    if (error)
        *error = path + ": " + what + (errno ? " (" + ErrorText(errno) + ")" : std::string());
}

// Opens a game file to read, filling `st`; -1 with `error` and `outcome` set otherwise. A pipe
// without a writer blocks open() for ever and a device may act on being opened: only regular
// files are opened at all, and the open itself never waits, so a name swapped for something
// else between the two looks is refused all the same. Such a name is there but cannot be read:
// a save never takes it for an empty slot.
int OpenGameFile(const std::string& path, struct stat& st, std::string* error,
                 ReadOutcome& outcome) {
    const auto refuse = [&](const char* what) {
        const bool missing = IsMissingError(errno);
        if (missing) errno = 0;  // said in the words every complaint uses
        SetError(error, path, missing ? "no such file" : what);
        outcome = missing ? ReadOutcome::Missing : ReadOutcome::Failed;
        return -1;
    };
    const auto notRegular = [&] {
        errno = 0;
        SetError(error, path, NoFileText(st.st_mode));
        outcome = ReadOutcome::Failed;
        return -1;
    };
    errno = 0;
    if (::stat(path.c_str(), &st) != 0) return refuse("cannot open");
    if (!S_ISREG(st.st_mode)) return notRegular();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse("cannot open");
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    // A regular file's reads never wait; the flag goes so that they behave as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void SetErrorCode(int* errorCode) {
    if (errorCode) *errorCode = errno;
}

// Links a chain may hold before it is taken for a loop (the system's own bound).
constexpr int kMaxLinkHops = 40;

}  // namespace

std::string FileReadProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return IsMissingError(errno) ? "no such file" : ErrorText(errno);
    if (!S_ISREG(st.st_mode)) return NoFileText(st.st_mode);
    if (::access(path.c_str(), R_OK) != 0) return ErrorText(errno);
    return {};
}

int LookUpError(const std::string& path) {
    struct stat st {};
    errno = 0;
    if (::stat(path.c_str(), &st) == 0) return 0;
    return errno != 0 ? errno : ENOENT;
}

bool IsMissingError(int code) {
    return code == ENOENT || code == ENOTDIR;
}

bool FollowLinks(const std::string& path, std::string* target) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = current;
            return true;
        }
        std::error_code error;
        const std::filesystem::path to = std::filesystem::read_symlink(current, error);
        if (error) {
            errno = error.value();
            return false;
        }
        // A relative target is read from the link's own folder.
        current = to.is_absolute() ? to.string()
                                   : (std::filesystem::path(current).parent_path() / to).string();
    }
    errno = ELOOP;
    return false;
}

std::FILE* OpenGameFileForReading(const std::string& path, std::string* error) {
    struct stat st {};
    ReadOutcome outcome = ReadOutcome::Ok;
    const int fd = OpenGameFile(path, st, error, outcome);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        SetError(error, path, "cannot open");
        ::close(fd);
    }
    return file;
}

ReadOutcome ReadWholeFileOutcome(const std::string& path, std::vector<uint8_t>& out,
                                 std::string* error, size_t maxBytes) {
    struct stat st {};
    ReadOutcome outcome = ReadOutcome::Ok;
    const int fd = OpenGameFile(path, st, error, outcome);
    if (fd < 0) return outcome;
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        errno = 0;
        SetError(error, path, "file too large");
        ::close(fd);
        return ReadOutcome::Failed;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // An I/O error is not a short file: the caller must not take the part read for
            // the whole.
            SetError(error, path, "read failed");
            ::close(fd);
            out.clear();
            return ReadOutcome::Failed;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(done);
    return ReadOutcome::Ok;
}

namespace {

// The file at the end of the links at `path` (`path` itself when it is no link); false with
// the error set when the chain cannot be followed.
bool FileALinkNames(const std::string& path, std::string* file, std::string* error,
                    int* errorCode) {
    errno = 0;
    if (FollowLinks(path, file)) return true;
    SetError(error, path, "cannot follow the link");
    SetErrorCode(errorCode);
    return false;
}

}  // namespace

std::string KeepAsideProblem(const std::string& path, int* errorCode) {
    if (errorCode) *errorCode = 0;
    std::string file;
    errno = 0;
    if (!FollowLinks(path, &file)) {
        if (errorCode) *errorCode = errno;
        return ErrorText(errno);
    }
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    // A folder is nobody's damaged file: moving it would hide what the player put there. Nor is
    // a device or a pipe: taking its name away would break what the system gave it.
    if (S_ISDIR(st.st_mode) && errorCode) *errorCode = EISDIR;
    return NoFileText(st.st_mode);
}

bool KeepFileAside(const std::string& path, std::string* keptAs, std::string* error,
                   int* errorCode) {
    // The file a link names is the one kept aside, beside itself: the link stays, and the save
    // that follows writes the file it names afresh.
    int code = 0;
    if (const std::string problem = KeepAsideProblem(path, &code); !problem.empty()) {
        errno = 0;
        if (error) *error = path + ": cannot keep the file aside: " + problem;
        if (errorCode) *errorCode = code;
        return false;
    }
    std::string file;
    if (!FileALinkNames(path, &file, error, errorCode)) return false;
    for (int n = 1; n <= 999; ++n) {
        const std::string aside = file + ".damaged-" + std::to_string(n);
        // link() never replaces an existing name, so an earlier copy kept aside stays whole.
        errno = 0;
        if (::link(file.c_str(), aside.c_str()) == 0) {
            if (::unlink(file.c_str()) != 0) {
                SetError(error, path, "cannot move the file aside");
                SetErrorCode(errorCode);
                ::unlink(aside.c_str());
                return false;
            }
            if (keptAs) *keptAs = aside;
            return true;
        }
        if (errno == EEXIST) continue;
        // File systems without hard links: a rename into a name checked free just now.
        struct stat st {};
        if ((errno == EPERM || errno == ENOTSUP || errno == EXDEV) &&
            ::lstat(aside.c_str(), &st) != 0 && std::rename(file.c_str(), aside.c_str()) == 0) {
            if (keptAs) *keptAs = aside;
            return true;
        }
        SetError(error, path, "cannot move the file aside");
        SetErrorCode(errorCode);
        return false;
    }
    errno = 0;
    SetError(error, path, "no free name to keep the file aside");
    SetErrorCode(errorCode);
    return false;
}

std::vector<std::string> RemoveLeftoverTempFiles(const std::string& folder) {
    std::vector<std::string> removed;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& entry = it->path();
        if (entry.extension() != ".tmp" || !it->is_regular_file(ec)) continue;
        if (std::filesystem::remove(entry, ec)) removed.push_back(entry.string());
    }
    return removed;
}

namespace {

// Writes every byte to `fd` and closes it, syncing first when asked; false with errno at the
// first step that failed (a later step never hides the cause).
bool WriteAllAndClose(int fd, const void* data, size_t size, bool sync) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    int cause = ok ? 0 : errno;
    if (ok && sync && ::fsync(fd) != 0) {
        ok = false;
        cause = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    errno = cause;
    return ok;
}

// A name that is a device or a pipe (the user's "/dev/stdout", a full device) is written
// where it is: renaming a file over it would put a plain file in its place, and report as
// written what no reader got. The open never waits for a pipe's reader. `name` is the name the
// write was asked for, which an error names (a link's own).
bool WriteInPlace(const std::string& path, const std::string& name, const void* data, size_t size,
                  std::string* error, int* errorCode) {
    errno = 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, name, "cannot open");
        SetErrorCode(errorCode);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!WriteAllAndClose(fd, data, size, false)) {
        SetError(error, name, "write failed");
        SetErrorCode(errorCode);
        return false;
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string* error,
                         int* errorCode) {
    // A link at the name stays a link: the file it names (at the end of a chain, made where a
    // dangling link points) is the one replaced, by a temporary in that file's own folder, as
    // the rename never leaves a folder.
    std::string file;
    if (!FileALinkNames(path, &file, error, errorCode)) return false;
    struct stat target {};
    if (::stat(file.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        if (!S_ISDIR(target.st_mode)) return WriteInPlace(file, path, data, size, error, errorCode);
        errno = EISDIR;  // a folder is never replaced
        SetError(error, path, "write failed");
        SetErrorCode(errorCode);
        return false;
    }
    const std::string temp = file + ".tmp";
    // A stale temporary goes first, and the new one is made afresh: a link left at its name
    // must not carry the bytes to whatever it points at.
    ::unlink(temp.c_str());
    errno = 0;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // What is still at the name after the unlink is a folder: say so, not "it exists".
        struct stat st {};
        if (errno == EEXIST && ::lstat(temp.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            errno = EISDIR;
        SetError(error, path, "cannot create temporary file");
        SetErrorCode(errorCode);
        return false;
    }
    bool ok = WriteAllAndClose(fd, data, size, true);
    int cause = errno;
    if (ok && std::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        errno = cause;
        SetError(error, path, "write failed");
        SetErrorCode(errorCode);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename lives in the folder: sync it too, so a power cut right after a save keeps the
    // new file rather than bringing the old one back. Best effort: either one is whole.
    const size_t slash = file.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
