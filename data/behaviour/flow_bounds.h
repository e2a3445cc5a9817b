#pragma once
// The stage's flow bound: the one count of the bytes of flow state the live characters of a
// stage hold, and the one place that says whether any of it may grow.
//
// A definition read from a file keeps its loops, with their expansion (made with its first
// character or item: whole, or cut at kMaxDefinitionCommands past it) kept with the list for
// every character or item made from it to share (data/behaviour/flow_loops.h). A character
// holds only the state of the commands it runs, of those whose next run reads what an earlier
// one left, and of the command records it changed, so what it costs does not follow from its
// loops. Each flow instance and each character's own lists count what they hold here
// (cFlowBytesHeld), and every list of run state asks before it grows: the count never passes
// kMaxStageFlowBytes.
//
// Past the bound what is refused is growth: flows a character would gain (placed, summoned,
// given by an item or a flow), summons, and the commands of characters other than the hero
// that would start (their flow ends there). The hero's own flows keep a reserve no other
// character may take, so what the player does always runs.
#include <cstdint>
#include <string>

#include "data/behaviour/flow_limits.h"
#include "data/behaviour/flow_list.h"

// Whose growth a holder asks for.
enum class FlowGrower : uint8_t {
    kCrowd,  // a character other than the hero, or any gain: the bound less the reserve
    kHero,   // the hero's own flows, running: the whole bound
};

// The bytes of flow state one holder (a flow instance, a character's own lists) holds while
// it lives, counted into the total of all live holders: a copy holds as much again, and the
// count goes when the holder does. Game thread.
class cFlowBytesHeld {
public:
    cFlowBytesHeld() = default;
    cFlowBytesHeld(const cFlowBytesHeld& other);
    cFlowBytesHeld& operator=(const cFlowBytesHeld& other);
    // A move takes the count along: what holds the bytes moved, nothing was made.
    cFlowBytesHeld(cFlowBytesHeld&& other) noexcept;
    cFlowBytesHeld& operator=(cFlowBytesHeld&& other) noexcept;
    ~cFlowBytesHeld();

    void SetGrower(FlowGrower grower) { m_grower = grower; }
    FlowGrower Grower() const { return m_grower; }
    // Holds `bytes` in place of what it holds now when the stage's bound has room for the
    // difference (true); holds what it held otherwise.
    bool Ask(int64_t bytes);
    // Holds `bytes`, room or not: what a holder gives back, or the count of what it asked.
    void Hold(int64_t bytes);
    int64_t Held() const { return m_held; }
    // What every live holder holds together.
    static int64_t Total();

private:
    int64_t m_held = 0;
    FlowGrower m_grower = FlowGrower::kCrowd;
};

// Whether `bytes` more fit beside what every live holder holds, for `grower`.
bool StageFlowRoomFor(int64_t bytes, FlowGrower grower = FlowGrower::kCrowd);

// The ways a stage meets its bound, each told once a stage in the report log.
enum class PastStageBound : uint8_t {
    kFlowsNotGained,  // a character did not gain flows
    kSummonRefused,   // a summon made nothing
    kFlowEnded,       // a flow whose run state could not grow ended there
    kCount,
};
// Tells in the report, the first time this stage meets the bound that way, what the live
// characters hold against the bound and what was refused: `what` follows "The characters on
// the stage hold N bytes of flow state (bound M): ".
void TellPastStageBound(PastStageBound way, const std::string& what);
// A new stage tells each way again.
void ResetStageFlowBound();

// Counts, without expanding them, the loops of a definition's flows (or of an item's commands)
// and of the flows nested in their commands, each list against kMaxDefinitionCommands, within
// the steps the file has left (taken from `steps`, at most kMaxLoopSteps a list). Returns
// kMaxDefinitionCommands when a list's expansion passes it (its making will cut it there), 0
// when none does or when the file's steps ran out before it was known.
int64_t BoundFlowsAtRead(const cFlowList& flows, int64_t& steps);
int64_t BoundCommandsAtRead(const cCommandList& cmds, int64_t& steps);
