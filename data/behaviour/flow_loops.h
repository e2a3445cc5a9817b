#pragma once
// Loop commands ("ループ", character kind 39 and item kind 24) repeat the commands they cover
// when a flow is set up. Their counts come from files and multiply over nested loops, and a
// covered command is copied with every flow nested in it, so the expansion is bounded by what
// it produces: a command weighs 1 plus the weight of every command of its nested flows.
#include <cstdint>
#include <vector>

#include "data/behaviour/flow.h"

// A flow heavier than this after its loops are expanded is cut there (with a report line).
inline constexpr int32_t kMaxFlowCommands = 65536;
// All the flows of one character together, expanded. Characters share their definition's flows
// until one changes them, then hold a copy of their own (a command takes some 400 bytes with
// its parameters): this bounds that copy to about 6.5 MB, far beyond any flow made by hand.
inline constexpr int32_t kMaxCharaFlowCommands = 16384;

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
// with the weight `others` of the character's other flows within kMaxCharaFlowCommands. True
// when a bound cut one.
bool ExpandFlowLoops(std::vector<cEdFlow>& flows, int64_t others);

// For definitions read from a file: the flows of one character whose expansion would pass
// the bounds (each flow, the character's flows together, and each flow nested in a command)
// are replaced by their expansion cut at the bound; the others stay as read. True when one
// was cut.
bool BoundCharaFlowLoops(std::vector<cEdFlow>& flows);
// The same for a command list run as one flow (an item's commands) and its nested flows.
bool BoundCommandLoops(std::vector<cEdCommand>& cmds);
