#include "base/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "base/worker_thread.h"
#include "platform/thread.h"

void RunParallelJobs(size_t count, const std::function<void(size_t)>& job, const char* name,
                     size_t maxHelpers) {
    if (count == 0) return;
    const size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min({count - 1, hardware - 1, maxHelpers});
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::unique_ptr<cThread>> threads;
    for (size_t i = 0; i < helpers; ++i) {
        auto thread = std::make_unique<cThread>(name);
        // Helpers of work done in the background stay in the background.
        thread->SetBackground(platform::CurrentThreadLowered());
        if (thread->Start(work)) threads.push_back(std::move(thread));
    }
    work();
    for (auto& thread : threads) thread->Wait();
}
