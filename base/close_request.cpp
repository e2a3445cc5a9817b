#include "base/close_request.h"

#include <atomic>
#include <mutex>

#include "base/signal_close.h"
#include "platform/events.h"

namespace {
// 0 none, else 1 + the strongest reason asked for: an internal error is never downgraded to a
// close the user could cancel.
std::atomic<int> g_pending{0};
static_assert(std::atomic<int>::is_always_lock_free, "raised from a signal handler");
// 1 once a signal asked for the close in this run.
std::atomic<int> g_signalled{0};

std::mutex g_errorMutex;
std::string g_errorText;                               // guarded by g_errorMutex
bool g_errorClose = false;                             // guarded by g_errorMutex
CloseErrorVoice g_errorVoice = CloseErrorVoice::Game;  // guarded by g_errorMutex

int Code(CloseReason reason) {
    return 1 + static_cast<int>(reason);
}

void RaisePending(CloseReason reason) {
    const int code = Code(reason);
    int current = g_pending.load();
    while (current < code && !g_pending.compare_exchange_weak(current, code)) {
    }
}
}  // namespace

void RequestAppClose(CloseReason reason) {
    RaisePending(reason);
    platform::WakeEventLoop();
}

void RequestAppCloseOnSignal() {
    g_signalled.store(1);
    // As the window system's quit: the program goes without a question.
    RaisePending(CloseReason::InternalError);
}

bool AppClosedBySignal() {
    return g_signalled.load() != 0;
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
    g_signalled.store(0);
    std::lock_guard lock(g_errorMutex);
    g_errorText.clear();
    g_errorClose = false;
}

void RequestAppCloseForError(const std::string& why, CloseErrorVoice voice) {
    {
        std::lock_guard lock(g_errorMutex);
        if (!g_errorClose) {
            g_errorText = why;
            g_errorVoice = voice;
        }
        g_errorClose = true;
    }
    RequestAppClose(CloseReason::InternalError);
}

void RequestAppCloseForFailure() {
    // A failure told after a close signal (a box the signal ended) is part of that close: the
    // program ends as the signal asked, as a quit.
    if (!AppClosedBySignal()) {
        std::lock_guard lock(g_errorMutex);
        g_errorClose = true;
    }
    RequestAppClose(CloseReason::InternalError);
}

std::string TakeCloseErrorText(CloseErrorVoice* voice) {
    std::lock_guard lock(g_errorMutex);
    std::string text;
    text.swap(g_errorText);
    if (voice) *voice = g_errorVoice;
    return text;
}

bool AppClosedForError() {
    std::lock_guard lock(g_errorMutex);
    return g_errorClose;
}
