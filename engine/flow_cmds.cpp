#include "engine/flow_cmds.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/cmd_start.h"
#include "engine/cmd_table.h"
#include "engine/flow_setup.h"

namespace {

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

// The field whose value a finished command i carries to its next run, null when its kind
// carries none.
int32_t cCmdInst::*CarriedOf(const cFlowInst& flow, int32_t i) {
    const CharaCmdRow* row = FindCharaCmd(SignedKind(flow.SourceCmd(i).nKind));
    return row ? row->carried : nullptr;
}

// Keeps the value a finished command leaves for its next run where set-up gives another, and
// forgets one set-up gives. False when the bound had no room for the change: the place keeps
// what it had.
bool KeepCarried(cFlowInst& flow, const cCmdInst& finished) {
    const int32_t i = finished.nIndex;
    int32_t cCmdInst::*const carried = CarriedOf(flow, i);
    if (!carried) return true;
    const int32_t value = finished.*carried;
    const std::optional<int32_t> before = flow.vCarried.Find(i);
    if (before == value) return true;
    const bool setUp = value == SetUpCmd(flow, i).*carried;
    if (setUp && !before) return true;
    return GrowListOf(flow, flow.vCarried, flow.vCarried.GrowthOfChange(), [&] {
        if (setUp)
            flow.vCarried.Erase(i);
        else
            flow.vCarried.Put(i, value);
    });
}

// Keeps what a command leaving the live list keeps: a running one its whole state, a finished
// one the value it carries. False when the bound had no room to keep it.
bool Keep(cFlowInst& flow, const cCmdInst& leaving) {
    // The common case, and the one a loop of moves meets at every command.
    if (leaving.nRest == 0) return KeepCarried(flow, leaving);
    // Left running by a start of its flow: it goes on where it was.
    cCmdInst state = leaving;
    state.bDone = 0;
    state.pCmd = nullptr;
    const cCmdInst* there = flow.vKept.Find(state.nIndex);
    const int64_t more = cPlaceMap<cCmdInst>::EntryBytes(state) -
                         (there ? cPlaceMap<cCmdInst>::EntryBytes(*there) : 0);
    return GrowListOf(flow, flow.vKept, more, [&] { flow.vKept.Put(std::move(state)); });
}

// The state of finished command i: what set-up gives it, with the value its last run carried.
cCmdInst FinishedState(const cFlowInst& flow, int32_t i) {
    cCmdInst state = SetUpCmd(flow, i);
    if (flow.vCarried.Empty()) return state;
    if (int32_t cCmdInst::*const carried = CarriedOf(flow, i)) {
        if (const std::optional<int32_t> value = flow.vCarried.Find(i)) state.*carried = *value;
    }
    return state;
}

}  // namespace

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
        state = FinishedState(flow, i);
    }
    state.bDone = flow.IsDone(i) ? 1 : 0;
    return state;
}

cCmdInst* LiveCmd(cFlowInst& flow, int32_t i) {
    // The walk meets commands in order: the new one is almost always the last.
    auto at = flow.vLive.empty() || flow.vLive.back().nIndex < i ? flow.vLive.end()
                                                                 : PlaceByIndex(flow.vLive, i);
    if (at != flow.vLive.end() && at->nIndex == i) return &*at;
    const cCmdInst* kept = flow.FindKept(i);
    cCmdInst state = kept ? *kept : FinishedState(flow, i);
    // A kept state moves from its entry into the live list.
    const int64_t more = MoreForOneMore(flow.vLive) + state::HeapBytes(state) -
                         (kept ? cPlaceMap<cCmdInst>::EntryBytes(*kept) : 0);
    if (!AskToGrow(flow, more)) return nullptr;
    if (flow.vLive.size() == flow.vLive.capacity()) {
        const auto offset = at - flow.vLive.begin();
        flow.vLive.reserve(std::max<size_t>(flow.vLive.size() * 2, 1));
        at = flow.vLive.begin() + offset;
    }
    if (kept) {
        flow.vKept.Erase(i);
        state.pCmd = RecordOf(flow, i);
    }
    // Not done: a command the walk reaches below the current one is one the run left.
    state.bDone = 0;
    // The count already took `more`, exactly what joined: no walk of the live list, which a
    // non-blocking loop fills with thousands of commands in one step.
    return &*flow.vLive.insert(at, std::move(state));
}

bool SettleLive(cFlowInst& flow) {
    bool kept = true;
    auto keepLive = flow.vLive.begin();
    for (auto it = flow.vLive.begin(); it != flow.vLive.end(); ++it) {
        const bool leaves = (it->bDone && it->nIndex < flow.nCur) || it->nIndex > flow.nCur;
        if (!leaves) {
            if (keepLive != it) *keepLive = std::move(*it);
            ++keepLive;
            continue;
        }
        kept = Keep(flow, *it) && kept;
        // What it held goes with it (or with its kept state).
        GiveBackLeaving(flow, *it);
    }
    flow.vLive.erase(keepLive, flow.vLive.end());
    return kept;
}

bool SettleLastLive(cFlowInst& flow) {
    if (flow.vLive.empty() || !Keep(flow, flow.vLive.back())) return false;
    GiveBackLeaving(flow, flow.vLive.back());
    flow.vLive.pop_back();
    return true;
}

void ClearRests(cFlowInst& flow) {
    for (cCmdInst& cmd : flow.vLive) cmd.nRest = 0;
    if (flow.vKept.empty()) return;
    // The running states give back more than the values they carry take: each keeps its value
    // in the room its state leaves (one the bound refused leaves what its place had).
    std::vector<cCmdInst> finished(flow.vKept.begin(), flow.vKept.end());
    ChangeListOf(flow, flow.vKept, [&] { flow.vKept.clear(); });
    for (cCmdInst& state : finished) {
        state.nRest = 0;
        KeepCarried(flow, state);
    }
}

cEdCommand* OwnRecord(cFlowInst& flow, cCmdInst& cmd) {
    cEdCommand* own = nullptr;
    bool there = false;
    ChangeListOf(flow, flow.vEdits, [&] {
        there = flow.vEdits.Change(cmd.nIndex, [&](cCmdEdit& edit) {
            // Shared with a copy of the character, which counts it as its own too: this one
            // changes a copy of its own, which holds no more than it counted.
            if (edit.record.use_count() > 1)
                edit.record = std::make_shared<cEdCommand>(*edit.record);
            own = edit.record.get();
        });
    });
    if (!there && KeepRecord(flow, cmd, *RecordOf(flow, cmd.nIndex)))
        own = flow.vEdits.Find(cmd.nIndex)->record.get();
    if (own) cmd.pCmd = own;
    return own;
}

bool KeepRecord(cFlowInst& flow, cCmdInst& cmd, cEdCommand record) {
    cCmdEdit edit{cmd.nIndex, std::make_shared<cEdCommand>(std::move(record))};
    const cCmdEdit* before = flow.vEdits.Find(cmd.nIndex);
    const int64_t more = cPlaceMap<cCmdEdit>::EntryBytes(edit) -
                         (before ? cPlaceMap<cCmdEdit>::EntryBytes(*before) : 0);
    return GrowListOf(flow, flow.vEdits, more, [&] {
        cmd.pCmd = edit.record.get();
        flow.vEdits.Put(std::move(edit));
    });
}

bool QueueChange(cFlowInst& flow, const cParamChange& change) {
    if (!RoomForOneMore(flow, flow.lstChanges)) return false;
    flow.lstChanges.push_back(change);
    return true;
}

cFlowInst* FlowOfCmd(FlowState& fs, const cCmdInst* cmd) {
    for (cFlowInst& flow : fs.vFlowInsts) {
        const cCmdInst* first = flow.vLive.data();
        if (!flow.vLive.empty() && cmd >= first && cmd < first + flow.vLive.size()) return &flow;
    }
    return nullptr;
}
