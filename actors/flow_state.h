#pragma once
// The behaviour state a character carries, as plain data: its flow definitions (shared with
// its character definition until changed), one running instance per flow with one instance
// per command, the flow-group flags, and the queue of animation requests that running
// commands add. The engine gives these their behaviour (set-up, stepping, triggers); the
// character only owns and copies them.
#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "base/state_fields.h"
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
            state::Skip("cmd", &C::pCmd),  // the command record of the flow's own definition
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

// The running state of one flow.
struct cFlowInst {
    int32_t nIndex = 0;
    int32_t nSerial = 0;
    const cEdFlow* pFlow = nullptr;
    uint8_t bCondPassed = 0;
    std::vector<const cEdKeyStep*> vKeySteps;
    int32_t bSeqHeld = 0;
    int32_t bMatchedLast = 0;
    std::vector<cCmdInst> vCmds;
    std::vector<cCmdAnimeCue> vCues;
    int32_t bRunning = 0;
    int32_t bPaused = 0;
    int32_t bStopForever = 0;
    int32_t bDelete = 0;
    int32_t nCur = 0;
    int32_t nStep = 0;
    int32_t nInputDir = 0;
    int32_t bTested = 0;
    int32_t bStarted = 0;
    int32_t bMsgChain = 0;
    int32_t bBreak = 0;
    std::vector<cParamChange> lstChanges;
    // Every command below this index is done: a step starts its walk there instead of
    // touching each finished command of a long flow again. Derived state, lowered whenever a
    // command below it is reset.
    int32_t nDoneBelow = 0;
    // Counts the starts of this flow: a command that restarted or ended its own flow shows as
    // a changed run, and the step leaves that flow alone. Derived state.
    uint32_t nRuns = 0;

    static constexpr auto Fields() {
        using C = cFlowInst;
        return std::tuple{
            state::Field("index", &C::nIndex), state::Field("serial", &C::nSerial),
            // Point into the character's own definitions (FlowState::vFlowDefs).
            state::Skip("flow", &C::pFlow), state::Skip("keySteps", &C::vKeySteps),
            state::Field("cmds", &C::vCmds), state::Field("cues", &C::vCues),
            state::Field("changes", &C::lstChanges),
            // Derived from the commands' done flags, a shortcut of the walk.
            state::Skip("doneBelow", &C::nDoneBelow), state::Field("condPassed", &C::bCondPassed),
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
};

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

// Everything of the behaviour engine that a character owns.
struct FlowState {
    // Read through Defs(); changed only through EditDefs(), which keeps the instances pointing
    // at the list.
    cFlowList vFlowDefs;
    std::vector<cFlowInst> vFlowInsts;  // element i belongs to vFlowDefs[i]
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
    // Counts the moves of the definitions by changes to the list (an insertion that moved it,
    // a new list), which a running flow pass must notice. Taking a copy of a shared list to
    // change it is not such a move: the instances follow it. Derived state.
    uint32_t nDefsMoves = 0;
    // The commands of the flows, counted into the stage's bound (kMaxStageLoopCommands) while
    // the character lives. Derived state.
    cLoopCommandsHeld loopsHeld;

    // Points every instance's definition pointers into this state's own vFlowDefs (after a
    // copy, an insertion or a removal moved the definitions).
    void Relink();
    // Trigger, id and group of each definition, in order.
    std::vector<std::array<int32_t, 3>> FlowKinds() const;
    const std::vector<cEdFlow>& Defs() const { return vFlowDefs.List(); }
    // The definitions to change: a list still shared with the character's definition is
    // copied first and every instance pointed at the copy.
    std::vector<cEdFlow>& EditDefs();

    static constexpr auto Fields() {
        using C = FlowState;
        return std::tuple{
            // The definitions themselves are palette records; which ones the character holds
            // now (flow changes add, replace and delete them) is read by trigger, id and group.
            state::Skip("flowDefs", &C::vFlowDefs),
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
            state::Skip("defsMoves", &C::nDefsMoves),
            // Follows from the flows' definitions and the characters alive.
            state::Skip("loopsHeld", &C::loopsHeld)};
    }
};
