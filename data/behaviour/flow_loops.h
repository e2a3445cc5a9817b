#pragma once
// Loop commands ("ループ", character kind 39 and item kind 24) repeat the commands they cover.
// A list's loops are expanded when the first character or item of it is made, into the
// positions of its commands in the order they run, kept with the list and shared by every
// character or item made from it after: 4 bytes a command run, whatever it is, and no command
// (nor a flow nested in one) is copied. Nested loops, covers past the end of the list and covers
// that overlap follow from the expansion itself, which is made exactly as written: first loop
// first, its covered commands N times in a row where it stood, the loop removed, and again until
// no loop is left. A file's loops are only counted when it is read (loop_count.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "data/behaviour/flow.h"
#include "data/behaviour/flow_limits.h"
#include "data/behaviour/flow_list.h"

bool IsLoopCmd(const cEdCommand& cmd);
// Whether a loop command is among the commands.
bool HasLoop(const std::vector<cEdCommand>& cmds);
// Whether a loop command is anywhere in the flows, nested flows included.
bool FlowsHaveLoops(const std::vector<cEdFlow>& flows);
// Whether a loop command is among the commands or in the flows nested in them.
bool CommandsHaveLoops(const std::vector<cEdCommand>& cmds);

// The order in which a list of commands runs, its loops expanded: for every command run, its
// position in the list. A list without loops runs as written and holds no positions.
class cCommandOrder {
public:
    cCommandOrder() = default;
    // The `count` commands of a list as written.
    explicit cCommandOrder(uint32_t count) : m_count(count) {}
    explicit cCommandOrder(std::vector<uint32_t> positions)
        : m_at(std::move(positions)), m_count(static_cast<uint32_t>(m_at.size())), m_made(true) {}

    uint32_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // The position in the list of the command run i-th.
    uint32_t operator[](uint32_t i) const { return m_made ? m_at[i] : i; }
    bool AsWritten() const { return !m_made; }
    size_t Bytes() const { return m_at.capacity() * sizeof(uint32_t); }

private:
    std::vector<uint32_t> m_at;
    uint32_t m_count = 0;
    bool m_made = false;
};

// Expands the first loop command of `order` (positions into `cmds`): the K commands it covers
// (K cut at the end of the list) appear N times in a row where it stood, and the loop goes; N
// of 1 or less, or K of 0, only removes it. False when there is no loop. The expansion step by
// step, for checks: ExpandAllLoopCmds makes the same in one pass.
bool ExpandLoopCmd(const std::vector<cEdCommand>& cmds, std::vector<uint32_t>& order);
// `order` = the positions of `cmds` in the order they run, every loop expanded as
// ExpandLoopCmd would, one after the other, and so loops inside covered commands in each copy
// in their turn. An expansion longer than `budget` commands, or one that needs more than
// kMaxLoopSteps steps, is cut there: `order` holds the commands up to the cut, with a report
// line, and the result is true.
bool ExpandAllLoopCmds(const std::vector<cEdCommand>& cmds, std::vector<uint32_t>& order,
                       int64_t budget = kMaxDefinitionCommands);

// The expansion of a list: the order of each of its flows (a list of commands: of itself).
struct cListExpansion {
    std::vector<cCommandOrder> orders;
    int64_t nCommands = 0;  // every order's commands together
    bool bCut = false;      // a budget cut it
    size_t Bytes() const;
};

// The expansion of a list, made the first time within `budget` and kept with it for every copy
// to share (a change to the list drops it). The flows of a list are expanded in order, each
// within what the others leave of the budget (a flow not made yet counted as its commands
// other than loops, which it runs at least once), in one allowance of kMaxLoopSteps.
std::shared_ptr<const cListExpansion> ExpansionOf(const cFlowList& flows,
                                                  int64_t budget = kMaxDefinitionCommands);
std::shared_ptr<const cListExpansion> ExpansionOf(const cCommandList& cmds,
                                                  int64_t budget = kMaxDefinitionCommands);
