#include "data/behaviour/flow_loops.h"

#include <algorithm>

#include "base/guarded_access.h"
#include "base/report_log.h"
#include "data/behaviour/flow_limits.h"
#include "data/behaviour/loop_count.h"

namespace {

struct LoopParams {
    int64_t repeat = 0;
    int64_t covered = 0;
};

// Read guarded: a loop stored with fewer than two parameters is reported.
LoopParams ParamsOf(const cEdCommand& loop) {
    return {cVector::At(loop.params, 0), cVector::At(loop.params, 1)};
}

constexpr int64_t kSaturated = int64_t{1} << 62;

int64_t SaturatingMul(int64_t a, int64_t b) {
    if (a <= 0 || b <= 0) return 0;
    return a > kSaturated / b ? kSaturated : a * b;
}

// Commands the walk goes through: the list as written (positions 0..size-1) or the commands a
// loop covered, taken from what followed it; with the places of the loop commands among them.
struct Stretch {
    std::vector<uint32_t> at;     // the positions; empty for the list as written
    std::vector<uint32_t> loops;  // the places of the loop commands, ascending
    uint32_t size = 0;
    uint32_t Position(uint32_t place) const { return at.empty() ? place : at[place]; }
};

enum class WalkEnd {
    Whole,
    PastBudget,
    OutOfSteps,
    CoversPastThePass,  // a pass walked alone holds a loop covering past its end
};

// The expansion made front to back, as ExpandLoopCmd would make it: everything before the
// first loop left is final, so each loop is expanded where the walk meets it, its covered
// commands taken from what follows it and put back as many times. What is still to walk is a
// stack of runs, each a stretch gone through `passes` times, the top first. Commands are put
// out (or only counted, without `out`) a stretch at a time; a stretch without loops repeated
// is put out at once, and so is every pass of a run when its first pass, walked alone, holds no
// loop covering past the pass: every pass then makes what the first made.
class LoopWalk {
public:
    LoopWalk(const std::vector<cEdCommand>& cmds, int64_t budget, int64_t& steps,
             std::vector<uint32_t>* out)
        : m_cmds(cmds), m_budget(budget), m_steps(steps), m_out(out) {}

    WalkEnd Walk() {
        auto written = std::make_shared<Stretch>();
        written->size = static_cast<uint32_t>(m_cmds.size());
        for (uint32_t at = 0; at < written->size; ++at)
            if (IsLoopCmd(m_cmds[at])) written->loops.push_back(at);
        Stack runs;
        if (written->size > 0) runs.push_back({std::move(written), 0, 0, 1, 0, false});
        return WalkRuns(runs, false, 0);
    }
    int64_t Made() const { return m_made; }

private:
    struct Run {
        std::shared_ptr<const Stretch> stretch;
        uint32_t next = 0;   // the place in the pass
        size_t loopAt = 0;   // the first of the stretch's loops at or after `next`
        int64_t passes = 1;  // left, this one included
        int64_t below = 0;   // the commands of the runs under it, saturated
        bool walkedAlone = false;
    };
    using Stack = std::vector<Run>;

    static int64_t Left(const Stack& runs) {
        if (runs.empty()) return 0;
        const Run& top = runs.back();
        const int64_t size = top.stretch->size;
        const int64_t own = size - top.next + SaturatingMul(size, top.passes - 1);
        return std::min(kSaturated, own + top.below);
    }

    static void EndPass(Stack& runs) {
        Run& top = runs.back();
        top.next = 0;
        top.loopAt = 0;
        if (--top.passes == 0) runs.pop_back();
    }

    // Puts out places [from, to) of `stretch`, `passes` times; false past the budget, after
    // putting out what fits.
    bool Put(const Stretch& stretch, uint32_t from, uint32_t to, int64_t passes) {
        const int64_t count = to - from;
        const int64_t wanted = SaturatingMul(count, passes);
        const int64_t made = std::min(wanted, m_budget - m_made);
        if (m_out && made > 0) {
            const int64_t since = static_cast<int64_t>(m_out->size());
            const uint32_t end = from + static_cast<uint32_t>(std::min(count, made));
            if (stretch.at.empty()) {
                for (uint32_t place = from; place < end; ++place) m_out->push_back(place);
            } else {
                m_out->insert(m_out->end(), stretch.at.begin() + from, stretch.at.begin() + end);
            }
            FillPeriodic(since, made);
        }
        m_made += made;
        return made == wanted;
    }

    // What stands from `since` repeats with the period already put out: it is put out again
    // until `length` commands stand from `since`, doubling at each copy, so a stretch of one
    // command repeated four million times costs some twenty copies, not four million.
    void FillPeriodic(int64_t since, int64_t length) {
        int64_t filled = static_cast<int64_t>(m_out->size()) - since;
        if (filled <= 0 || filled >= length) return;
        m_out->resize(static_cast<size_t>(since + length));
        uint32_t* data = m_out->data() + since;
        while (filled < length) {
            const int64_t part = std::min(filled, length - filled);
            std::copy_n(data, part, data + filled);
            filled += part;
        }
    }

    // Puts out again, `copies` times, what was put out since `since`.
    bool Repeat(int64_t since, int64_t copies) {
        const int64_t count = m_made - since;
        const int64_t wanted = SaturatingMul(count, copies);
        const int64_t made = std::min(wanted, m_budget - m_made);
        if (m_out && made > 0) FillPeriodic(since, count + made);
        m_made += made;
        return made == wanted;
    }

    void Unmake(int64_t since) {
        m_made = since;
        if (m_out) m_out->resize(static_cast<size_t>(since));
    }

    // Takes the next `count` commands off the runs (there are as many).
    std::shared_ptr<const Stretch> Take(Stack& runs, int64_t count) {
        auto taken = std::make_shared<Stretch>();
        taken->at.reserve(static_cast<size_t>(count));
        while (count > 0) {
            Run& top = runs.back();
            const Stretch& from = *top.stretch;
            const uint32_t end =
                static_cast<uint32_t>(std::min<int64_t>(from.size, top.next + count));
            for (; top.loopAt < from.loops.size() && from.loops[top.loopAt] < end; ++top.loopAt)
                taken->loops.push_back(static_cast<uint32_t>(taken->at.size()) +
                                       (from.loops[top.loopAt] - top.next));
            for (uint32_t place = top.next; place < end; ++place)
                taken->at.push_back(from.Position(place));
            count -= end - top.next;
            top.next = end;
            if (end == from.size) EndPass(runs);
        }
        taken->size = static_cast<uint32_t>(taken->at.size());
        return taken;
    }

    // Walks the runs to their end. `alone`: they are one pass of a run walked alone, and a loop
    // covering past them ends the walk.
    WalkEnd WalkRuns(Stack& runs, bool alone, int depth) {
        while (!runs.empty()) {
            if (m_steps <= 0) return WalkEnd::OutOfSteps;
            --m_steps;
            if (runs.back().next == 0 && runs.back().passes > 1 && !runs.back().walkedAlone) {
                Run& run = runs.back();
                if (run.stretch->loops.empty()) {
                    if (!Put(*run.stretch, 0, run.stretch->size, run.passes))
                        return WalkEnd::PastBudget;
                    runs.pop_back();
                    continue;
                }
                run.walkedAlone = true;
                if (depth < kMaxAloneDepth) {
                    const int64_t since = m_made;
                    Stack pass{{run.stretch, 0, 0, 1, 0, false}};
                    const WalkEnd end = WalkRuns(pass, true, depth + 1);
                    if (end == WalkEnd::Whole) {
                        if (!Repeat(since, runs.back().passes - 1)) return WalkEnd::PastBudget;
                        runs.pop_back();
                        continue;
                    }
                    if (end != WalkEnd::CoversPastThePass) return end;
                    Unmake(since);  // the passes reach into each other: walked one by one
                }
            }
            Run& run = runs.back();
            const Stretch& stretch = *run.stretch;
            const uint32_t loop =
                run.loopAt < stretch.loops.size() ? stretch.loops[run.loopAt] : stretch.size;
            if (!Put(stretch, run.next, loop, 1)) return WalkEnd::PastBudget;
            run.next = loop;
            if (loop == stretch.size) {
                EndPass(runs);
                continue;
            }
            const cEdCommand& cmd = m_cmds[stretch.Position(loop)];
            ++run.next;
            ++run.loopAt;
            if (run.next == stretch.size) EndPass(runs);  // `run` and `stretch` go with it
            const LoopParams p = ParamsOf(cmd);
            if (p.repeat <= 1 || p.covered <= 0) continue;
            const int64_t left = Left(runs);
            if (alone && p.covered > left) return WalkEnd::CoversPastThePass;
            const int64_t covered = std::min(p.covered, left);
            if (covered == 0) continue;
            if (covered > m_steps) {
                m_steps = 0;
                return WalkEnd::OutOfSteps;
            }
            m_steps -= covered;
            std::shared_ptr<const Stretch> taken = Take(runs, covered);
            const int64_t below = Left(runs);
            runs.push_back({std::move(taken), 0, 0, p.repeat, below, false});
        }
        return WalkEnd::Whole;
    }

    const std::vector<cEdCommand>& m_cmds;
    const int64_t m_budget;
    int64_t& m_steps;
    std::vector<uint32_t>* m_out;
    int64_t m_made = 0;
};

// Expands (or counts, without `out`) one list within `budget`, taking the steps from `steps`.
WalkEnd WalkLoops(const std::vector<cEdCommand>& cmds, int64_t budget, int64_t& steps,
                  std::vector<uint32_t>* out, int64_t& made) {
    LoopWalk walk(cmds, budget, steps, out);
    const WalkEnd end = walk.Walk();
    made = walk.Made();
    return end;
}

void ReportCut(WalkEnd end, int64_t budget, int64_t made) {
    if (end == WalkEnd::PastBudget) {
        WriteReport("Loop expansion stopped at %lld commands in one definition",
                    static_cast<long long>(budget));
    } else {
        WriteReport("Loop expansion stopped after %lld steps in one definition, at %lld commands",
                    static_cast<long long>(kMaxLoopSteps), static_cast<long long>(made));
    }
}

// The commands of a list other than loops: each runs at least once however its loops expand.
int64_t CommandsBesideLoops(const std::vector<cEdCommand>& cmds) {
    return static_cast<int64_t>(cmds.size()) - std::count_if(cmds.begin(), cmds.end(), IsLoopCmd);
}

// Walks the flows of a list in order, each within what the others leave of `budget`: the
// flows before it as they expanded, those after it as their commands beside loops; the steps
// are the list's. Expands into `orders` when given; a count stops at the first flow cut.
struct FlowsWalked {
    int64_t made = 0;
    WalkEnd end = WalkEnd::Whole;
};
FlowsWalked WalkFlowLoops(const std::vector<cEdFlow>& flows, int64_t budget, int64_t& steps,
                          std::vector<cCommandOrder>* orders) {
    FlowsWalked walked;
    int64_t after = 0;
    for (const cEdFlow& flow : flows) after += CommandsBesideLoops(flow.commands);
    for (const cEdFlow& flow : flows) {
        const std::vector<cEdCommand>& cmds = flow.commands;
        const bool loops = HasLoop(cmds);
        after -= CommandsBesideLoops(cmds);
        int64_t made = static_cast<int64_t>(cmds.size());
        std::vector<uint32_t> order;
        if (loops) {
            const int64_t own = std::max<int64_t>(budget - walked.made - after, 0);
            const WalkEnd end = WalkLoops(cmds, own, steps, orders ? &order : nullptr, made);
            if (end != WalkEnd::Whole) {
                if (orders) ReportCut(end, own, made);
                if (walked.end == WalkEnd::Whole) walked.end = end;
            }
        }
        walked.made += made;
        if (!orders) {
            if (walked.end != WalkEnd::Whole) break;  // a count knows its answer
            continue;
        }
        if (loops) {
            order.shrink_to_fit();
            orders->emplace_back(std::move(order));
        } else {
            orders->emplace_back(static_cast<uint32_t>(cmds.size()));
        }
    }
    return walked;
}

LoopCount CountOf(WalkEnd end, int64_t made) {
    return {made, end == WalkEnd::PastBudget, end == WalkEnd::OutOfSteps};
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
    order.clear();
    int64_t steps = kMaxLoopSteps;
    int64_t made = 0;
    const WalkEnd end = WalkLoops(cmds, budget, steps, &order, made);
    order.shrink_to_fit();
    if (end == WalkEnd::Whole) return false;
    ReportCut(end, budget, made);
    return true;
}

LoopCount CountLoopCmds(const std::vector<cEdCommand>& cmds, int64_t bound, int64_t& steps) {
    int64_t made = 0;
    const WalkEnd end = WalkLoops(cmds, bound, steps, nullptr, made);
    return CountOf(end, made);
}

LoopCount CountFlowLoops(const std::vector<cEdFlow>& flows, int64_t bound, int64_t& steps) {
    const FlowsWalked walked = WalkFlowLoops(flows, bound, steps, nullptr);
    // Past the bound, the flows after the one cut hold what is left of it, as when made.
    return CountOf(walked.end, walked.end == WalkEnd::PastBudget ? bound : walked.made);
}

size_t cListExpansion::Bytes() const {
    size_t bytes = sizeof(*this) + orders.capacity() * sizeof(cCommandOrder);
    for (const cCommandOrder& order : orders) bytes += order.Bytes();
    return bytes;
}

std::shared_ptr<const cListExpansion> ExpansionOf(const cFlowList& flows, int64_t budget) {
    if (const auto& made = flows.Expansion()) return made;
    auto expansion = std::make_shared<cListExpansion>();
    expansion->orders.reserve(flows.size());
    int64_t steps = kMaxLoopSteps;
    const FlowsWalked walked = WalkFlowLoops(flows.List(), budget, steps, &expansion->orders);
    expansion->bCut = walked.end != WalkEnd::Whole;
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
