#include "engine/flow_cmds.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "engine/cmd_start.h"
#include "engine/cmd_table.h"
#include "engine/flow_setup.h"

namespace {

// Inserts into one of a flow's lists of run state; a list that grew changes what the character
// holds, which the end of its flow pass counts.
template <class T>
typename std::vector<T>::iterator InsertRunState(cFlowInst& flow, std::vector<T>& list,
                                                 typename std::vector<T>::iterator at, T value) {
    const size_t capacity = list.capacity();
    const auto inserted = list.insert(at, std::move(value));
    if (list.capacity() != capacity) flow.bHeldChanged = 1;
    return inserted;
}

// Per-step speed of a speed in tenths of a dot per frame. Without logic steps (speed level 0)
// nothing moves.
double PerStepSpeed(int64_t tenthsPerFrame, int32_t stepsPerFrame) {
    if (stepsPerFrame == 0) return 0.0;
    return static_cast<double>(tenthsPerFrame) * 0.1 / static_cast<double>(stepsPerFrame);
}

const cJumpStart* JumpOf(const cFlowInst& flow, uint32_t source) {
    if (!flow.jumps) return nullptr;
    for (const cJumpStart& jump : *flow.jumps)
        if (jump.nSource == source) return &jump;
    return nullptr;
}

uint32_t SourceOf(const cFlowInst& flow, int32_t i) {
    return flow.order ? (*flow.order)[static_cast<uint32_t>(i)] : static_cast<uint32_t>(i);
}

bool SameReal(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool SameHoming(const std::vector<cHomingPoint>& a, const std::vector<cHomingPoint>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const cHomingPoint& p, const cHomingPoint& q) { return p.x == q.x && p.y == q.y; });
}

// Keeps the state of a command leaving the live list when it differs from what set-up gives
// it, and forgets a kept state that no longer does.
void Keep(cFlowInst& flow, cCmdInst state) {
    state.bDone = 0;
    state.pCmd = nullptr;
    const auto at = PlaceByIndex(flow.vKept, state.nIndex);
    const bool there = at != flow.vKept.end() && at->nIndex == state.nIndex;
    if (SameCmdState(state, SetUpCmd(flow, state.nIndex))) {
        if (there) flow.vKept.erase(at);
        return;
    }
    if (state.nRest != 0) flow.bKeptRunning = 1;
    if (there)
        *at = std::move(state);
    else
        InsertRunState(flow, flow.vKept, at, std::move(state));
}

}  // namespace

bool SameCmdState(const cCmdInst& a, const cCmdInst& b) {
    return a.nTime == b.nTime && a.nRest == b.nRest && a.cDir == b.cDir &&
           a.nTargetX == b.nTargetX && a.nTargetY == b.nTargetY && SameReal(a.dSpeed, b.dSpeed) &&
           a.nAngle == b.nAngle && a.nRadius == b.nRadius && a.nAngleFrom == b.nAngleFrom &&
           a.nAngleTo == b.nAngleTo && SameHoming(a.lstHoming, b.lstHoming) &&
           SameReal(a.dVelX, b.dVelX) && SameReal(a.dVelY, b.dVelY) &&
           a.nFacingReq == b.nFacingReq && a.nCount == b.nCount && a.bFirstDone == b.bFirstDone &&
           SameReal(a.dPhase1, b.dPhase1) && SameReal(a.dPhase2, b.dPhase2) &&
           SameReal(a.dSpeed2, b.dSpeed2) && a.nLastFacing == b.nLastFacing &&
           a.bJumped == b.bJumped;
}

cCmdInst SetUpCmd(const cFlowInst& flow, int32_t i) {
    const uint32_t source = SourceOf(flow, i);
    const cEdCommand& cmd = flow.pFlow->commands[source];
    const cSetupFacts& facts = flow.facts;
    const int32_t f = facts.nStepsPerFrame;
    const int64_t clone = facts.nClone;
    cCmdInst ci;
    ci.nIndex = i;
    ci.pCmd = &cmd;
    ci.nTime = TenthsToSteps(cmd.nTime + clone * cmd.nTimeCopy, f);
    if (cmd.move) {
        const cEdMove& m = *cmd.move;
        ci.dSpeed = PerStepSpeed(m.nSpeed + clone * m.nSpeedCopy, f);
        if (m.bAccelOn) ci.dSpeed2 = PerStepSpeed(m.nAccel, f);
        ci.cDir = m.nDirection;
    }
    const int kind = SignedKind(cmd.nKind);
    const cJumpStart* jump = kind == CCMD_JUMP ? JumpOf(flow, source) : nullptr;
    if (jump) ci.pCmd = &jump->record;
    if (const CmdStartFn start = CharaCmdStartTable[kind]) start(ci, CmdStartFacts{facts, jump});
    ci.pCmd = RecordOf(flow, i);
    return ci;
}

const cEdCommand* RecordOf(const cFlowInst& flow, int32_t i) {
    if (const cCmdEdit* edit = flow.FindEdit(i)) return edit->record.get();
    const uint32_t source = SourceOf(flow, i);
    const cEdCommand& cmd = flow.pFlow->commands[source];
    if (flow.jumps && SignedKind(cmd.nKind) == CCMD_JUMP) {
        if (const cJumpStart* jump = JumpOf(flow, source)) return &jump->record;
    }
    return &cmd;
}

cCmdInst CmdState(const cFlowInst& flow, int32_t i) {
    if (const cCmdInst* live = flow.FindLive(i)) return *live;
    cCmdInst state;
    if (const cCmdInst* kept = flow.FindKept(i)) {
        state = *kept;
        state.pCmd = RecordOf(flow, i);
    } else {
        state = SetUpCmd(flow, i);
    }
    state.bDone = flow.IsDone(i) ? 1 : 0;
    return state;
}

cCmdInst& LiveCmd(cFlowInst& flow, int32_t i) {
    // The walk meets commands in order: the new one is almost always the last.
    const auto at = PlaceByIndex(flow.vLive, i);
    if (at != flow.vLive.end() && at->nIndex == i) return *at;
    cCmdInst state;
    const auto kept = flow.vKept.empty() ? flow.vKept.end() : PlaceByIndex(flow.vKept, i);
    if (kept != flow.vKept.end() && kept->nIndex == i) {
        state = std::move(*kept);
        flow.vKept.erase(kept);
        state.pCmd = RecordOf(flow, i);
    } else {
        state = SetUpCmd(flow, i);
    }
    // Not done: a command the walk reaches below the current one is one the run left.
    state.bDone = 0;
    return *InsertRunState(flow, flow.vLive, at, std::move(state));
}

void SettleLive(cFlowInst& flow) {
    auto keepLive = flow.vLive.begin();
    for (auto it = flow.vLive.begin(); it != flow.vLive.end(); ++it) {
        const bool leaves = (it->bDone && it->nIndex < flow.nCur) || it->nIndex > flow.nCur;
        if (!leaves) {
            if (keepLive != it) *keepLive = std::move(*it);
            ++keepLive;
            continue;
        }
        Keep(flow, std::move(*it));
    }
    flow.vLive.erase(keepLive, flow.vLive.end());
}

void ClearRests(cFlowInst& flow) {
    for (cCmdInst& cmd : flow.vLive) cmd.nRest = 0;
    if (!flow.bKeptRunning) return;
    flow.bKeptRunning = 0;
    std::vector<cCmdInst> kept = std::move(flow.vKept);
    flow.vKept.clear();
    for (cCmdInst& state : kept) {
        state.nRest = 0;
        if (!SameCmdState(state, SetUpCmd(flow, state.nIndex)))
            flow.vKept.push_back(std::move(state));
    }
    if (flow.vKept.capacity() != kept.capacity()) flow.bHeldChanged = 1;
}

cEdCommand& OwnRecord(cFlowInst& flow, cCmdInst& cmd) {
    const auto at = PlaceByIndex(flow.vEdits, cmd.nIndex);
    if (at != flow.vEdits.end() && at->nIndex == cmd.nIndex) {
        // Shared with a copy of the character: this one changes a copy of its own.
        if (at->record.use_count() > 1) at->record = std::make_shared<cEdCommand>(*at->record);
        cmd.pCmd = at->record.get();
        return *at->record;
    }
    cCmdEdit edit;
    edit.nIndex = cmd.nIndex;
    edit.record = std::make_shared<cEdCommand>(*RecordOf(flow, cmd.nIndex));
    cEdCommand& record = *edit.record;
    // Every change holds a record of its own: the count changes with each.
    flow.vEdits.insert(at, std::move(edit));
    flow.bHeldChanged = 1;
    cmd.pCmd = &record;
    return record;
}

cFlowInst* FlowOfCmd(FlowState& fs, const cCmdInst* cmd) {
    for (cFlowInst& flow : fs.vFlowInsts) {
        const cCmdInst* first = flow.vLive.data();
        if (!flow.vLive.empty() && cmd >= first && cmd < first + flow.vLive.size()) return &flow;
    }
    return nullptr;
}
