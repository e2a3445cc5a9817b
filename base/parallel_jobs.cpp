#include "base/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "base/work_ahead.h"
#include "base/worker_thread.h"

void RunParallelJobs(size_t count, const std::function<void(size_t)>& job, const char* name,
                     size_t maxHelpers) {
    if (count == 0) return;
    const size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min({count - 1, hardware - 1, maxHelpers});
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++) job(i);
    };
    // Helpers of work done ahead of the frames give way to them too.
    const bool ahead = WorkingAhead();
    std::vector<std::unique_ptr<cThread>> threads;
    for (size_t i = 0; i < helpers; ++i) {
        auto thread = std::make_unique<cThread>(name);
        if (thread->Start([&work, ahead] {
                SetWorkingAhead(ahead);
                work();
            }))
            threads.push_back(std::move(thread));
    }
    work();
    for (auto& thread : threads) thread->Wait();
}
