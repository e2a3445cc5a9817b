#include "engine/flow_step.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "actors/chara_base.h"
#include "actors/hero.h"
#include "base/format_string.h"
#include "base/guarded_access.h"
#include "base/report_log.h"
#include "data/behaviour/flow_bounds.h"
#include "data/database/frame_tables.h"
#include "engine/arrange.h"
#include "engine/cmd_table.h"
#include "engine/engine_ctx.h"
#include "engine/engine_host.h"
#include "engine/flow_cmds.h"
#include "engine/flow_cues.h"
#include "engine/flow_ops.h"
#include "engine/flow_pass_mark.h"
#include "engine/flow_setup.h"
#include "engine/immediate_runs.h"
#include "engine/vocabulary.h"

namespace {

int KindOf(const cCmdInst& cmd) {
    return cmd.pCmd ? SignedKind(cmd.pCmd->nKind) : 0;
}
bool IsBlocking(const cCmdInst& cmd) {
    return !cmd.pCmd || cmd.pCmd->bParallel == 0;
}

// A message that waits for nothing and refreshes nothing: a chain of these shows as one
// conversation.
bool IsPlainMessage(const cCmdInst& cmd) {
    return KindOf(cmd) == CCMD_MESSAGE && cmd.pCmd->Param(15) == 0 && cmd.pCmd->Param(6) == 0;
}

int GroupOf(const cFlowInst& flow) {
    return flow.pFlow ? static_cast<int8_t>(flow.pFlow->nGroup) : 0;
}
int TriggerOf(const cFlowInst& flow) {
    return flow.pFlow ? flow.pFlow->nTrigger : 0;
}

void Trace(EngineEvent::Kind kind, const cCharaBase& chara, const cFlowInst& flow, int cmd = -1,
           int cmdKind = -1) {
    GetEngineHost().Trace({kind, chara.mv.nObjId, flow.nIndex, cmd, cmdKind, 0});
}

// The early stop on vanishing is for characters: the hero never vanishes that way (a vanish
// command takes its HP instead), whoever operates a character.
bool IsHero(const cCharaBase& chara) {
    return dynamic_cast<const cHero*>(&chara) != nullptr;
}

}  // namespace

void EndFlowAtBound(cCharaBase& owner, cFlowInst& flow) {
    TellPastStageBound(PastStageBound::kFlowEnded,
                       StringPrintf("flow %d of \"%s\", whose run state could not grow, was "
                                    "ended there",
                                    flow.nIndex + 1, owner.def.strName.c_str()));
    StopFlow(owner, flow);
}

namespace {

// The flow of `owner` whose live list holds `cmd`, null for a command outside every flow.
cFlowInst* FlowHolding(cCharaBase& owner, const cCmdInst& cmd) {
    const EngineCtx& ctx = CurrentCtx();
    cFlowInst* flow = ctx.flow && ctx.chara == &owner ? ctx.flow : nullptr;
    if (!flow || flow->FindLive(cmd.nIndex) != &cmd) flow = FlowOfCmd(owner.flow, &cmd);
    return flow;
}

}  // namespace

cEdCommand* OwnCmdRecord(cCharaBase& owner, cCmdInst& cmd) {
    if (cFlowInst* flow = FlowHolding(owner, cmd)) return OwnRecord(*flow, cmd);
    // A command outside every flow (a test's own instance) changes the record it points at,
    // which its maker owns.
    return const_cast<cEdCommand*>(cmd.pCmd);
}

bool AskCmdRoom(cCharaBase& owner, const cCmdInst& cmd, int64_t more) {
    cFlowInst* flow = FlowHolding(owner, cmd);
    return !flow || AskToGrow(*flow, more);
}

void KeepCmdRecord(cCharaBase& owner, cCmdInst& cmd, cEdCommand record) {
    if (cFlowInst* flow = FlowHolding(owner, cmd)) {
        KeepRecord(*flow, cmd, std::move(record));
        return;
    }
    if (cmd.pCmd) *const_cast<cEdCommand*>(cmd.pCmd) = std::move(record);
}

void StartFlow(cCharaBase& owner, cFlowInst& flow) {
    flow.bRunning = 1;
    flow.nCur = 0;
    flow.nStep = 0;
    flow.bMsgChain = 0;
    // Every command below the current one that is not live is done: none is now. The live ones
    // past it stay live until the next step settles them, as a command running may be one.
    for (cCmdInst& cmd : flow.vLive) cmd.bDone = 0;
    flow.nImmediateFrom = -1;
    flow.bStarted = 1;
    ++flow.nRuns;
    Trace(EngineEvent::kFlowStart, owner, flow);
    const int group = GroupOf(flow);
    if (TriggerOf(flow) == TRIG_ALWAYS && group != 0) {
        cVector::At(owner.flow.vGroupRunning, group) = 1;
        cVector::At(owner.flow.vGroupStarted, group) = 1;
    }
    if (flow.CmdCount() == 0 || TriggerOf(flow) != TRIG_STAGE_START) return;
    RunImmediateCommands(owner, flow);
}

int StepFlow(cCharaBase& owner, cFlowInst& flow) {
    CtxScope scope({&owner, &flow, nullptr});
    flow.bBreak = 0;
    const int32_t count = flow.CmdCount();
    if (count == 0) return 1;
    const int32_t last = count - 1;
    const FlowListStamp lists(owner.flow);
    const uint32_t run = flow.nRuns;
    // Past the stage's flow bound what would grow ends its flow (never the hero's while the
    // reserve lasts): a command that cannot be kept, made live or given its own record.
    if (!SettleLive(flow)) {
        EndFlowAtBound(owner, flow);
        return 0;
    }
    // The commands up to the current one that are not done, in order: the live ones, then the
    // current one when the walk has not made it live yet.
    for (size_t pos = 0;; ++pos) {
        if (pos == flow.vLive.size()) {
            if (flow.nCur >= count || (pos > 0 && flow.vLive[pos - 1].nIndex >= flow.nCur)) break;
            if (!LiveCmd(flow, flow.nCur)) {
                EndFlowAtBound(owner, flow);
                return 0;
            }
        }
        cCmdInst& cmd = flow.vLive[pos];
        const int32_t i = cmd.nIndex;
        if (i > flow.nCur) break;
        if (cmd.bDone) continue;
        if (cmd.nRest == 0) {
            if (!RestartCmd(owner, flow, cmd)) {
                EndFlowAtBound(owner, flow);
                return 0;
            }
            if (IsBlocking(cmd) && !IsPlainMessage(cmd)) flow.bMsgChain = 0;
        }
        const int finished = TickCmd(owner, flow, cmd);
        if (FlowListStamp(owner.flow) != lists) return 0;
        // A command that started its own flow again or ended it has left nothing of this run
        // to mark: the step of that flow is over.
        if (flow.nRuns != run || !flow.bRunning || flow.bStopForever) return 0;
        // Any other halt (a pause, a deletion) still counts the command that finished as done
        // and moves the cursor past it, so a resumed flow goes on after it.
        if (!IsBlocking(cmd)) {
            if (finished) {
                cmd.bDone = 1;
                if (i == last) return 1;
            }
            if (i == flow.nCur) ++flow.nCur;  // the next command starts in this step too
            // A finished command the walk has passed, last of the live ones, leaves them now
            // as the next step's settling would take it: a loop of a hundred thousand
            // commands that each finish at once never holds them all live.
            if (finished && pos + 1 == flow.vLive.size() && i < flow.nCur) {
                if (!SettleLastLive(flow)) {
                    EndFlowAtBound(owner, flow);
                    return 0;
                }
                --pos;  // the next one comes to this place (wraps to 0 from the first)
            }
            if (flow.bBreak) return 0;
            continue;
        }
        if (!finished) {
            if (flow.bBreak) return 0;
            continue;
        }
        cmd.bDone = 1;
        Trace(EngineEvent::kCmdFinish, owner, flow, i, KindOf(cmd));
        if (IsPlainMessage(cmd)) flow.bMsgChain = 1;
        if (i == last) return 1;
        ++flow.nCur;  // the next command starts in the next step
        break;
    }
    if (flow.IsDone(last)) return 1;
    if (flow.nStep < INT32_MAX) ++flow.nStep;
    return 0;
}

void StopFlow(cCharaBase& owner, cFlowInst& flow) {
    if (!flow.bRunning) return;
    flow.bRunning = 0;
    flow.lstChanges.clear();
    ClearRests(flow);
    const int group = GroupOf(flow);
    if (group != 0) {
        cVector::At(owner.flow.vGroupEnded, group) = 1;
        owner.flow.bGroupEnded = 1;
    }
    Trace(EngineEvent::kFlowStop, owner, flow);
}

bool RestartCmd(cCharaBase& owner, cFlowInst& flow, cCmdInst& cmd) {
    cmd.nRest = cmd.nTime;
    cmd.bDone = 0;
    cmd.nCount = 0;
    cmd.bFirstDone = 0;
    cmd.dPhase1 = 0;
    cmd.dPhase2 = 0;
    // A jump takes off once per run of its command: a flow that runs again (the next press of
    // the hero's jump key, an enemy's jump loop) jumps again.
    cmd.bJumped = 0;
    if (KindOf(cmd) == CCMD_ARRANGE) return true;
    // Only a change aimed at the command's kind changes it: the others leave it the record it
    // shares with the flow.
    if (cmd.pCmd && ChangesReach(flow.lstChanges, *cmd.pCmd)) {
        cEdCommand* own = OwnCmdRecord(owner, cmd);
        if (!own) return false;
        ApplyParamChanges(flow, *own, owner);
    }
    flow.lstChanges.clear();
    return true;
}

int TickCmd(cCharaBase& owner, cFlowInst& flow, cCmdInst& cmd) {
    {
        CtxScope scope({&owner, &flow, &cmd});
        ExecCmd(owner, cmd);
    }
    if (cmd.nRest > INT_MIN) --cmd.nRest;
    if (cmd.nRest <= 0) {
        cmd.nRest = 0;
        return 1;
    }
    return 0;
}

int ExecCmd(cCharaBase& chara, cCmdInst& cmd) {
    if (!cmd.pCmd) return 0;
    const CharaCmdRow* row = FindCharaCmd(SignedKind(cmd.pCmd->nKind));
    if (!row) return 0;
    const EngineCtx& ctx = CurrentCtx();
    GetEngineHost().Trace({EngineEvent::kCmdExec, chara.mv.nObjId, ctx.flow ? ctx.flow->nIndex : -1,
                           -1, row->kind, cmd.nRest});
    return row->exec(chara, cmd);
}

int RunFlowPass(cCharaBase& chara, int dying) {
    if (StepFlowPass(chara, dying)) return 1;
    EndFlowPass(chara);
    return 0;
}

int StepFlowPass(cCharaBase& chara, int dying) {
    const FlowPassMark mark(chara);
    const ImmediateRunsPass passRuns;
    FlowState& fs = chara.flow;
    {
        CtxScope scope({&chara, nullptr, nullptr});
        StartCmdAnimes(chara);
        for (size_t i = 0; i < fs.vFlowInsts.size(); ++i) {
            cFlowInst& flow = fs.vFlowInsts[i];
            if (!flow.bRunning) continue;
            if (flow.CmdCount() == 0) {
                StopFlow(chara, flow);
                continue;
            }
            if (flow.bPaused || flow.bStopForever) continue;
            const int trigger = TriggerOf(flow);
            if (dying && trigger != TRIG_DIED) continue;
            const FlowListStamp lists(fs);
            const int finished = StepFlow(chara, flow);
            if (FlowListStamp(fs) != lists) break;  // the list changed under the pass
            if (finished == 1) StopFlow(chara, flow);
            // The rest of the flows wait for the removal or the defeat handling.
            if (chara.ch.bVanish && !IsHero(chara)) return 1;
            if (!dying && trigger != TRIG_DIED && chara.ch.nHp <= 0) return 1;
        }
    }
    return 0;
}

void EndFlowPass(cCharaBase& chara) {
    FlowState& fs = chara.flow;
    if (fs.bFlowDeletePending) {
        for (size_t i = 0; i < fs.vFlowInsts.size();) {
            if (fs.vFlowInsts[i].bDelete)
                RemoveFlow(chara, static_cast<int>(i));
            else
                ++i;
        }
        fs.bFlowDeletePending = 0;
    }
    // No count here: each place that ends or drops animation requests counts what they gave
    // back as it does, so a pass of a crowd does not walk every character's requests again.
    if (fs.bGroupEnded) {
        for (size_t g = 0; g < fs.vGroupEnded.size() && g < fs.vGroupRunning.size(); ++g) {
            if (fs.vGroupEnded[g]) {
                fs.vGroupEnded[g] = 0;
                fs.vGroupRunning[g] = 0;
            }
        }
        fs.bGroupEnded = 0;
    }
}

void StartCmdAnimes(cCharaBase& chara) {
    for (cFlowInst& flow : chara.flow.vFlowInsts) {
        // A flow stopped for good keeps running without stepping: its cue would fire forever.
        if (!flow.bRunning || flow.bPaused || flow.bStopForever || !flow.cues) continue;
        const auto [first, last] = CuesAt(flow, flow.nStep);
        for (const cCmdAnimeCue* at = first; at != last; ++at) {
            const cCmdAnimeCue& cue = *at;
            cAnimeReq req;
            req.bTimed = 1;
            req.nRemaining = cue.nLength;
            req.nHold = cue.nHold;
            req.nFlowSerial = flow.nSerial;
            req.bPaused = 0;
            const FrameTable& table = cVector::At(AnimeFrameTables, cue.nAnime);
            const std::span<const AnimeFrameRecord> row(table);
            req.player.SetPatternTable(std::span<const std::span<const AnimeFrameRecord>>(&row, 1));
            req.player.SetPattern(0, 1);
            if (cue.nSkip != 0) req.player.Advance(cue.nSkip);
            if (cue.nHold >= 2 && cue.bHoldAction) {
                const int action = req.player.FirstLockedFrame(0);
                if (action >= 0) req.player.LengthenFrame(0, action, cue.nHold - 1);
            }
            if (!AskAnimeRoom(chara.flow, req)) break;
            chara.flow.animeReqs.push_back(std::move(req));
        }
    }
}

bool AskAnimeRoom(FlowState& fs, const cAnimeReq& req) {
    using Reqs = decltype(fs.animeReqs);
    // Its node, and what its player holds (a copy of the patterns it plays).
    return AskToGrow(fs, state::kListNodeBytes + static_cast<int64_t>(sizeof(Reqs::value_type)) +
                             state::HeapBytes(req));
}
