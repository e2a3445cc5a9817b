#include "platform/thread_processors.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFrameThreadForgotten = std::chrono::seconds(1);

struct FrameThread {
    std::thread::id thread;
    int processor;
    Clock::time_point seen;
};

struct FrameThreads {
    std::mutex mutex;
    std::vector<FrameThread> threads;
    uint64_t changes = 1;  // counts the changes of their processors
};

FrameThreads& TheFrameThreads() {
    static FrameThreads* threads = new FrameThreads();
    return *threads;
}

// FrameThreads::changes when this thread last kept off their processors; 0 for never.
thread_local uint64_t t_keptOff = 0;
thread_local bool t_offThemAll = false;

// Drops the threads not seen for a second; the lock is held.
void ForgetOldThreads(FrameThreads& f, Clock::time_point now) {
    const size_t before = f.threads.size();
    std::erase_if(f.threads,
                  [&](const FrameThread& t) { return now - t.seen > kFrameThreadForgotten; });
    if (f.threads.size() != before) ++f.changes;
}

// Sets the calling thread on the process's processors but `off`, unless that leaves none.
// True when it is now off them all.
bool SetThreadProcessors(const std::vector<int>& off) {
    // The main thread's set: the process's as it was started (taskset), never narrowed here.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(::getpid(), sizeof(allowed), &allowed) != 0) return false;
    cpu_set_t wanted = allowed;
    for (int cpu : off)
        if (cpu >= 0 && cpu < CPU_SETSIZE) CPU_CLR(cpu, &wanted);
    const bool offThemAll = !off.empty() && CPU_COUNT(&wanted) > 0;
    if (!offThemAll) wanted = allowed;
    return ::sched_setaffinity(0, sizeof(wanted), &wanted) == 0 && offThemAll;
}

}  // namespace

int CurrentProcessor() {
    return ::sched_getcpu();
}

void NoteFrameThread() {
    const int processor = CurrentProcessor();
    const Clock::time_point now = Clock::now();
    const std::thread::id self = std::this_thread::get_id();
    FrameThreads& f = TheFrameThreads();
    std::lock_guard lock(f.mutex);
    ForgetOldThreads(f, now);
    if (processor < 0) return;
    auto it = std::find_if(f.threads.begin(), f.threads.end(),
                           [&](const FrameThread& t) { return t.thread == self; });
    if (it == f.threads.end()) {
        f.threads.push_back({self, processor, now});
        ++f.changes;
        return;
    }
    it->seen = now;
    if (it->processor == processor) return;
    it->processor = processor;
    ++f.changes;
}

std::vector<int> FrameThreadProcessors() {
    FrameThreads& f = TheFrameThreads();
    std::lock_guard lock(f.mutex);
    ForgetOldThreads(f, Clock::now());
    std::vector<int> processors;
    for (const FrameThread& t : f.threads) processors.push_back(t.processor);
    return processors;
}

bool KeepThreadOffFrameProcessors() {
    FrameThreads& f = TheFrameThreads();
    std::vector<int> off;
    {
        std::lock_guard lock(f.mutex);
        ForgetOldThreads(f, Clock::now());
        if (t_keptOff == f.changes) return t_offThemAll;
        // Nothing to keep off, and never kept off anything: the thread stays as it is.
        if (f.threads.empty() && t_keptOff == 0) return false;
        t_keptOff = f.changes;
        for (const FrameThread& t : f.threads) off.push_back(t.processor);
    }
    t_offThemAll = SetThreadProcessors(off);
    return t_offThemAll;
}

void LetThreadOnAllProcessors() {
    if (t_keptOff == 0) return;
    t_keptOff = 0;
    t_offThemAll = false;
    SetThreadProcessors({});
}

void ForgetFrameThreads() {
    FrameThreads& f = TheFrameThreads();
    std::lock_guard lock(f.mutex);
    f.threads.clear();
    ++f.changes;
}

}  // namespace platform
