#pragma once
// Loop commands ("ループ", character kind 39 and item kind 24) repeat the commands they cover
// when a flow is set up. Their counts come from files and multiply over nested loops, and a
// covered command is copied with every flow nested in it, so the expansion is bounded by what
// it produces: a command weighs 1 plus the weight of every command of its nested flows.
#include <cstdint>
#include <vector>

#include "data/behaviour/flow.h"
#include "data/behaviour/flow_list.h"

// A flow heavier than this after its loops are expanded is cut there (with a report line).
inline constexpr int32_t kMaxFlowCommands = 65536;
// All the flows of one character together, expanded. Characters share their definition's flows
// until one changes them, then hold a copy of their own (a command takes some 400 bytes with
// its parameters): this bounds that copy to about 6.5 MB, far beyond any flow made by hand.
inline constexpr int32_t kMaxCharaFlowCommands = 16384;
// An item's commands, nested flows included, run all at once on one character: they are
// counted as that character's flows together are.
inline constexpr int32_t kMaxItemCommands = kMaxCharaFlowCommands;
// The definitions of one file (a palette, or a stage's palette and placed lists together):
// each is expanded once when read and shared by every character or item made from it, and
// together they expand to at most this many commands (some 100 MB), 16 definitions at the
// bound of one character. A stage made by hand repeats a few commands a few dozen times in a
// few dozen definitions: some thousands of commands, a hundredth of this.
inline constexpr int32_t kMaxFileLoopCommands = 262144;
// The commands the live characters of a stage hold at once, placed and summoned, whatever their
// loops were expanded from (data/behaviour/flow_bounds.h): each keeps run state for every
// command of its flows (some 160 bytes), so this bounds that state to some 170 MB, 64
// characters at the bound of one. A stage made by hand, with a hundred characters of a hundred
// commands each, holds 10,000: a hundredth of this.
inline constexpr int32_t kMaxStageLoopCommands = 1048576;

bool IsLoopCmd(const cEdCommand& cmd);
// Whether a loop command is anywhere in the flows, nested flows included.
bool FlowsHaveLoops(const std::vector<cEdFlow>& flows);
// Whether ExpandFlowLoops finds a loop to expand: one among the commands of a flow.
bool HasLoopToExpand(const std::vector<cEdFlow>& flows);
// 1 for the command itself and 1 for every command of its nested flows, at every depth.
int64_t CommandWeight(const cEdCommand& cmd);
int64_t CommandsWeight(const std::vector<cEdCommand>& cmds);
int64_t FlowsWeight(const std::vector<cEdFlow>& flows);

// Expands the first loop command of the list (its covered commands repeated, the loop
// removed); false when there is none.
bool ExpandLoopCmd(std::vector<cEdCommand>& cmds);
// Expands every loop, outermost first, while the list weighs at most `budget`: a loop whose
// copies would pass it makes only the copies that fit, with a report line, and the loops left
// are removed. True when the budget cut the expansion.
bool ExpandAllLoopCmds(std::vector<cEdCommand>& cmds, int64_t budget = kMaxFlowCommands);
// ExpandAllLoopCmds on every flow of a character, each within kMaxFlowCommands and all of them
// with the weight `others` of the character's other flows within `bound`. True when a bound
// cut one.
bool ExpandFlowLoops(std::vector<cEdFlow>& flows, int64_t others,
                     int64_t bound = kMaxCharaFlowCommands);
// ExpandAllLoopCmds on an item's commands within kMaxItemCommands.
bool ExpandItemLoops(std::vector<cEdCommand>& cmds);

// The expansion of a definition's flows or an item's commands, made once and shared by every
// copy of the list (the list itself when it has no loop of its own to expand).
cFlowList ExpandedFlows(const cFlowList& flows);
cCommandList ExpandedCommands(const cCommandList& cmds);

// The commands of a character's flows while it lives, counted into the total of all live
// characters (kMaxStageLoopCommands bounds it): a copy of the character holds as much again,
// and the count goes when it does. Game thread.
class cLoopCommandsHeld {
public:
    cLoopCommandsHeld() = default;
    cLoopCommandsHeld(const cLoopCommandsHeld& other);
    cLoopCommandsHeld& operator=(const cLoopCommandsHeld& other);
    ~cLoopCommandsHeld();

    void Hold(int64_t commands);
    int64_t Held() const { return m_held; }
    // What every live holder holds together.
    static int64_t Total();

private:
    int64_t m_held = 0;
};
