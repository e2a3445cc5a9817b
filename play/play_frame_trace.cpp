#include "play/play_frame_trace.h"

#include <atomic>
#include <utility>

#include "app/frame_trace.h"

namespace {
std::atomic<bool> g_subSteps{false};
// Game thread only, like the frame that calls it.
SubStepObserver g_observer;
}  // namespace

SubStepObserver SetSubStepObserver(SubStepObserver observer) {
    std::swap(observer, g_observer);
    return observer;
}

bool SetSubStepTrace(bool on) {
    return g_subSteps.exchange(on);
}

bool SubStepTraceOn() {
    return g_subSteps.load(std::memory_order_relaxed) && TraceOn();
}

void TraceSubStep(int index) {
    if (g_observer) g_observer("subStep", index, "");
    if (SubStepTraceOn()) TraceEvent("subStep", {{"i", index}});
}

void TraceObjectStep(const char* kind, int32_t objId) {
    if (g_observer) g_observer(kind, objId, "");
    if (SubStepTraceOn()) TraceEvent(kind, {{"id", objId}});
}

void TraceMiss(const char* tag) {
    if (g_observer) g_observer("miss", 0, tag);
    if (SubStepTraceOn()) TraceEvent("miss", {}, tag);
}
