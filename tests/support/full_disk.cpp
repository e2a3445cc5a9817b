#include "support/full_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

namespace quorvex::test {

std::string MakeFullDevice(const TempDir& dir, const std::string& name) {
    const std::string path = dir / name;
    if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) return {};
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return {};
    const bool full = ::write(fd, "x", 1) < 0 && errno == ENOSPC;
    ::close(fd);
    return full ? path : std::string();
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0) return;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous_;
    small.rlim_cur = bytes;
    set_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (set_) ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace quorvex::test
