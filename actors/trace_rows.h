#pragma once
// The kinds of object a per-frame trace line shows, each with its own short summary: a field
// marked for the trace names the kinds that show it (state_fields.h, TraceMark::rows).
#include <cstdint>

enum TraceRow : uint32_t {
    kTraceHero = 1,
    kTraceChara = 2,
    kTraceItem = 4,
    kTraceAttack = 8,
};
// The hero and the placed characters share most of their summary.
inline constexpr uint32_t kTraceCharacters = kTraceHero | kTraceChara;
