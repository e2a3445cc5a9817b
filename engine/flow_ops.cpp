#include "engine/flow_ops.h"

#include "actors/chara_base.h"
#include "base/guarded_access.h"
#include "engine/engine_host.h"
#include "engine/flow_cmds.h"
#include "engine/flow_step.h"

namespace {

void Trace(EngineEvent::Kind kind, const cCharaBase& chara, const cFlowInst& flow) {
    GetEngineHost().Trace({kind, chara.mv.nObjId, flow.nIndex, -1, -1, flow.nSerial});
}

// Erases instance `index` (its definition goes with it); the caller relinks.
void EraseFlow(FlowState& fs, size_t index) {
    if (index < fs.vFlowInsts.size()) fs.vFlowInsts.erase(fs.vFlowInsts.begin() + index);
}

}  // namespace

void PauseFlow(cFlowInst& flow) {
    flow.bPaused = 1;
}

void ResumeFlow(cFlowInst& flow) {
    flow.bPaused = 0;
}

void StopFlowForever(cCharaBase& owner, cFlowInst& flow) {
    flow.bStopForever = 1;
    Trace(EngineEvent::kFlowStopForever, owner, flow);
    if (!flow.bRunning) return;
    ClearRests(flow);
    const int group = flow.pFlow ? static_cast<int8_t>(flow.pFlow->nGroup) : 0;
    if (group != 0) {
        cVector::At(owner.flow.vGroupEnded, group) = 1;
        owner.flow.bGroupEnded = 1;
    }
}

void RemoveFlow(cCharaBase& chara, int i) {
    FlowState& fs = chara.flow;
    if (fs.vFlowInsts.empty()) {
        cVector::At(fs.vFlowInsts, i);  // reported; there is nothing to remove
        return;
    }
    cFlowInst& flow = cVector::At(fs.vFlowInsts, i);
    StopFlow(chara, flow);
    Trace(EngineEvent::kFlowRemove, chara, flow);
    DropFlowAnimes(chara, flow.nSerial);
    EraseFlow(fs, static_cast<size_t>(flow.nIndex));
    RelinkFlows(chara);
}

int RemoveFlowsById(cCharaBase& chara, int flowId) {
    FlowState& fs = chara.flow;
    if (flowId == 0) {
        for (cFlowInst& flow : fs.vFlowInsts) StopFlow(chara, flow);
        fs.vFlowInsts.clear();
        fs.animeReqs.clear();
        RelinkFlows(chara);
        return 0;
    }
    int first = -1;
    for (size_t i = 0; i < fs.vFlowInsts.size();) {
        cFlowInst& flow = fs.vFlowInsts[i];
        const int id = flow.pFlow ? static_cast<int8_t>(flow.pFlow->nFlowId) : 0;
        if (id == 0 || id != flowId) {
            ++i;
            continue;
        }
        StopFlow(chara, flow);
        if (first < 0) first = static_cast<int>(i);
        Trace(EngineEvent::kFlowRemove, chara, flow);
        DropFlowAnimes(chara, flow.nSerial);
        EraseFlow(fs, i);
        RelinkFlows(chara);
    }
    return first;
}

void SetFlowInsts(cCharaBase& chara, const std::vector<cFlowInst>& insts) {
    chara.flow.vFlowInsts = insts;
    RelinkFlows(chara);
}

void RelinkFlows(cCharaBase& chara) {
    ++chara.flow.nListChanges;
    chara.flow.Relink();
    Recount(chara.flow);
}

void DropFlowAnimes(cCharaBase& chara, int serial) {
    if (chara.flow.animeReqs.remove_if(
            [serial](const cAnimeReq& r) { return r.nFlowSerial == serial; }) > 0)
        Recount(chara.flow);
}

void StopFlowAnimes(cCharaBase& chara, int serial) {
    auto& reqs = chara.flow.animeReqs;
    bool ended = false;
    for (auto it = reqs.begin(); it != reqs.end();) {
        if (it->nFlowSerial != serial) {
            ++it;
        } else if (static_cast<int64_t>(it->nRemaining) + it->nHold < 1) {
            it = reqs.erase(it);
            ended = true;
        } else {
            it->bPaused = 1;
            ++it;
        }
    }
    if (ended) Recount(chara.flow);
}

void ResumeFlowAnimes(cCharaBase& chara, int serial) {
    for (cAnimeReq& r : chara.flow.animeReqs)
        if (r.nFlowSerial == serial) r.bPaused = 0;
}
