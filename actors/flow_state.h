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

#include "actors/state_fields.h"
#include "data/behaviour/flow_list.h"
#include "gfx/anime_player.h"

// An arrange command's five parameters, queued until the next command of the flow starts:
// target command kind, parameter number, operator, operand variable kind, variable number.
using cParamChange = std::array<int32_t, 5>;

// A point the homing move has queued to aim at later (target centres, screen dots).
struct cHomingPoint {
    int32_t x = 0;
    int32_t y = 0;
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
        using sf::F;
        return std::tuple{F("done", &C::bDone),       F("time", &C::nTime),
                          F("rest", &C::nRest),       F("dir", &C::cDir),
                          F("targetX", &C::nTargetX), F("targetY", &C::nTargetY),
                          F("speed", &C::dSpeed),     F("angle", &C::nAngle),
                          F("radius", &C::nRadius),   F("angleFrom", &C::nAngleFrom),
                          F("angleTo", &C::nAngleTo), F("velX", &C::dVelX),
                          F("velY", &C::dVelY),       F("facingReq", &C::nFacingReq),
                          F("count", &C::nCount),     F("firstDone", &C::bFirstDone),
                          F("phase1", &C::dPhase1),   F("phase2", &C::dPhase2),
                          F("speed2", &C::dSpeed2),   F("lastFacing", &C::nLastFacing),
                          F("jumped", &C::bJumped)};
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
        using sf::F;
        return std::tuple{F("index", &C::nIndex),
                          F("serial", &C::nSerial),
                          F("condPassed", &C::bCondPassed),
                          F("seqHeld", &C::bSeqHeld),
                          F("matchedLast", &C::bMatchedLast),
                          F("running", &C::bRunning),
                          F("paused", &C::bPaused),
                          F("stopForever", &C::bStopForever),
                          F("delete", &C::bDelete),
                          F("cur", &C::nCur),
                          F("step", &C::nStep),
                          F("inputDir", &C::nInputDir),
                          F("tested", &C::bTested),
                          F("started", &C::bStarted),
                          F("msgChain", &C::bMsgChain),
                          F("break", &C::bBreak)};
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

    // Points every instance's definition pointers into this state's own vFlowDefs (after a
    // copy, an insertion or a removal moved the definitions).
    void Relink();
    const std::vector<cEdFlow>& Defs() const { return vFlowDefs.List(); }
    // The definitions to change: a list still shared with the character's definition is
    // copied first and every instance pointed at the copy.
    std::vector<cEdFlow>& EditDefs();

    static constexpr auto Fields() {
        using C = FlowState;
        using sf::F;
        return std::tuple{F("flowSerial", &C::nFlowSerial), F("groupEnded", &C::bGroupEnded),
                          F("flowDeletePending", &C::bFlowDeletePending)};
    }
};
