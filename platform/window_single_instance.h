#pragma once
// One running copy per user and game folder: a lock file held while the program runs. A second copy
// can ask the running one to end (it closes as if the system asked it: no questions, placement
// saved).
#include <string>

namespace platform {

class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
    ~SingleInstanceLock() { Release(); }

    enum class Result { Acquired, HeldByOther, Failed };
    // The lock file is $QUORVEX_INSTANCE_LOCK, else one named for the user and the current
    // folder in $XDG_RUNTIME_DIR (or /tmp).
    Result Acquire();
    // Asks the running copy to end and takes the lock once it has; false when it cannot be
    // ended (not ours to signal, or it did not end even when forced), or when `givenUp` turns
    // true meanwhile (looked at every 20 ms: this program is asked to end itself).
    bool EndOtherAndAcquire(int gracefulWaitMs = 5000, bool (*givenUp)() = nullptr);
    void Release();
    bool Held() const { return fd_ >= 0; }

    static std::string DefaultPath();

private:
    bool TryLock();
    int fd_ = -1;
    std::string path_;
};

}  // namespace platform
