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
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/state_bytes.h"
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

    // The count lives in the static total: nothing of it is on the heap.
    static constexpr bool kNoHeapOfItsOwn = true;

    void SetGrower(FlowGrower grower) { m_grower = grower; }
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

// What a holder (a block with a `held` count and a field list) holds, as the state walker
// derives it: its heap, and its own bytes when it counts itself (a flow instance, whose place
// in its character's list is its own).
template <class Holder>
int64_t HolderBytes(const Holder& holder) {
    const int64_t own = state::CountsItself<Holder> ? static_cast<int64_t>(sizeof(Holder)) : 0;
    return own + state::HeapBytes(holder);
}

// The one door of growth: whether the bound has room for `holder` to hold `more` bytes beyond
// what it is counted for; when it has, it is counted for them. `more` is what the state walker
// gives for what is added (state::HeapBytes, cPlaceMap::EntryBytes, MoreForOneMore), negative
// when as much goes; the count is the walker's (Recount), so reading it costs nothing.
template <class Holder>
bool AskToGrow(Holder& holder, int64_t more) {
    return holder.held.Ask(holder.held.Held() + more);
}

// Counts what `holder` holds, walked whole: at set-up, or once a list of a holder whose lists
// are all short changed. The lists a holder may keep long are tallied (cPlaceMap), but a flow's
// live list is walked: a flow that runs counts its changes with GrowListOf and ChangeListOf.
template <class Holder>
void Recount(Holder& holder) {
    holder.held.Hold(HolderBytes(holder));
}

// The door for a change to one list of `holder` that may add up to `more` bytes: asks for them,
// and when the bound has room makes the change (`change()`, which changes nothing else of the
// holder) and counts it by what that list holds before and after. False, nothing changed, when
// the bound has no room. The holder's other lists are not walked: a change to a list whose
// count the walker reads at once (a tallied one, one of plain elements) costs O(1), however
// many live commands the holder has.
template <class Holder, class List, class Change>
bool GrowListOf(Holder& holder, const List& list, int64_t more, Change&& change) {
    const int64_t held = holder.held.Held();
    const int64_t before = state::HeapBytes(list);
    if (!AskToGrow(holder, more)) return false;
    change();
    holder.held.Hold(held + state::HeapBytes(list) - before);
    return true;
}

// The same for a change that asks for nothing: one that gives back, or one that holds no more
// than its list was counted for.
template <class Holder, class List, class Change>
void ChangeListOf(Holder& holder, const List& list, Change&& change) {
    GrowListOf(holder, list, 0, std::forward<Change>(change));
}

// Counts what an element of a vector of `holder` gives back as it leaves: what it holds beyond
// its place (the place stays in the vector's capacity). Called before it is erased.
template <class Holder, class T>
void GiveBackLeaving(Holder& holder, const T& leaving) {
    holder.held.Hold(holder.held.Held() - state::HeapBytes(leaving));
}

// The bytes a vector grows by when one more element joins it: its capacity doubles when full.
template <class T>
int64_t MoreForOneMore(const std::vector<T>& list) {
    const size_t size = list.size();
    if (size < list.capacity()) return 0;
    return static_cast<int64_t>((std::max<size_t>(size * 2, 1) - list.capacity()) * sizeof(T));
}

// Makes room for one more element of a vector of `holder` through the door: false, and the
// vector as it was, when the bound has none.
template <class Holder, class T>
bool RoomForOneMore(Holder& holder, std::vector<T>& list) {
    const int64_t more = MoreForOneMore(list);
    if (more == 0) return true;
    if (!AskToGrow(holder, more)) return false;
    list.reserve(std::max<size_t>(list.size() * 2, 1));
    return true;
}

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
