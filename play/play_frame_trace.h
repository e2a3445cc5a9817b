#pragma once
// What the play frame tells the frame trace when asked for sub-steps (qvplay --substeps): the
// start of each logic step, the order in which objects step, and the hero's miss tags.
#include <cstdint>
#include <functional>

// Off unless a tool or a test turns it on; the previous setting is returned.
bool SetSubStepTrace(bool on);
bool SubStepTraceOn();

void TraceSubStep(int index);
// `kind`: "solid", "hero" or "chara".
void TraceObjectStep(const char* kind, int32_t objId);
void TraceMiss(const char* tag);

// Tests watch the same events without a trace file: (kind, object id or sub-step, miss tag).
using SubStepObserver = std::function<void(const char* kind, int32_t value, const char* tag)>;
SubStepObserver SetSubStepObserver(SubStepObserver observer);
