#pragma once
// Independent jobs spread over a few worker threads and the calling thread.
#include <cstddef>
#include <functional>

// Runs job(0) .. job(count - 1), each once, on the calling thread and up to `maxHelpers` worker
// threads named `name` (fewer on a machine with fewer processors); returns when all are done.
// The jobs must not depend on one another's order. Helpers of a thread working ahead of the
// frames (base/work_ahead.h) work ahead too.
void RunParallelJobs(size_t count, const std::function<void(size_t)>& job, const char* name,
                     size_t maxHelpers = 3);
