#pragma once
// The limits of the flow design in one place, each with why it has its value. None is met by a
// stage made by hand: each stops what would never end or would take all memory (loops that
// multiply loops, stage-start flows that start each other, items that get each other, a crowd
// without end) where the stage can still play on, and says so.
#include <cstdint>

// --- Loops (data/behaviour/flow_loops.h, data/behaviour/loop_count.h) ---

// One list (a character's flows together, an item's commands, the flows nested in a command)
// expands to at most this many commands: 16 MB of positions, four times the 1,048,576 commands
// of 104 commands repeated 9999 times. Only a file that multiplies loops into each other (six
// nested loops of 65,535) goes past it, and is cut there.
inline constexpr int64_t kMaxDefinitionCommands = 4194304;

// The steps expanding or counting one list may take: a command taken into a loop's copies, a
// loop met, a stretch of commands without loops, the copies of a stretch. A list as written by
// hand takes a few steps a loop; only loops that copy loops forever (a loop of 2 over a loop of
// 2 over one command) or that copy loops doing nothing by the million take more, and are cut
// where the steps run out.
inline constexpr int64_t kMaxLoopSteps = 1048576;

// The steps counting the loops of one file's definitions may take together: four lists'
// worth of kMaxLoopSteps. A file whose loops need more leaves the definitions it did not count
// to their making (which cuts them, with a report line, if they pass the bound).
inline constexpr int64_t kMaxFileLoopSteps = 4 * kMaxLoopSteps;

// Walks within walks of the expansion (a loop's pass walked alone, to be repeated whole): each
// is a level of the native stack. Deeper than this the passes of a loop are walked one by one,
// which makes the same expansion. It cuts nothing: loops nested 23 deep, each of two passes,
// already pass kMaxDefinitionCommands.
inline constexpr int kMaxAloneDepth = 64;

// --- Runs (engine/flow_step.cpp, engine/exec_item.cpp) ---

// The starts of stage-start flows made within their immediate runs (each runs the started
// flow's commands at once, or is refused as the flow already runs further up the path of
// starts), counted over one character's flow pass, or over one start from outside any pass.
// Runs follow the paths of the start graph: a chain or a tree of subroutines made by hand
// makes a few hundred, a loop of flow operations over them some tens of thousands. Only a
// runaway reaches a million: stage-start flows that all start each other try every order of
// themselves (8 flows 13,700 runs, 20 would take years), and flows that each start two of the
// next level double with every level. Past it the flows start without running their
// commands, one box a stage says which bound was met, and the frame stays within a fraction
// of a second. The runs keep their own work list, never the native stack, so the depth of a
// chain is bounded by the stage's flows alone.
inline constexpr int64_t kMaxNestedStarts = 1048576;

// Items that get items: deeper than this the chain is cut, with a report line (an item that
// gets itself, or A -> B -> A, would never end). Each level is a level of the native stack, and
// items that each get two others double with every level: 16 keeps both small, and is more
// than the items a stage made by hand hands on from one to the next.
inline constexpr int32_t kMaxItemDepth = 16;

// --- Memory (data/behaviour/flow_bounds.h) ---

// The flow state the live characters of a stage hold together: 256 MB. A flow costs some
// 500 bytes held (its instance and the command it runs); a stage made by hand, with a hundred
// characters of ten flows each, holds half a megabyte.
inline constexpr int64_t kMaxStageFlowBytes = int64_t{256} << 20;
// The part of the bound only the hero's flows may take: 16 MB, the walk and jumps of the
// player many times over, so what the player does always runs whatever a crowd holds.
inline constexpr int64_t kHeroFlowReserve = int64_t{16} << 20;
