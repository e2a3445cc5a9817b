#pragma once
// The bounds a file's definitions and a stage's characters are held to, beside the loop
// expansion itself (data/behaviour/flow_loops.h).
//
// A definition read from a file keeps its loops, with their expansion (made with its first
// character or item: whole, or cut at kMaxDefinitionCommands past it) kept with the list for
// every character or item made from it to share. A character holds only the state of the
// commands it runs and of those it changed, so what it costs does not follow from its loops:
// the stage counts the bytes of flow state its live characters hold (kMaxStageFlowBytes), and
// a character that would gain flows past that bound (placed, summoned, given by an item) does
// not gain them.
#include <cstdint>
#include <vector>

#include "data/behaviour/flow.h"
#include "data/behaviour/flow_list.h"

// The flow state the live characters of a stage hold together: 256 MB. A flow costs some
// 500 bytes held (its instance and the command it runs); a stage made by hand, with a hundred
// characters of ten flows each, holds half a megabyte.
inline constexpr int64_t kMaxStageFlowBytes = int64_t{256} << 20;

// The bytes of flow state one character holds while it lives, counted into the total of all
// live characters: a copy of the character holds as much again, and the count goes when it
// does. Game thread.
class cFlowBytesHeld {
public:
    cFlowBytesHeld() = default;
    cFlowBytesHeld(const cFlowBytesHeld& other);
    cFlowBytesHeld& operator=(const cFlowBytesHeld& other);
    ~cFlowBytesHeld();

    void Hold(int64_t bytes);
    int64_t Held() const { return m_held; }
    // What every live holder holds together.
    static int64_t Total();

private:
    int64_t m_held = 0;
};

// What the stage's bound leaves beside what every live character holds. Game thread.
int64_t StageFlowRoom();

// Counts, without expanding them, the loops of a definition's flows (or of an item's commands)
// and of the flows nested in their commands, each list against kMaxDefinitionCommands, within
// the steps the file has left (taken from `steps`, at most kMaxLoopSteps a list). Returns
// kMaxDefinitionCommands when a list's expansion passes it (its making will cut it there), 0
// when none does or when the file's steps ran out before it was known.
int64_t BoundFlowsAtRead(const cFlowList& flows, int64_t& steps);
int64_t BoundCommandsAtRead(const cCommandList& cmds, int64_t& steps);
