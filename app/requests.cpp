#include "app/requests.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include "app/frame_trace.h"
#include "base/worker_thread.h"
#include "platform/events.h"

namespace {

struct Pending {
    AppRequest request;
    std::promise<AppAnswer> answer;
};

std::mutex g_mutex;
std::deque<Pending> g_queue;
bool g_open = true;
AppRequestHandler g_handler;
std::atomic<std::thread::id> g_serverThread{};

AppAnswer RunHandler(const AppRequest& request) {
    AppRequestHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    if (!handler) return AppAnswer{true, 0, {}};
    AppAnswer answer = handler(request);
    answer.bServed = true;
    return answer;
}

}  // namespace

AppRequestHandler SetAppRequestHandler(AppRequestHandler handler) {
    std::lock_guard lock(g_mutex);
    std::swap(g_handler, handler);
    return handler;
}

void SetRequestServerThread() {
    g_serverThread.store(std::this_thread::get_id());
}

void ServeAppRequestsOnThisThread(AppRequestHandler handler) {
    SetRequestServerThread();
    SetAppRequestHandler(std::move(handler));
    OpenAppRequests();
}

AppAnswer SendAppRequest(int message, intptr_t wParam, intptr_t lParam) {
    const AppRequest request{message, wParam, lParam};
    if (message == WM_APP_PLAY_SOUND) TraceSound(static_cast<int>(wParam));
    if (message == WM_APP_BGM) TraceBgm(static_cast<int>(wParam), static_cast<int>(lParam));
    if (g_serverThread.load() == std::this_thread::get_id()) return RunHandler(request);
    std::future<AppAnswer> future;
    {
        std::lock_guard lock(g_mutex);
        if (!g_open) return AppAnswer{};
        g_queue.push_back(Pending{request, {}});
        future = g_queue.back().answer.get_future();
    }
    platform::WakeEventLoop();
    // The close path answers every queued request, so this wait always ends. Meanwhile the
    // sender counts as parked: a dialog of the window thread need not wait for its frame.
    cThread::BlockedScope blocked;
    return future.get();
}

int ServeAppRequests() {
    int served = 0;
    for (;;) {
        Pending pending;
        {
            std::lock_guard lock(g_mutex);
            if (g_queue.empty()) return served;
            pending = std::move(g_queue.front());
            g_queue.pop_front();
        }
        pending.answer.set_value(RunHandler(pending.request));
        ++served;
    }
}

void CloseAppRequests() {
    std::deque<Pending> cancelled;
    {
        std::lock_guard lock(g_mutex);
        g_open = false;
        cancelled.swap(g_queue);
    }
    for (Pending& pending : cancelled) pending.answer.set_value(AppAnswer{});
}

void OpenAppRequests() {
    std::lock_guard lock(g_mutex);
    g_open = true;
}
