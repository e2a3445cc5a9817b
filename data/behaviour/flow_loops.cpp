#include "data/behaviour/flow_loops.h"

#include <algorithm>

#include "base/guarded_access.h"
#include "base/report_log.h"

namespace {

struct LoopParams {
    int64_t repeat = 0;
    int64_t covered = 0;
};

// Read guarded: a loop stored with fewer than two parameters is reported.
LoopParams ParamsOf(const cEdCommand& loop) {
    return {cVector::At(loop.params, 0), cVector::At(loop.params, 1)};
}

// The commands still to expand, front first: runs over position lists, each gone through
// `passes` times, the top of the stack first. The lists are the list as written (null: the
// positions 0..size-1) and the bodies of the loops expanded so far.
class PendingCommands {
public:
    explicit PendingCommands(uint32_t count) {
        if (count > 0) m_runs.push_back({nullptr, count, 0, 1});
        m_left = count;
    }
    int64_t Left() const { return m_left; }

    uint32_t Take() {
        Run& run = m_runs.back();
        const uint32_t position = run.body ? (*run.body)[run.next] : run.next;
        if (++run.next == run.size) {
            run.next = 0;
            if (--run.passes == 0) m_runs.pop_back();
        }
        --m_left;
        return position;
    }

    // The next `count` commands (positions into `cmds`) come `passes` times in a row.
    void Repeat(int64_t count, int64_t passes, const std::vector<cEdCommand>& cmds) {
        auto body = std::make_shared<std::vector<uint32_t>>();
        body->reserve(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) body->push_back(Take());
        m_left += count * passes;
        const uint32_t size = static_cast<uint32_t>(body->size());
        const bool loopFree = std::none_of(body->begin(), body->end(),
                                           [&](uint32_t at) { return IsLoopCmd(cmds[at]); });
        m_runs.push_back({std::move(body), size, 0, passes, loopFree});
    }

    // Appends the rest of the top run with all its passes when it holds no loop, as Take one
    // by one would: a loop of 65,535 copies costs a few block copies, not a call a command.
    bool TakeLoopFreeRun(std::vector<uint32_t>& order) {
        const Run& run = m_runs.back();
        if (!run.loopFree) return false;
        const std::vector<uint32_t>& body = *run.body;
        const size_t rest = run.size - run.next;
        const size_t whole = static_cast<size_t>(run.passes - 1) * run.size;
        // Made to measure when the run is most of the order (a big loop), else doubling.
        const size_t needed = order.size() + rest + whole;
        if (needed > order.capacity()) order.reserve(std::max(needed, 2 * order.capacity()));
        order.insert(order.end(), body.begin() + run.next, body.end());
        // The whole passes: each doubling copies what the ones before made.
        const size_t start = order.size();
        if (whole > 0) {
            order.insert(order.end(), body.begin(), body.end());
            while (order.size() - start < whole) {
                const size_t made = order.size() - start;
                const size_t more = std::min(made, whole - made);
                order.resize(order.size() + more);
                std::copy_n(order.begin() + static_cast<std::ptrdiff_t>(start), more,
                            order.end() - static_cast<std::ptrdiff_t>(more));
            }
        }
        m_left -= static_cast<int64_t>(rest + whole);
        m_runs.pop_back();
        return true;
    }

private:
    struct Run {
        std::shared_ptr<const std::vector<uint32_t>> body;
        uint32_t size = 0;
        uint32_t next = 0;
        int64_t passes = 0;
        // None of the body's commands is a loop (the list as written holds one).
        bool loopFree = false;
    };
    std::vector<Run> m_runs;
    int64_t m_left = 0;
};

int64_t ListBudget(const std::vector<cEdFlow>& flows) {
    int64_t total = 0;
    for (const cEdFlow& flow : flows) total += static_cast<int64_t>(flow.commands.size());
    return total;
}

}  // namespace

bool IsLoopCmd(const cEdCommand& cmd) {
    const int kind = static_cast<int8_t>(cmd.nKind);
    return (cmd.nCmdSet == CMDSET_CHARA && kind == CCMD_LOOP) ||
           (cmd.nCmdSet == CMDSET_ITEM && kind == ICMD_LOOP);
}

bool HasLoop(const std::vector<cEdCommand>& cmds) {
    return std::any_of(cmds.begin(), cmds.end(), IsLoopCmd);
}

bool FlowsHaveLoops(const std::vector<cEdFlow>& flows) {
    return std::any_of(flows.begin(), flows.end(),
                       [](const cEdFlow& flow) { return CommandsHaveLoops(flow.commands); });
}

bool CommandsHaveLoops(const std::vector<cEdCommand>& cmds) {
    return std::any_of(cmds.begin(), cmds.end(), [](const cEdCommand& cmd) {
        return IsLoopCmd(cmd) || FlowsHaveLoops(cmd.flows);
    });
}

bool ExpandLoopCmd(const std::vector<cEdCommand>& cmds, std::vector<uint32_t>& order) {
    const auto loop =
        std::find_if(order.begin(), order.end(), [&](uint32_t at) { return IsLoopCmd(cmds[at]); });
    if (loop == order.end()) return false;
    const int64_t j = loop - order.begin();
    const int64_t count = static_cast<int64_t>(order.size());
    const LoopParams p = ParamsOf(cmds[*loop]);
    const int64_t covered = j + p.covered >= count ? count - j - 1 : p.covered;
    if (p.repeat > 1 && covered > 0) {
        const std::vector<uint32_t> body(loop + 1, loop + 1 + covered);
        std::vector<uint32_t> out(order.begin(), loop + 1 + covered);
        for (int64_t c = 1; c < p.repeat; ++c) out.insert(out.end(), body.begin(), body.end());
        out.insert(out.end(), loop + 1 + covered, order.end());
        order = std::move(out);
    }
    order.erase(order.begin() + j);
    return true;
}

bool ExpandAllLoopCmds(const std::vector<cEdCommand>& cmds, std::vector<uint32_t>& order,
                       int64_t budget) {
    // The loop first in the list is always the first not yet expanded: everything before it is
    // final. So the list is made front to back, each loop expanded where the making meets it,
    // its covered commands taken from what follows it and put back as many times.
    order.clear();
    PendingCommands pending(static_cast<uint32_t>(cmds.size()));
    int64_t total = pending.Left();  // the length of the list as it stands
    bool cut = false;
    while (pending.Left() > 0) {
        if (pending.TakeLoopFreeRun(order)) continue;
        const uint32_t at = pending.Take();
        const cEdCommand& cmd = cmds[at];
        if (!IsLoopCmd(cmd)) {
            order.push_back(at);
            continue;
        }
        --total;  // the loop goes
        if (cut) continue;
        const LoopParams p = ParamsOf(cmd);
        const int64_t covered = std::min(p.covered, pending.Left());
        if (p.repeat <= 1 || covered <= 0) continue;
        int64_t copies = p.repeat - 1;
        if (copies > (budget - total) / covered) {
            copies = std::max<int64_t>(budget - total, 0) / covered;
            WriteReport("Loop expansion stopped at %lld commands in one definition",
                        static_cast<long long>(budget));
            cut = true;
        }
        if (copies == 0) continue;
        pending.Repeat(covered, copies + 1, cmds);
        total += covered * copies;
    }
    order.shrink_to_fit();
    return cut;
}

size_t cListExpansion::Bytes() const {
    size_t bytes = sizeof(*this) + orders.capacity() * sizeof(cCommandOrder);
    for (const cCommandOrder& order : orders) bytes += order.Bytes();
    return bytes;
}

std::shared_ptr<const cListExpansion> ExpansionOf(const cFlowList& flows, int64_t budget) {
    if (const auto& made = flows.Expansion()) return made;
    auto expansion = std::make_shared<cListExpansion>();
    const std::vector<cEdFlow>& list = flows.List();
    expansion->orders.reserve(list.size());
    int64_t total = ListBudget(list);
    for (const cEdFlow& flow : list) {
        const int64_t own = static_cast<int64_t>(flow.commands.size());
        if (!HasLoop(flow.commands)) {
            expansion->orders.emplace_back(static_cast<uint32_t>(own));
            continue;
        }
        std::vector<uint32_t> order;
        expansion->bCut |=
            ExpandAllLoopCmds(flow.commands, order, own + std::max<int64_t>(budget - total, 0));
        total += static_cast<int64_t>(order.size()) - own;
        expansion->orders.emplace_back(std::move(order));
    }
    for (const cCommandOrder& order : expansion->orders) expansion->nCommands += order.size();
    flows.SetExpansion(expansion);
    return expansion;
}

std::shared_ptr<const cListExpansion> ExpansionOf(const cCommandList& cmds, int64_t budget) {
    if (const auto& made = cmds.Expansion()) return made;
    auto expansion = std::make_shared<cListExpansion>();
    const std::vector<cEdCommand>& list = cmds.List();
    if (!HasLoop(list)) {
        expansion->orders.emplace_back(static_cast<uint32_t>(list.size()));
    } else {
        std::vector<uint32_t> order;
        expansion->bCut = ExpandAllLoopCmds(list, order, budget);
        expansion->orders.emplace_back(std::move(order));
    }
    expansion->nCommands = expansion->orders.front().size();
    cmds.SetExpansion(expansion);
    return expansion;
}

std::shared_ptr<const cCommandOrder> FlowOrder(const cFlowList& flows, size_t i) {
    std::shared_ptr<const cListExpansion> expansion = ExpansionOf(flows);
    const cCommandOrder* order = &expansion->orders.at(i);
    return std::shared_ptr<const cCommandOrder>(std::move(expansion), order);
}
