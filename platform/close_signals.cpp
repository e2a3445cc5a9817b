#include "platform/close_signals.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace platform {
namespace {

constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<CloseSignalHandler> g_onSignal{nullptr};
static_assert(std::atomic<CloseSignalHandler>::is_always_lock_free);

struct Previous {
    struct sigaction action {};
    bool taken = false;
};
Previous g_previous[std::size(kCloseSignals)];  // main thread only

void OnCloseSignal(int) {
    const int savedErrno = errno;
    if (const CloseSignalHandler handler = g_onSignal.load()) handler();
    errno = savedErrno;
}

bool IgnoredAtStart(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

}  // namespace

void InstallCloseSignals(CloseSignalHandler onSignal) {
    g_onSignal.store(onSignal);
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    // Slow calls of other threads go on after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) {
        Previous& previous = g_previous[i];
        if (previous.taken) continue;
        if (sigaction(kCloseSignals[i], nullptr, &previous.action) != 0) continue;
        if (IgnoredAtStart(previous.action)) continue;
        previous.taken = sigaction(kCloseSignals[i], &action, nullptr) == 0;
    }
}

void RestoreCloseSignals() {
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) {
        Previous& previous = g_previous[i];
        if (!previous.taken) continue;
        sigaction(kCloseSignals[i], &previous.action, nullptr);
        previous.taken = false;
    }
    g_onSignal.store(nullptr);
}

void FailWritesPastTheSizeLimit() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace platform
