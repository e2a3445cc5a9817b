#include "data/behaviour/flow_bounds.h"

#include <algorithm>
#include <atomic>

#include "data/behaviour/flow_loops.h"
#include "data/behaviour/loop_count.h"

namespace {

std::atomic<int64_t> g_flowBytesHeld{0};

int64_t BoundNested(const std::vector<cEdCommand>& cmds, int64_t& steps);

// A list within kMaxLoopSteps counts as its making would: out of them, it is cut there too.
// With fewer left to the file, it is left to its making.
int64_t BoundOf(const LoopCount& count, bool allSteps) {
    return count.pastBound || (count.outOfSteps && allSteps) ? kMaxDefinitionCommands : 0;
}

int64_t BoundNestedFlows(const cFlowList& flows, int64_t& steps) {
    int64_t cut = 0;
    for (const cEdFlow& flow : flows.List()) {
        const int64_t nested = BoundNested(flow.commands, steps);
        if (cut == 0) cut = nested;
    }
    if (cut != 0 || !FlowsHaveLoops(flows.List())) return cut;
    int64_t own = std::min(steps, kMaxLoopSteps);
    const int64_t given = own;
    const LoopCount count = CountFlowLoops(flows.List(), kMaxDefinitionCommands, own);
    steps -= given - own;
    return BoundOf(count, given == kMaxLoopSteps);
}

int64_t BoundNested(const std::vector<cEdCommand>& cmds, int64_t& steps) {
    int64_t cut = 0;
    for (const cEdCommand& cmd : cmds) {
        if (cmd.flows.empty()) continue;
        const int64_t nested = BoundNestedFlows(cmd.flows, steps);
        if (cut == 0) cut = nested;
    }
    return cut;
}

}  // namespace

int64_t BoundFlowsAtRead(const cFlowList& flows, int64_t& steps) {
    return BoundNestedFlows(flows, steps);
}

int64_t BoundCommandsAtRead(const cCommandList& cmds, int64_t& steps) {
    const int64_t nested = BoundNested(cmds.List(), steps);
    if (nested != 0 || !HasLoop(cmds.List())) return nested;
    int64_t own = std::min(steps, kMaxLoopSteps);
    const int64_t given = own;
    const LoopCount count = CountLoopCmds(cmds.List(), kMaxDefinitionCommands, own);
    steps -= given - own;
    return BoundOf(count, given == kMaxLoopSteps);
}

int64_t StageFlowRoom() {
    return kMaxStageFlowBytes - cFlowBytesHeld::Total();
}

cFlowBytesHeld::cFlowBytesHeld(const cFlowBytesHeld& other) : m_held(0) {
    Hold(other.m_held);
}

cFlowBytesHeld& cFlowBytesHeld::operator=(const cFlowBytesHeld& other) {
    Hold(other.m_held);
    return *this;
}

cFlowBytesHeld::~cFlowBytesHeld() {
    Hold(0);
}

void cFlowBytesHeld::Hold(int64_t bytes) {
    if (bytes == m_held) return;  // the count of every pass mostly finds nothing new
    g_flowBytesHeld.fetch_add(bytes - m_held, std::memory_order_relaxed);
    m_held = bytes;
}

int64_t cFlowBytesHeld::Total() {
    return g_flowBytesHeld.load(std::memory_order_relaxed);
}
