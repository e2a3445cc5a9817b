#pragma once
// Worker threads that are never killed: a thread is asked to stop through its stop token and
// leaves on its own; whoever stops it waits with a deadline. Every wait of a worker should be
// one of the token's waits so that a stop request ends it at once.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace detail {
struct ThreadState;
}

class StopToken {
public:
    StopToken() = default;  // a token that is never stopped
    bool StopRequested() const;
    // Sleeps `ms` milliseconds or until a stop is requested; false when it was woken by a stop
    // (or the stop was already requested).
    bool SleepFor(uint32_t ms) const;

private:
    friend class Thread;
    friend StopToken CurrentStopToken();
    explicit StopToken(std::shared_ptr<detail::ThreadState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::ThreadState> state_;
};

// The stop token of the platform::Thread the caller runs on; a never-stopped token on any
// other thread (the main thread).
StopToken CurrentStopToken();

class Thread {
public:
    using Body = std::function<void(StopToken)>;

    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // A thread still running is asked to stop and waited for; one that does not end within a
    // second is left detached (its state stays alive) rather than killed.
    ~Thread();

    // Starts the body on a new thread. False when the thread cannot be created or this object
    // still holds a thread that has not been joined.
    bool Start(Body body);

    // True between a successful Start and the join.
    bool Joinable() const { return thread_.joinable(); }
    // True once the body has returned (the thread may still need joining).
    bool Finished() const;
    bool IsCurrentThread() const;

    void RequestStop();

    // Waits until the body returns, then joins. With a deadline: false when the body is still
    // running after `ms` milliseconds (the thread is left running and joinable).
    void Join();
    bool JoinFor(uint32_t ms);

    // Gives up on a thread that missed its deadline: it keeps running on its own.
    void Detach();

private:
    std::shared_ptr<detail::ThreadState> state_;
    std::thread thread_;
};

namespace detail {
struct ThreadState {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopRequested = false;
    bool finished = false;
};
}  // namespace detail

}  // namespace platform
