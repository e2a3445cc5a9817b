#include "actors/flow_state.h"

#include <algorithm>
#include <cstdio>

#include "base/fnv_hash.h"
#include "data/record/record_json.h"

namespace {

template <class Vector>
auto FindIn(Vector& entries, int32_t i) {
    const auto at = PlaceByIndex(entries, i);
    return at != entries.end() && at->nIndex == i ? &*at : nullptr;
}

}  // namespace

int64_t SetupBytesOf(const cEdFlow& def) {
    int64_t bytes = sizeof(cFlowInst);
    for (const cEdCommand& cmd : def.commands) {
        if (static_cast<int8_t>(cmd.nKind) != CCMD_JUMP) continue;
        // The start holds a copy of the record.
        bytes += static_cast<int64_t>(sizeof(cJumpStart) - sizeof(cEdCommand)) + cmd.HeldBytes();
    }
    return bytes;
}

int64_t FlowsCost(const std::vector<cEdFlow>& flows) {
    int64_t cost = 0;
    for (const cEdFlow& def : flows) cost += SetupBytesOf(def);
    return cost;
}

std::string cCmdEdit::Text() const {
    if (!record) return {};
    const std::string& text = record->strText;
    if (text.size() <= kTextShownWhole) return rec::RecordToJson(*record).dump();
    // A long text shows by its length and hash: a crowd's thousands of records that share one
    // text dump their numbers, not the text a thousand times.
    cEdCommand numbers = *record;
    numbers.strText.clear();
    rec::Json json = rec::RecordToJson(numbers);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(
                      Fnv1a64(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    json["text"] = {{"bytes", text.size()}, {"fnv1a", hash}};
    return json.dump();
}

cCmdInst* cFlowInst::FindLive(int32_t i) {
    return FindIn(vLive, i);
}

const cCmdInst* cFlowInst::FindLive(int32_t i) const {
    return FindIn(vLive, i);
}

const cCmdInst* cFlowInst::FindKept(int32_t i) const {
    return vKept.empty() ? nullptr : vKept.Find(i);
}

const cCmdEdit* cFlowInst::FindEdit(int32_t i) const {
    return vEdits.empty() ? nullptr : vEdits.Find(i);
}

bool cFlowInst::IsDone(int32_t i) const {
    if (const cCmdInst* live = FindLive(i)) return live->bDone != 0;
    if (i >= nCur) return false;
    if (nImmediateFrom < 0) return true;
    if (i < nImmediateFrom) return false;
    // An immediate run runs the non-blocking commands from the flow operation on.
    const cEdCommand& cmd = SourceCmd(i);
    return static_cast<int8_t>(cmd.nKind) >= CCMD_FLOW_OP && cmd.bParallel != 0;
}

int64_t cFlowInst::HeldBytes() const {
    // A homing move's queue of points holds two at most, inside the live command's own bytes.
    return nSetupBytes + static_cast<int64_t>(vLive.capacity() * sizeof(cCmdInst)) +
           vKept.HeldBytes() + vCarried.HeldBytes() + vEdits.HeldBytes() + nEditBytes +
           static_cast<int64_t>(lstChanges.capacity() * sizeof(cParamChange));
}

std::vector<std::array<double, 3>> cFlowInst::JumpTimes() const {
    std::vector<std::array<double, 3>> times;
    if (!jumps) return times;
    for (const cJumpStart& jump : *jumps)
        times.push_back(
            {static_cast<double>(jump.nSource), jump.dSpeed, static_cast<double>(jump.nSteps)});
    return times;
}

const std::vector<cCmdAnimeCue>& cFlowInst::Cues() const {
    static const std::vector<cCmdAnimeCue> none;
    return cues ? *cues : none;
}

void FlowState::Relink() {
    for (size_t i = 0; i < vFlowInsts.size(); ++i) vFlowInsts[i].nIndex = static_cast<int32_t>(i);
}

std::vector<std::array<int32_t, 3>> FlowState::FlowKinds() const {
    std::vector<std::array<int32_t, 3>> kinds;
    kinds.reserve(vFlowInsts.size());
    for (const cFlowInst& inst : vFlowInsts) {
        if (inst.pFlow)
            kinds.push_back({inst.pFlow->nTrigger, inst.pFlow->nFlowId, inst.pFlow->nGroup});
        else
            kinds.push_back({0, 0, 0});
    }
    return kinds;
}

int64_t FlowState::ListBytes() const {
    return static_cast<int64_t>((vFlowInsts.capacity() - vFlowInsts.size()) * sizeof(cFlowInst)) +
           static_cast<int64_t>(animeReqs.size()) * kAnimeReqBytes +
           static_cast<int64_t>(lstItemChanges.capacity() * sizeof(cParamChange));
}

int64_t FlowState::HeldBytes() const {
    int64_t bytes = ListBytes();
    for (const cFlowInst& inst : vFlowInsts) bytes += inst.HeldBytes();
    return bytes;
}

int64_t FlowState::CountedBytes() const {
    int64_t bytes = held.Held();
    for (const cFlowInst& inst : vFlowInsts) bytes += inst.held.Held();
    return bytes;
}
