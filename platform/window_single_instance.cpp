#include "platform/window_single_instance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace platform {
namespace {

std::string ExecutableOf(pid_t pid) {
    char buffer[4096];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    return std::string(buffer, static_cast<size_t>(length));
}

pid_t ReadOwner(int fd) {
    char buffer[32] = {};
    const ssize_t got = pread(fd, buffer, sizeof buffer - 1, 0);
    if (got <= 0) return 0;
    return static_cast<pid_t>(std::atoi(buffer));
}

}  // namespace

std::string SingleInstanceLock::DefaultPath() {
    if (const char* path = std::getenv("QUORVEX_INSTANCE_LOCK"); path && *path) return path;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime ? runtime : "/tmp";
    // One copy per game folder: what the rule protects is the folder's save files.
    std::error_code error;
    const std::string game =
        std::filesystem::canonical(std::filesystem::current_path(error), error).string();
    const size_t hash = std::hash<std::string>{}(game);
    char name[64];
    std::snprintf(name, sizeof name, "/quorvex-%u-%016zx.lock", static_cast<unsigned>(getuid()),
                  hash);
    return folder + name;
}

bool SingleInstanceLock::TryLock() {
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) return false;
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd_, pid.data(), pid.size(), 0);
    }
    return true;
}

SingleInstanceLock::Result SingleInstanceLock::Acquire() {
    Release();
    path_ = DefaultPath();
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return Result::Failed;
    if (TryLock()) return Result::Acquired;
    if (errno == EWOULDBLOCK) return Result::HeldByOther;
    close(fd_);
    fd_ = -1;
    return Result::Failed;
}

bool SingleInstanceLock::EndOtherAndAcquire(int gracefulWaitMs, bool (*givenUp)()) {
    if (fd_ < 0) return false;
    if (TryLock()) return true;  // it ended meanwhile
    const pid_t other = ReadOwner(fd_);
    // Only another copy of this very program is signalled.
    if (other <= 0 || other == getpid() || ExecutableOf(other) != ExecutableOf(getpid()))
        return false;
    if (kill(other, SIGTERM) != 0) return false;
    auto waitForLock = [&](int ms) {
        for (int waited = 0; waited < ms; waited += 20) {
            if (TryLock()) return true;
            if (givenUp && givenUp()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return TryLock();
    };
    if (waitForLock(gracefulWaitMs)) return true;
    if (givenUp && givenUp()) return false;
    // It did not close on request: only now is it forced.
    kill(other, SIGKILL);
    return waitForLock(2000);
}

void SingleInstanceLock::Release() {
    if (fd_ < 0) return;
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
}

}  // namespace platform
