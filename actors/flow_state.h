#pragma once
// The behaviour state a character carries, as plain data: one running instance per flow, the
// flow-group flags, and the queue of animation requests that running commands add. A flow's
// definition and the expansion of its loops are shared with every character made from the same
// list; the instance holds what is the character's own: the state of the commands it is
// running, the values finished commands left for their next runs where set-up would give
// others, and the command records it changed. The engine gives these their behaviour (set-up,
// stepping, triggers); the character only owns and copies them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "actors/carried_values.h"
#include "actors/place_map.h"
#include "base/state_fields.h"
#include "data/behaviour/flow_bounds.h"
#include "data/behaviour/flow_list.h"
#include "data/behaviour/flow_loops.h"
#include "gfx/anime_player.h"

// An arrange command's five parameters, queued until the next command of the flow starts:
// target command kind, parameter number, operator, operand variable kind, variable number.
using cParamChange = std::array<int32_t, 5>;

// A point the homing move has queued to aim at later (target centres, screen dots).
struct cHomingPoint {
    int32_t x = 0;
    int32_t y = 0;

    static constexpr auto Fields() {
        return std::tuple{state::Field("x", &cHomingPoint::x), state::Field("y", &cHomingPoint::y)};
    }
};

// The running state of one command of a flow.
struct cCmdInst {
    const cEdCommand* pCmd = nullptr;
    int32_t nIndex = 0;  // the command's place in its flow, loops expanded
    int32_t bDone = 0;
    int32_t nTime = 0;  // logic steps
    int32_t nRest = 0;  // logic steps left of the current run
    uint8_t cDir = 0;   // direction or rotation code of the move record
    int32_t nTargetX = 0;
    int32_t nTargetY = 0;
    double dSpeed = 0;  // dots per step
    int32_t nAngle = 0;
    int32_t nRadius = 0;
    int32_t nAngleFrom = 0;
    int32_t nAngleTo = 0;
    std::vector<cHomingPoint> lstHoming;
    double dVelX = 0;
    double dVelY = 0;
    int32_t nFacingReq = 0;  // 0 none, 1 face left, 2 face right
    int32_t nCount = 0;
    int32_t bFirstDone = 0;
    double dPhase1 = 0;
    double dPhase2 = 0;
    double dSpeed2 = 0;
    int32_t nLastFacing = 0;
    int32_t bJumped = 0;  // the jump command has taken off (or given up)

    static constexpr auto Fields() {
        using C = cCmdInst;
        return std::tuple{
            // The flow's command record at that place, or the character's change of it (the
            // flow's edits).
            state::Skip("cmd", &C::pCmd),
            state::Field("index", &C::nIndex),
            state::Field("homing", &C::lstHoming),
            state::Field("done", &C::bDone),
            state::Field("time", &C::nTime),
            state::Field("rest", &C::nRest),
            state::Field("dir", &C::cDir),
            state::Field("targetX", &C::nTargetX),
            state::Field("targetY", &C::nTargetY),
            state::Field("speed", &C::dSpeed),
            state::Field("angle", &C::nAngle),
            state::Field("radius", &C::nRadius),
            state::Field("angleFrom", &C::nAngleFrom),
            state::Field("angleTo", &C::nAngleTo),
            state::Field("velX", &C::dVelX),
            state::Field("velY", &C::dVelY),
            state::Field("facingReq", &C::nFacingReq),
            state::Field("count", &C::nCount),
            state::Field("firstDone", &C::bFirstDone),
            state::Field("phase1", &C::dPhase1),
            state::Field("phase2", &C::dPhase2),
            state::Field("speed2", &C::dSpeed2),
            state::Field("lastFacing", &C::nLastFacing),
            state::Field("jumped", &C::bJumped)};
    }
};

// When a command's animation starts, relative to its flow's step count (the wind-up).
struct cCmdAnimeCue {
    int32_t nStartStep = 0;
    int32_t nStartStepCopy = 0;
    int16_t nAnime = 0;
    int16_t nSkip = 0;
    int16_t nLength = 0;
    int16_t nHold = 0;
    int32_t bHoldAction = 0;

    static constexpr auto Fields() {
        using C = cCmdAnimeCue;
        return std::tuple{state::Field("startStep", &C::nStartStep),
                          state::Field("startStepCopy", &C::nStartStepCopy),
                          state::Field("anime", &C::nAnime),
                          state::Field("skip", &C::nSkip),
                          state::Field("length", &C::nLength),
                          state::Field("hold", &C::nHold),
                          state::Field("holdAction", &C::bHoldAction)};
    }
};

// What a flow's set-up took from its character: with the command as written, the state set-up
// gives any command of the flow follows from these (and from a jump's start, below).
struct cSetupFacts {
    int32_t nClone = 0;        // the clone value of the placement or volley
    int32_t bFacingRight = 0;  // placed facing right
    int32_t nStepsPerFrame = 0;
    int32_t bKeepNegativeTime = 0;  // the project keeps a negative time worked out (old data)

    static constexpr auto Fields() {
        using C = cSetupFacts;
        return std::tuple{state::Field("clone", &C::nClone),
                          state::Field("facingRight", &C::bFacingRight),
                          state::Field("stepsPerFrame", &C::nStepsPerFrame),
                          state::Field("keepNegativeTime", &C::bKeepNegativeTime)};
    }
};

// A jump command's start, worked out at set-up from its height for its character: its speed,
// its time, and the record every copy of it reads, with that time written in.
struct cJumpStart {
    uint32_t nSource = 0;  // the command's position in the flow as written
    double dSpeed = 0;
    int32_t nSteps = 0;
    cEdCommand record;

    // Shown by the flow as its jump times; listed for what it holds.
    static constexpr auto Fields() {
        using C = cJumpStart;
        return std::tuple{state::Field("source", &C::nSource), state::Field("speed", &C::dSpeed),
                          state::Field("steps", &C::nSteps), state::Skip("record", &C::record)};
    }
};

// A command record one copy of a flow's commands holds of its own (an arrangement changed it, a
// stage clear kept its file name in it). Copies of the character share it until one changes it;
// its text is the one of the record it was copied from until it is given another.
struct cCmdEdit {
    int32_t nIndex = 0;
    std::shared_ptr<cEdCommand> record;

    static constexpr auto Fields() {
        using C = cCmdEdit;
        return std::tuple{state::Field("index", &C::nIndex),
                          // Shown by its values, written out.
                          state::Skip("shared", &C::record),
                          state::Computed<C>("record", [](const C& e) { return e.Text(); })};
    }
    // The record's values, written out; a text longer than kTextShownWhole by its length and
    // hash.
    std::string Text() const;
    static constexpr size_t kTextShownWhole = 64;
};

// Where an entry of place `i` is or would go in a list sorted by place (`nIndex`): the command
// states and change records a flow keeps.
template <class List>
auto PlaceByIndex(List& entries, int32_t i) {
    return std::lower_bound(entries.begin(), entries.end(), i,
                            [](const auto& e, int32_t index) { return e.nIndex < index; });
}

// The running state of one flow. What every trigger and pass reads of every flow comes first,
// then what a running flow's step reads, then what is read as commands start.
struct cFlowInst {
    const cEdFlow* pFlow = nullptr;
    // The animation cues of the flow, by start step; shared by the characters of the same facts.
    std::shared_ptr<const std::vector<cCmdAnimeCue>> cues;
    int32_t bRunning = 0;
    int32_t bPaused = 0;
    int32_t bStopForever = 0;
    int32_t bTested = 0;
    int32_t bStarted = 0;
    int32_t nStep = 0;
    int32_t bDelete = 0;
    uint8_t bCondPassed = 0;
    int32_t nSerial = 0;
    int32_t nCur = 0;

    // The order the commands run in, shared with every character made from the list.
    std::shared_ptr<const cCommandOrder> order;
    // The commands of the run up to the current one that are not done (and those the run has
    // left done at or past it), in the order of their places; the current command joins when
    // the walk reaches it. Every other command below the current one is done.
    std::vector<cCmdInst> vLive;
    int32_t nIndex = 0;
    int32_t nInputDir = 0;
    int32_t bMsgChain = 0;
    int32_t bBreak = 0;
    // Counts the starts of this flow: a command that restarted or ended its own flow shows as
    // a changed run, and the step leaves that flow alone. Derived state.
    uint32_t nRuns = 0;
    // From this place on the run was a stage-start flow's immediate run (-1: it was none): of
    // the commands below the current one, only those it ran from there are done.
    int32_t nImmediateFrom = -1;

    cSetupFacts facts;
    int32_t bSeqHeld = 0;
    int32_t bMatchedLast = 0;
    // The commands outside vLive left running by a start of the flow, by place: they go on
    // where they were.
    cPlaceMap<cCmdInst> vKept;
    // Of the finished commands whose kind carries a value to its next run, the values that are
    // not what set-up gives (the rest of their state is).
    cCarriedValues vCarried;
    // The records of the commands the character changed, by place.
    cPlaceMap<cCmdEdit> vEdits;
    std::vector<cParamChange> lstChanges;
    // Made by the instance's set-up; copies of the character share it.
    std::shared_ptr<const std::vector<cJumpStart>> jumps;  // null: no jump in the flow
    // The list pFlow lies in, held so that it stays.
    cFlowList source;
    // What the instance holds (itself, its place in its character's list included), counted
    // into the stage's flow bound while it lives: every list above grows through its door
    // (AskToGrow). Derived state.
    cFlowBytesHeld held;
    static constexpr bool kCountsItself = true;

    // The number of commands the flow runs, loops expanded.
    int32_t CmdCount() const {
        return order ? static_cast<int32_t>(order->size())
                     : (pFlow ? static_cast<int32_t>(pFlow->commands.size()) : 0);
    }
    // The command record as written at place i (i below CmdCount()).
    const cEdCommand& SourceCmd(int32_t i) const {
        const uint32_t at = order ? (*order)[static_cast<uint32_t>(i)] : static_cast<uint32_t>(i);
        return pFlow->commands[at];
    }
    // The live state of command i, null when it has none.
    cCmdInst* FindLive(int32_t i);
    const cCmdInst* FindLive(int32_t i) const;
    // The running state kept for command i outside the live ones, null when it has none.
    const cCmdInst* FindKept(int32_t i) const;
    // The character's own record of command i, null when it has none.
    const cCmdEdit* FindEdit(int32_t i) const;
    // Whether command i is done in the current run.
    bool IsDone(int32_t i) const;

    static constexpr auto Fields() {
        using C = cFlowInst;
        return std::tuple{
            state::Field("index", &C::nIndex), state::Field("serial", &C::nSerial),
            // The definitions are palette records, shared with every character made from them.
            state::Shared("flow", &C::pFlow), state::Shared("source", &C::source),
            state::Shared("order", &C::order), state::Field("facts", &C::facts),
            // The jump starts and the cues show through their views below; the cue tables are
            // the engine's, shared by the characters of the same facts.
            state::Skip("jumpStarts", &C::jumps), state::Shared("cueTable", &C::cues),
            // What the instance holds follows from its lists.
            state::Skip("held", &C::held),
            state::Computed<C>("jumps", [](const C& f) { return f.JumpTimes(); }),
            state::Field("live", &C::vLive), state::Field("kept", &C::vKept),
            state::Field("carried", &C::vCarried),
            state::Field("immediateFrom", &C::nImmediateFrom), state::Field("edits", &C::vEdits),
            state::Computed<C>(
                "cues", [](const C& f) -> const std::vector<cCmdAnimeCue>& { return f.Cues(); }),
            state::Field("changes", &C::lstChanges), state::Field("condPassed", &C::bCondPassed),
            state::Field("seqHeld", &C::bSeqHeld), state::Field("matchedLast", &C::bMatchedLast),
            state::Field("running", &C::bRunning), state::Field("paused", &C::bPaused),
            state::Field("stopForever", &C::bStopForever), state::Field("delete", &C::bDelete),
            state::Field("cur", &C::nCur), state::Field("step", &C::nStep),
            state::Field("inputDir", &C::nInputDir), state::Field("tested", &C::bTested),
            state::Field("started", &C::bStarted), state::Field("msgChain", &C::bMsgChain),
            state::Field("break", &C::bBreak),
            // Counts the flow's starts: a command that started its own flow again sees it.
            state::Field("runs", &C::nRuns)};
    }
    // The jump starts as set-up worked them out: source position, speed and time in steps.
    std::vector<std::array<double, 3>> JumpTimes() const;
    const std::vector<cCmdAnimeCue>& Cues() const;
};
// A command may add flows to its own character while it runs: the flow list then moves its
// instances, and the live command being run must stay where it is, which only a move (never a
// copy) of its instance keeps.
static_assert(std::is_nothrow_move_constructible_v<cFlowInst>);

// One animation a running command plays over the character's own animation.
struct cAnimeReq {
    cAnimePlayer player;
    int32_t bTimed = 0;
    int32_t nRemaining = 0;  // frames; may go below 0 while the animation has not ended
    int32_t nHold = 0;       // the command's time in frames
    int32_t nFlowSerial = 0;
    int32_t bPaused = 0;

    static constexpr auto Fields() {
        using C = cAnimeReq;
        return std::tuple{
            state::Field("player", &C::player),          state::Field("timed", &C::bTimed),
            state::Field("remaining", &C::nRemaining),   state::Field("hold", &C::nHold),
            state::Field("flowSerial", &C::nFlowSerial), state::Field("paused", &C::bPaused)};
    }
};

inline constexpr int kFlowGroupCount = 27;  // group 0 (none) and 1..26

// What an instance of `def` will hold as set up, asked before it is made: itself and the
// starts of its jumps (a copy of each jump's record, which holds no more than the record).
int64_t SetupBytesOf(const cEdFlow& def);
// What a character holds when it gains these flows, before it runs them.
int64_t FlowsCost(const std::vector<cEdFlow>& flows);

// Everything of the behaviour engine that a character owns.
struct FlowState {
    std::vector<cFlowInst> vFlowInsts;
    int32_t nFlowSerial = 0;
    std::vector<uint8_t> vGroupRunning = std::vector<uint8_t>(kFlowGroupCount, 0);
    std::vector<uint8_t> vGroupEnded = std::vector<uint8_t>(kFlowGroupCount, 0);
    std::vector<uint8_t> vGroupStarted = std::vector<uint8_t>(kFlowGroupCount, 0);
    int32_t bGroupEnded = 0;
    int32_t bFlowDeletePending = 0;
    std::list<cAnimeReq> animeReqs;  // new requests at the back
    // Changes queued by item arrange commands run on this character (the hero, who takes
    // items); applied to its next item command that is not an arrange command.
    std::vector<cParamChange> lstItemChanges;
    // Counts the changes to the list of flows (a set-up, an insertion, a removal), which a
    // running flow pass must notice. Derived state.
    uint32_t nListChanges = 0;
    // The bytes its own lists hold (HolderBytes: the room kept for more instances, the
    // animation requests, the group flags, the queued item changes), counted into the stage's
    // flow bound while it lives; each instance counts its own. Derived state.
    cFlowBytesHeld held;

    // Numbers every instance by its place (after an insertion or a removal).
    void Relink();
    // Trigger, id and group of each flow, in order.
    std::vector<std::array<int32_t, 3>> FlowKinds() const;
    // Every byte of flow state the character holds, as the state walker counts it: its lists
    // and its instances.
    int64_t HeldBytes() const;
    // The same with every tallied list walked entry by entry: what HeldBytes must equal.
    int64_t WalkedBytes() const;
    // What its holders count into the stage's flow bound: HeldBytes, asked byte by byte.
    int64_t CountedBytes() const;

    static constexpr auto Fields() {
        using C = FlowState;
        return std::tuple{
            // The definitions themselves are palette records; which ones the character holds
            // now (flow changes add, replace and delete them) is read by trigger, id and group.
            state::Computed<C>("flowKinds", [](const C& f) { return f.FlowKinds(); }),
            state::Field("flowInsts", &C::vFlowInsts), state::Field("flowSerial", &C::nFlowSerial),
            state::Field("groupRunning", &C::vGroupRunning),
            state::Field("groupEnded", &C::vGroupEnded),
            state::Field("groupStarted", &C::vGroupStarted),
            state::Field("anyGroupEnded", &C::bGroupEnded),
            state::Field("flowDeletePending", &C::bFlowDeletePending),
            state::Field("animeReqs", &C::animeReqs),
            state::Field("itemChanges", &C::lstItemChanges),
            // Bookkeeping of the flow pass; the list it counts changes of shows in flowKinds.
            state::Skip("listChanges", &C::nListChanges),
            // Follows from the flows' state and the characters alive.
            state::Skip("held", &C::held)};
    }
};
