#include "base/close_request.h"

#include <atomic>

#include "platform/events.h"

namespace {
// 0 none, else 1 + the strongest reason asked for: an internal error is never downgraded to a
// close the user could cancel.
std::atomic<int> g_pending{0};

int Code(CloseReason reason) {
    return 1 + static_cast<int>(reason);
}
}  // namespace

void RequestAppClose(CloseReason reason) {
    const int code = Code(reason);
    int current = g_pending.load();
    while (current < code && !g_pending.compare_exchange_weak(current, code)) {
    }
    platform::WakeEventLoop();
}

bool IsAppCloseRequested() {
    return g_pending.load() != 0;
}

CloseReason AppCloseReason() {
    const int code = g_pending.load();
    return code == 0 ? CloseReason::InternalError : static_cast<CloseReason>(code - 1);
}

bool TakeAppCloseRequest(CloseReason* reason) {
    const int code = g_pending.exchange(0);
    if (code == 0) return false;
    if (reason) *reason = static_cast<CloseReason>(code - 1);
    return true;
}

void ResetAppCloseRequest() {
    g_pending.store(0);
}
