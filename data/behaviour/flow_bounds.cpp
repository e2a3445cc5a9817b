#include "data/behaviour/flow_bounds.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "base/report_log.h"
#include "data/behaviour/flow_loops.h"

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

int64_t BoundNested(const std::vector<cEdCommand>& cmds, int64_t& room);

// One list's expansion within the bound of a definition and the room left; the positions it
// holds are taken from the room.
template <class List>
int64_t BoundList(const List& list, int64_t& room) {
    const int64_t budget = std::min(kMaxDefinitionCommands, std::max<int64_t>(room, 0));
    const auto expansion = ExpansionOf(list, budget);
    int64_t held = 0;
    for (const cCommandOrder& order : expansion->orders)
        if (!order.AsWritten()) held += order.size();
    room -= held;
    if (!expansion->bCut) return 0;
    return budget < kMaxDefinitionCommands ? kMaxFileCommands : kMaxDefinitionCommands;
}

int64_t BoundNestedFlows(const cFlowList& flows, int64_t& room) {
    int64_t cut = 0;
    for (const cEdFlow& flow : flows.List()) {
        const int64_t nested = BoundNested(flow.commands, room);
        if (cut == 0) cut = nested;
    }
    if (!FlowsHaveLoops(flows.List())) return cut;
    const int64_t own = BoundList(flows, room);
    return cut != 0 ? cut : own;
}

int64_t BoundNested(const std::vector<cEdCommand>& cmds, int64_t& room) {
    int64_t cut = 0;
    for (const cEdCommand& cmd : cmds) {
        if (cmd.flows.empty()) continue;
        const int64_t nested = BoundNestedFlows(cmd.flows, room);
        if (cut == 0) cut = nested;
    }
    return cut;
}

}  // namespace

int64_t BoundFlowsAtRead(const cFlowList& flows, int64_t& room) {
    return BoundNestedFlows(flows, room);
}

int64_t BoundCommandsAtRead(const cCommandList& cmds, int64_t& room) {
    const int64_t nested = BoundNested(cmds.List(), room);
    if (!HasLoop(cmds.List())) return nested;
    const int64_t own = BoundList(cmds, room);
    return nested != 0 ? nested : own;
}
