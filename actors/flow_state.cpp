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
    int64_t jumps = 0;
    int64_t records = 0;
    for (const cEdCommand& cmd : def.commands) {
        if (static_cast<int8_t>(cmd.nKind) != CCMD_JUMP) continue;
        ++jumps;
        records += state::HeapBytes(cmd);
    }
    int64_t bytes = sizeof(cFlowInst);
    // The starts lie in a list made to size, held by a shared pointer.
    if (jumps > 0)
        bytes += state::kSharedCountBytes + static_cast<int64_t>(sizeof(std::vector<cJumpStart>)) +
                 jumps * static_cast<int64_t>(sizeof(cJumpStart)) + records;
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

int64_t FlowState::HeldBytes() const {
    int64_t bytes = HolderBytes(*this);
    for (const cFlowInst& inst : vFlowInsts) bytes += HolderBytes(inst);
    return bytes;
}

int64_t FlowState::WalkedBytes() const {
    // The instances count their own places in the list: the list's walk leaves them out.
    int64_t bytes = state::WalkedHeapBytes(*this);
    for (const cFlowInst& inst : vFlowInsts)
        bytes += static_cast<int64_t>(sizeof(cFlowInst)) + state::WalkedHeapBytes(inst);
    return bytes;
}

int64_t FlowState::CountedBytes() const {
    int64_t bytes = held.Held();
    for (const cFlowInst& inst : vFlowInsts) bytes += inst.held.Held();
    return bytes;
}
