#pragma once
// The bounds a file's definitions and a stage's characters are held to, beside the loop
// expansion itself (data/behaviour/flow_loops.h).
//
// A definition read from a file keeps its loops, with their expansion (cut at its bounds or
// whole) beside them for every character made from it to share. A stage's live characters,
// placed and summoned, count every command of their flows together, whatever the loops were
// expanded from: each keeps run state for every command (some 160 bytes), so the stage's bound
// of kMaxStageLoopCommands (1,048,576) holds that state to some 170 MB. A placed character
// whose expansion does not fit takes its flows without their loops; a summon that does not fit
// makes nothing.
#include <cstdint>
#include <vector>

#include "data/behaviour/flow.h"

// The flows of one character definition read from a file: flows nested in commands whose
// expansion would pass the bound of one flow are replaced by their cut expansion; then the
// flows are expanded as a character would expand them, within `room` (at most
// kMaxCharaFlowCommands). `expanded` receives that expansion, cut or whole (empty when there is
// no loop to expand); the flows keep their loops. Returns the bound that cut them:
// kMaxCharaFlowCommands, kMaxFileLoopCommands when `room` was what was short, kMaxFlowCommands
// when only nested flows were; 0 when nothing was cut.
int64_t BoundCharaFlowsAtRead(std::vector<cEdFlow>& flows, int64_t room,
                              std::vector<cEdFlow>& expanded);
// The same for an item's commands (within kMaxItemCommands) and their nested flows; a cut
// expansion replaces the commands, which an item runs only expanded.
int64_t BoundCommandsAtRead(std::vector<cEdCommand>& cmds, int64_t room,
                            std::vector<cEdCommand>& expanded);

// Removes the loop commands of the flows (the flows nested in commands keep theirs).
void RemoveLoops(std::vector<cEdFlow>& flows);

// What the stage's bound leaves beside the commands every live character holds. Game thread.
int64_t StageCommandsRoom();
