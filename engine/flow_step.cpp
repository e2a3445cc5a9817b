#include "engine/flow_step.h"

#include <algorithm>
#include <climits>

#include "actors/chara_base.h"
#include "base/guarded_access.h"
#include "base/report_log.h"
#include "data/database/frame_tables.h"
#include "engine/arrange.h"
#include "engine/cmd_table.h"
#include "engine/engine_ctx.h"
#include "engine/engine_host.h"
#include "engine/flow_ops.h"
#include "engine/flow_pass_mark.h"
#include "engine/vocabulary.h"

namespace {

// A command that does not start before this kind is skipped by a stage-start flow: movements,
// the jump, attacks and summons need the stage running.
constexpr int kFirstStageStartKind = CCMD_FLOW_OP;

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

bool IsHeroLike(const cCharaBase& chara) {
    return chara.mv.nOperator == 0;
}

// Where a character's flow lists lie. Executors that change their own character's flows defer
// it to the end of the pass; should one not, the instance being stepped may have moved, and
// the step must end without touching it.
struct FlowListStamp {
    explicit FlowListStamp(const FlowState& fs)
        : insts(fs.vFlowInsts.data()),
          instCount(fs.vFlowInsts.size()),
          defs(fs.vFlowDefs.data()),
          defCount(fs.vFlowDefs.size()) {}
    bool operator==(const FlowListStamp&) const = default;

    const cFlowInst* insts;
    size_t instCount;
    const cEdFlow* defs;
    size_t defCount;
};

}  // namespace

cEdCommand& CmdDef(cCmdInst& cmd) {
    // Instances point into their character's own definitions, which are never const objects.
    return const_cast<cEdCommand&>(*cmd.pCmd);
}

void StartFlow(cCharaBase& owner, cFlowInst& flow) {
    flow.bRunning = 1;
    flow.nCur = 0;
    flow.nStep = 0;
    flow.bMsgChain = 0;
    for (cCmdInst& cmd : flow.vCmds) cmd.bDone = 0;
    flow.nDoneBelow = 0;
    flow.bStarted = 1;
    Trace(EngineEvent::kFlowStart, owner, flow);
    const int group = GroupOf(flow);
    if (TriggerOf(flow) == TRIG_ALWAYS && group != 0) {
        cVector::At(owner.flow.vGroupRunning, group) = 1;
        cVector::At(owner.flow.vGroupStarted, group) = 1;
    }
    if (flow.vCmds.empty() || TriggerOf(flow) != TRIG_STAGE_START) return;

    // A stage-start flow runs its immediate commands within the stage set-up and ends.
    CtxScope scope({&owner, &flow, nullptr});
    flow.bBreak = 0;
    for (flow.nCur = 0; flow.nCur < static_cast<int32_t>(flow.vCmds.size()); ++flow.nCur) {
        cCmdInst& cmd = flow.vCmds[static_cast<size_t>(flow.nCur)];
        if (KindOf(cmd) < kFirstStageStartKind || IsBlocking(cmd)) continue;
        RestartCmd(owner, flow, cmd);
        if (!TickCmd(owner, flow, cmd))
            WriteGameLogF("%s", "使用時間0なので、ここにくることはあり得ないはず！");
        if (flow.bBreak) break;
        cmd.bDone = 1;
    }
    StopFlow(owner, flow);
}

int StepFlow(cCharaBase& owner, cFlowInst& flow) {
    CtxScope scope({&owner, &flow, nullptr});
    flow.bBreak = 0;
    const int32_t count = static_cast<int32_t>(flow.vCmds.size());
    if (count == 0) return 1;
    const int32_t last = count - 1;
    const FlowListStamp lists(owner.flow);
    for (int32_t i = std::max(flow.nDoneBelow, 0); i <= flow.nCur && i < count; ++i) {
        cCmdInst& cmd = flow.vCmds[static_cast<size_t>(i)];
        if (cmd.bDone) {
            if (i == flow.nDoneBelow) ++flow.nDoneBelow;
            continue;
        }
        if (cmd.nRest == 0) {
            RestartCmd(owner, flow, cmd);
            if (IsBlocking(cmd) && !IsPlainMessage(cmd)) flow.bMsgChain = 0;
        }
        const int finished = TickCmd(owner, flow, cmd);
        if (FlowListStamp(owner.flow) != lists) return 0;
        // An executor that stopped or restarted its own flow ends this step of it at once,
        // before the command counts as done.
        if (flow.bBreak) return 0;
        if (!IsBlocking(cmd)) {
            if (finished) {
                cmd.bDone = 1;
                if (i == last) return 1;
            }
            if (i == flow.nCur) ++flow.nCur;  // the next command starts in this step too
            continue;
        }
        if (!finished) continue;
        cmd.bDone = 1;
        Trace(EngineEvent::kCmdFinish, owner, flow, i, KindOf(cmd));
        if (IsPlainMessage(cmd)) flow.bMsgChain = 1;
        if (i == last) return 1;
        ++flow.nCur;  // the next command starts in the next step
        break;
    }
    if (flow.vCmds[static_cast<size_t>(last)].bDone) return 1;
    if (flow.nStep < INT32_MAX) ++flow.nStep;
    return 0;
}

void StopFlow(cCharaBase& owner, cFlowInst& flow) {
    if (!flow.bRunning) return;
    flow.bRunning = 0;
    flow.lstChanges.clear();
    for (cCmdInst& cmd : flow.vCmds) cmd.nRest = 0;
    const int group = GroupOf(flow);
    if (group != 0) {
        cVector::At(owner.flow.vGroupEnded, group) = 1;
        owner.flow.bGroupEnded = 1;
    }
    Trace(EngineEvent::kFlowStop, owner, flow);
}

void RestartCmd(cCharaBase& owner, cFlowInst& flow, cCmdInst& cmd) {
    cmd.nRest = cmd.nTime;
    cmd.bDone = 0;
    const cCmdInst* first = flow.vCmds.data();
    if (&cmd >= first && &cmd < first + flow.nDoneBelow)
        flow.nDoneBelow = static_cast<int32_t>(&cmd - first);
    cmd.nCount = 0;
    cmd.bFirstDone = 0;
    cmd.dPhase1 = 0;
    cmd.dPhase2 = 0;
    // A jump takes off once per run of its command: a flow that runs again (the next press of
    // the hero's jump key, an enemy's jump loop) jumps again.
    cmd.bJumped = 0;
    if (KindOf(cmd) == CCMD_ARRANGE) return;
    if (cmd.pCmd) ApplyParamChanges(flow, CmdDef(cmd), owner);
    flow.lstChanges.clear();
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
    FlowState& fs = chara.flow;
    {
        CtxScope scope({&chara, nullptr, nullptr});
        StartCmdAnimes(chara);
        for (size_t i = 0; i < fs.vFlowInsts.size(); ++i) {
            cFlowInst& flow = fs.vFlowInsts[i];
            if (!flow.bRunning) continue;
            if (flow.vCmds.empty()) {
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
            if (!IsHeroLike(chara) && chara.ch.bVanish) return 1;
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
        if (!flow.bRunning || flow.bPaused || flow.bStopForever) continue;
        for (const cCmdAnimeCue& cue : flow.vCues) {
            if (cue.nStartStep != flow.nStep) continue;
            cAnimeReq& req = chara.flow.animeReqs.emplace_back();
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
        }
    }
}
