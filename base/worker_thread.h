#pragma once
// cThread: the wrapper every worker thread of the program runs in. A worker is never killed
// nor frozen at an arbitrary instruction:
// - stopping asks the worker to leave (it checks cThread::QuitRequested where it used to look
//   for WM_QUIT) and waits with a deadline; a worker that misses it is logged and the process
//   ends without touching what that worker may still use;
// - suspending closes the thread's frame gate: the worker parks at its next frame boundary
//   (cThread::FrameScope) and the caller returns once it is parked or between frames.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/thread.h"

class cThread {
public:
    using Procedure = unsigned (*)(void* argument);

    explicit cThread(const char* name = "worker", uint32_t stopDeadlineMs = 2000);
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;
    ~cThread();

    // Starts a thread on the procedure; false (and no thread) when it cannot be created or a
    // thread of this object has not been waited for or stopped yet.
    bool Start(Procedure procedure, void* argument);
    bool Start(std::function<void()> procedure);

    // Waits for the thread to end on its own, then forgets it. Returns at once without thread.
    void Wait();
    // Parks the worker at its next frame boundary; true when there is no thread or it is
    // parked (or outside frame work). False when it did not park within the deadline.
    bool Suspend();
    // Lets a parked worker go on; true.
    bool Resume();
    // Stops the thread: ask it to quit, let it go if held, wait up to the stop deadline.
    // Nothing happens without a thread.
    void Exit();

    bool IsRunning() const { return m_hThread != nullptr; }
    const char* Name() const { return m_szName; }

    // Worker side. True once the current worker is asked to stop (its WM_QUIT).
    static bool QuitRequested();
    // Sleeps on the current worker, waking early when it is asked to stop; false then.
    static bool SleepOrQuit(uint32_t ms);

    // Brackets one frame of work on the current thread: entering parks while the thread is
    // suspended. Nested scopes park too (the outer frame counts as parked meanwhile). Does
    // nothing on a thread not started by cThread.
    class FrameScope {
    public:
        FrameScope();
        ~FrameScope();
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;
    };
    // Marks a wait on another thread (a request to the main thread) inside frame work: the
    // worker counts as parked meanwhile, and parks on leaving while it is suspended.
    class BlockedScope {
    public:
        BlockedScope();
        ~BlockedScope();
        BlockedScope(const BlockedScope&) = delete;
        BlockedScope& operator=(const BlockedScope&) = delete;
    };

    struct Gate;

private:
    const char* m_szName;
    uint32_t m_nStopDeadlineMs;
    std::shared_ptr<Gate> m_gate;
    std::unique_ptr<platform::Thread> m_hThread;  // null while no thread runs
};

// Called when a thread misses its stop deadline, after the report line. The default ends the
// process at once (exit code 0, as the close it was part of); tests install their own.
using StuckThreadHandler = void (*)(const cThread& thread);
StuckThreadHandler SetStuckThreadHandler(StuckThreadHandler handler);

// The four worker threads of the program.
extern cThread thGame;
extern cThread thPause;
extern cThread thRanking;
extern cThread thLoadStage;

// Around a modal dialog of the window thread: no worker runs frame work while it is up.
void SuspendWorkerThreads();
void ResumeWorkerThreads();
