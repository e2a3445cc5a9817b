#include "platform/thread.h"

#include <chrono>
#include <system_error>

namespace platform {
namespace {
thread_local std::shared_ptr<detail::ThreadState> t_currentState;
}  // namespace

bool StopToken::StopRequested() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->stopRequested;
}

bool StopToken::SleepFor(uint32_t ms) const {
    if (!state_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
    std::unique_lock lock(state_->mutex);
    return !state_->changed.wait_for(lock, std::chrono::milliseconds(ms),
                                     [&] { return state_->stopRequested; });
}

StopToken CurrentStopToken() {
    return StopToken(t_currentState);
}

Thread::~Thread() {
    if (!thread_.joinable()) return;
    RequestStop();
    if (!JoinFor(1000)) Detach();
}

bool Thread::Start(Body body) {
    if (thread_.joinable()) return false;
    auto state = std::make_shared<detail::ThreadState>();
    try {
        thread_ = std::thread([state, body = std::move(body)]() {
            t_currentState = state;
            body(StopToken(state));
            t_currentState.reset();
            std::lock_guard lock(state->mutex);
            state->finished = true;
            state->changed.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    state_ = std::move(state);
    return true;
}

bool Thread::Finished() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->finished;
}

bool Thread::IsCurrentThread() const {
    return thread_.joinable() && thread_.get_id() == std::this_thread::get_id();
}

void Thread::RequestStop() {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    state_->stopRequested = true;
    state_->changed.notify_all();
}

void Thread::Join() {
    if (thread_.joinable() && !IsCurrentThread()) thread_.join();
}

bool Thread::JoinFor(uint32_t ms) {
    if (!thread_.joinable()) return true;
    if (IsCurrentThread()) return false;
    {
        std::unique_lock lock(state_->mutex);
        if (!state_->changed.wait_for(lock, std::chrono::milliseconds(ms),
                                      [&] { return state_->finished; })) {
            return false;
        }
    }
    thread_.join();
    return true;
}

void Thread::Detach() {
    if (thread_.joinable()) thread_.detach();
}

}  // namespace platform
