#include "app/close_request.h"

#include <atomic>

#include "platform/events.h"

namespace {
std::atomic<bool> g_closeRequested{false};
std::atomic<int> g_closeReason{static_cast<int>(CloseReason::InternalError)};
}  // namespace

void RequestAppClose(CloseReason reason) {
    g_closeReason.store(static_cast<int>(reason));
    g_closeRequested.store(true);
    platform::WakeEventLoop();
}

bool IsAppCloseRequested() { return g_closeRequested.load(); }

CloseReason AppCloseReason() { return static_cast<CloseReason>(g_closeReason.load()); }

void ResetAppCloseRequest() {
    g_closeRequested.store(false);
    g_closeReason.store(static_cast<int>(CloseReason::InternalError));
}
