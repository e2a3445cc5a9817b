#include "data/behaviour/flow_loops.h"

#include <algorithm>
#include <atomic>

#include "base/guarded_access.h"
#include "base/report_log.h"
#include "data/behaviour/flow_bounds.h"

namespace {

std::atomic<int64_t> g_loopCommandsHeld{0};

bool HasLoop(const std::vector<cEdCommand>& cmds) {
    return std::any_of(cmds.begin(), cmds.end(), IsLoopCmd);
}

// Expands the first loop; `weight` is the list's weight, kept up to date, and `capped` is set
// when the copies were cut at `budget`.
bool ExpandFirstLoop(std::vector<cEdCommand>& cmds, int64_t& weight, int64_t budget, bool& capped) {
    const auto loop = std::find_if(cmds.begin(), cmds.end(), IsLoopCmd);
    if (loop == cmds.end()) return false;
    const int64_t j = loop - cmds.begin();
    const int64_t count = static_cast<int64_t>(cmds.size());
    // Read guarded: a loop stored with fewer than two parameters is reported.
    const int64_t repeat = cVector::At(loop->params, 0);
    int64_t covered = cVector::At(loop->params, 1);
    if (j + covered >= count) covered = count - j - 1;

    const auto body = loop + 1;
    int64_t bodyWeight = 0;
    for (auto c = body; c < body + std::max<int64_t>(covered, 0); ++c)
        bodyWeight += CommandWeight(*c);
    int64_t copies = (repeat > 1 && covered > 0) ? repeat - 1 : 0;
    // Every command weighs at least 1, so a body that is there has a weight.
    if (copies > 0 && copies > (budget - weight) / bodyWeight) {
        copies = std::max<int64_t>(budget - weight, 0) / bodyWeight;
        if (!capped)
            WriteReport(
                "Loop expansion stopped at %lld commands (nested flows counted) in one flow",
                static_cast<long long>(budget));
        capped = true;
    }
    weight += copies * bodyWeight - CommandWeight(*loop);
    if (copies == 0) {
        cmds.erase(loop);
        return true;
    }
    // The covered commands appear repeat times in a row where the loop stood.
    std::vector<cEdCommand> out;
    out.reserve(static_cast<size_t>(count - 1 + copies * covered));
    std::move(cmds.begin(), loop, std::back_inserter(out));
    for (int64_t c = 0; c < copies; ++c) out.insert(out.end(), body, body + covered);
    std::move(body, cmds.end(), std::back_inserter(out));
    cmds = std::move(out);
    return true;
}

bool BoundNestedLoops(std::vector<cEdCommand>& cmds);

// The commands of one flow nested in a command, and the flows nested in them, replaced by
// their expansion when that was cut at the bound of one flow.
bool BoundNestedFlowLoops(std::vector<cEdCommand>& cmds) {
    bool cut = BoundNestedLoops(cmds);
    if (!HasLoop(cmds)) return cut;
    std::vector<cEdCommand> expanded = cmds;
    if (!ExpandAllLoopCmds(expanded)) return cut;
    cmds = std::move(expanded);
    return true;
}

// Every flow nested in the commands (innermost first) replaced by its expansion when that was
// cut at the bound of one flow.
bool BoundNestedLoops(std::vector<cEdCommand>& cmds) {
    bool cut = false;
    for (cEdCommand& cmd : cmds) {
        for (cEdFlow& nested : cmd.flows) cut |= BoundNestedFlowLoops(nested.commands);
    }
    return cut;
}

}  // namespace

bool IsLoopCmd(const cEdCommand& cmd) {
    const int kind = static_cast<int8_t>(cmd.nKind);
    return (cmd.nCmdSet == CMDSET_CHARA && kind == CCMD_LOOP) ||
           (cmd.nCmdSet == CMDSET_ITEM && kind == ICMD_LOOP);
}

bool FlowsHaveLoops(const std::vector<cEdFlow>& flows) {
    for (const cEdFlow& flow : flows) {
        for (const cEdCommand& cmd : flow.commands)
            if (IsLoopCmd(cmd) || FlowsHaveLoops(cmd.flows)) return true;
    }
    return false;
}

bool HasLoopToExpand(const std::vector<cEdFlow>& flows) {
    return std::any_of(flows.begin(), flows.end(),
                       [](const cEdFlow& f) { return HasLoop(f.commands); });
}

int64_t CommandWeight(const cEdCommand& cmd) {
    return 1 + FlowsWeight(cmd.flows);
}

int64_t CommandsWeight(const std::vector<cEdCommand>& cmds) {
    int64_t weight = 0;
    for (const cEdCommand& cmd : cmds) weight += CommandWeight(cmd);
    return weight;
}

int64_t FlowsWeight(const std::vector<cEdFlow>& flows) {
    int64_t weight = 0;
    for (const cEdFlow& flow : flows) weight += CommandsWeight(flow.commands);
    return weight;
}

bool ExpandLoopCmd(std::vector<cEdCommand>& cmds) {
    bool capped = false;
    int64_t weight = CommandsWeight(cmds);
    return ExpandFirstLoop(cmds, weight, kMaxFlowCommands, capped);
}

bool ExpandAllLoopCmds(std::vector<cEdCommand>& cmds, int64_t budget) {
    if (!HasLoop(cmds)) return false;
    bool capped = false;
    int64_t weight = CommandsWeight(cmds);
    while (ExpandFirstLoop(cmds, weight, budget, capped)) {
        if (capped) {
            // Past the bound every loop left only disappears; removing them in one pass keeps
            // thousands of copied loops from taking quadratic time.
            std::erase_if(cmds, IsLoopCmd);
            return true;
        }
    }
    return false;
}

bool ExpandFlowLoops(std::vector<cEdFlow>& flows, int64_t others, int64_t bound) {
    bool capped = false;
    int64_t total = others + FlowsWeight(flows);
    for (cEdFlow& flow : flows) {
        if (!HasLoop(flow.commands)) continue;
        const int64_t own = CommandsWeight(flow.commands);
        const int64_t room = own + std::max<int64_t>(bound - total, 0);
        capped |= ExpandAllLoopCmds(flow.commands, std::min<int64_t>(kMaxFlowCommands, room));
        total += CommandsWeight(flow.commands) - own;
    }
    return capped;
}

bool ExpandItemLoops(std::vector<cEdCommand>& cmds) {
    return ExpandAllLoopCmds(cmds, kMaxItemCommands);
}

cFlowList ExpandedFlows(const cFlowList& flows) {
    if (!HasLoopToExpand(flows)) return flows;
    return flows.Expanded([](std::vector<cEdFlow>& list) { ExpandFlowLoops(list, 0); });
}

cCommandList ExpandedCommands(const cCommandList& cmds) {
    if (!HasLoop(cmds)) return cmds;
    return cmds.Expanded([](std::vector<cEdCommand>& list) { ExpandItemLoops(list); });
}

namespace {

// The bound a cut of a definition's own commands met: the file's, when its room was what was
// short, else the definition's.
int64_t DefinitionBound(int64_t room, int64_t own) {
    return room < own ? kMaxFileLoopCommands : own;
}

}  // namespace

int64_t BoundCharaFlowsAtRead(std::vector<cEdFlow>& flows, int64_t room,
                              std::vector<cEdFlow>& expanded) {
    bool nestedCut = false;
    for (cEdFlow& flow : flows) nestedCut |= BoundNestedLoops(flow.commands);
    const int64_t nested = nestedCut ? kMaxFlowCommands : 0;
    expanded.clear();
    if (!HasLoopToExpand(flows)) return nested;
    // Expanded as a character would expand them, cut or whole: the definition keeps its loops
    // (a character the stage has no room for takes the flows without them) and this expansion
    // beside them, so the cut is made and told once.
    expanded = flows;
    const int64_t bound = std::min<int64_t>(kMaxCharaFlowCommands, room);
    if (!ExpandFlowLoops(expanded, 0, bound)) return nested;
    return DefinitionBound(room, kMaxCharaFlowCommands);
}

int64_t BoundCommandsAtRead(std::vector<cEdCommand>& cmds, int64_t room,
                            std::vector<cEdCommand>& expanded) {
    const int64_t nested = BoundNestedLoops(cmds) ? kMaxFlowCommands : 0;
    expanded.clear();
    if (!HasLoop(cmds)) return nested;
    expanded = cmds;
    if (!ExpandAllLoopCmds(expanded, std::min<int64_t>(kMaxItemCommands, room))) return nested;
    cmds = std::move(expanded);
    expanded.clear();
    return DefinitionBound(room, kMaxItemCommands);
}

void RemoveLoops(std::vector<cEdFlow>& flows) {
    for (cEdFlow& flow : flows) std::erase_if(flow.commands, IsLoopCmd);
}

int64_t StageCommandsRoom() {
    return kMaxStageLoopCommands - cLoopCommandsHeld::Total();
}

cLoopCommandsHeld::cLoopCommandsHeld(const cLoopCommandsHeld& other) : m_held(0) {
    Hold(other.m_held);
}

cLoopCommandsHeld& cLoopCommandsHeld::operator=(const cLoopCommandsHeld& other) {
    Hold(other.m_held);
    return *this;
}

cLoopCommandsHeld::~cLoopCommandsHeld() {
    Hold(0);
}

void cLoopCommandsHeld::Hold(int64_t commands) {
    g_loopCommandsHeld.fetch_add(commands - m_held, std::memory_order_relaxed);
    m_held = commands;
}

int64_t cLoopCommandsHeld::Total() {
    return g_loopCommandsHeld.load(std::memory_order_relaxed);
}
