#pragma once
// Two ways for a test to make writes fail as on a full disk, neither touching the machine's
// own devices (a fault under test that replaced one would break every later run here).
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "support/temp_dir.h"

namespace quorvex::test {

// A device that takes no byte ("No space left on device"), made inside the test's folder as
// the system's full device is made. Its path, or empty when this machine does not allow it
// (no right to make devices, a folder mounted without them): the caller skips.
std::string MakeFullDevice(const TempDir& dir, const std::string& name = "full");

// While it lives, no file of this process may grow past `bytes` (root included): a write past
// it fails with "File too large" rather than ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Set() const { return set_; }

private:
    struct rlimit previous_ {};
    void (*previousHandler_)(int) = SIG_DFL;
    bool set_ = false;
};

}  // namespace quorvex::test
