#include "data/behaviour/flow_bounds.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "base/report_log.h"
#include "data/behaviour/flow_loops.h"
#include "data/behaviour/loop_count.h"

namespace {

std::atomic<int64_t> g_flowBytesHeld{0};

// Game thread.
std::array<bool, static_cast<size_t>(PastStageBound::kCount)> g_told{};

int64_t LimitFor(FlowGrower grower) {
    return grower == FlowGrower::kHero ? kMaxStageFlowBytes : kMaxStageFlowBytes - kHeroFlowReserve;
}

}  // namespace

bool StageFlowRoomFor(int64_t bytes, FlowGrower grower) {
    return bytes <= LimitFor(grower) - cFlowBytesHeld::Total();
}

void TellPastStageBound(PastStageBound way, const std::string& what) {
    bool& told = g_told[static_cast<size_t>(way)];
    if (told) return;
    told = true;
    WriteReport("The characters on the stage hold %lld bytes of flow state (bound %lld): %s",
                static_cast<long long>(cFlowBytesHeld::Total()),
                static_cast<long long>(kMaxStageFlowBytes), what.c_str());
}

void ResetStageFlowBound() {
    g_told = {};
}

cFlowBytesHeld::cFlowBytesHeld(const cFlowBytesHeld& other) : m_grower(other.m_grower) {
    Hold(other.m_held);
}

cFlowBytesHeld& cFlowBytesHeld::operator=(const cFlowBytesHeld& other) {
    m_grower = other.m_grower;
    Hold(other.m_held);
    return *this;
}

cFlowBytesHeld::cFlowBytesHeld(cFlowBytesHeld&& other) noexcept
    : m_held(other.m_held), m_grower(other.m_grower) {
    other.m_held = 0;
}

cFlowBytesHeld& cFlowBytesHeld::operator=(cFlowBytesHeld&& other) noexcept {
    if (this == &other) return *this;
    Hold(0);
    m_held = other.m_held;
    m_grower = other.m_grower;
    other.m_held = 0;
    return *this;
}

cFlowBytesHeld::~cFlowBytesHeld() {
    Hold(0);
}

bool cFlowBytesHeld::Ask(int64_t bytes) {
    if (bytes > m_held && !StageFlowRoomFor(bytes - m_held, m_grower)) return false;
    Hold(bytes);
    return true;
}

void cFlowBytesHeld::Hold(int64_t bytes) {
    if (bytes == m_held) return;
    g_flowBytesHeld.fetch_add(bytes - m_held, std::memory_order_relaxed);
    m_held = bytes;
}

int64_t cFlowBytesHeld::Total() {
    return g_flowBytesHeld.load(std::memory_order_relaxed);
}

// ---- The loops of a file's definitions, bounded as the file is read ----

namespace {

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
