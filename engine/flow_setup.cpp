#include "engine/flow_setup.h"

#include <algorithm>
#include <memory>

#include "actors/chara_base.h"
#include "actors/hero.h"
#include "base/format_string.h"
#include "base/report_log.h"
#include "base/saturate.h"
#include "data/behaviour/flow_bounds.h"
#include "data/system/behaviour_switches.h"
#include "engine/cmd_start.h"
#include "engine/cmd_table.h"
#include "engine/engine_host.h"
#include "engine/flow_cues.h"
#include "engine/flow_ops.h"
#include "engine/flow_step.h"

namespace {

// The jump commands of a flow as written, with their starts worked out for the character.
std::shared_ptr<const std::vector<cJumpStart>> JumpStarts(const cEdFlow& def,
                                                          const cCharaBase& chara, int32_t f) {
    const auto isJump = [](const cEdCommand& cmd) { return SignedKind(cmd.nKind) == CCMD_JUMP; };
    const auto count = std::count_if(def.commands.begin(), def.commands.end(), isJump);
    if (count == 0) return nullptr;
    // Made to size: what SetupBytesOf asked for.
    auto jumps = std::make_shared<std::vector<cJumpStart>>();
    jumps->reserve(static_cast<size_t>(count));
    for (size_t k = 0; k < def.commands.size(); ++k) {
        const cEdCommand& cmd = def.commands[k];
        if (isJump(cmd)) jumps->push_back(MakeJumpStart(cmd, static_cast<uint32_t>(k), chara, f));
    }
    return jumps;
}

// The hero's own flows take the reserve of the stage's flow bound: no crowd stops the player.
FlowGrower GrowerOf(const cCharaBase& chara) {
    return dynamic_cast<const cHero*>(&chara) ? FlowGrower::kHero : FlowGrower::kCrowd;
}

void BuildInstance(cCharaBase& chara, cFlowInst& inst, const cFlowList& list, size_t j,
                   const std::shared_ptr<const cListExpansion>& expansion, int32_t f) {
    FlowState& fs = chara.flow;
    const cEdFlow& def = list[j];
    inst.source = list;
    inst.pFlow = &def;
    const cCommandOrder& order = expansion->orders[j];
    inst.order =
        order.AsWritten() ? nullptr : std::shared_ptr<const cCommandOrder>(expansion, &order);
    inst.nSerial = fs.nFlowSerial++;
    inst.facts.nClone = chara.mv.nClone;
    inst.facts.bFacingRight = chara.def.nFacing != 0 ? 1 : 0;
    inst.facts.nStepsPerFrame = f;
    inst.facts.bKeepNegativeTime = CompatNegativeTime() ? 1 : 0;
    inst.jumps = JumpStarts(def, chara, f);
    inst.vLive.clear();
    inst.vKept.clear();
    inst.vCarried.Clear();
    inst.vEdits.clear();
    inst.lstChanges.clear();
    ScheduleCues(inst);
    // Asked for with every flow the character gains, before it was built.
    inst.held.SetGrower(GrowerOf(chara));
    Recount(inst);
}

// What the flows weighed last cost: a summon of 127 characters asks 127 times in a row, and a
// crowd of one definition is set up one by one. Holding the list keeps it from changing under
// the cost (a change copies it first). Game thread.
int64_t CostOf(const cFlowList& flows) {
    static cFlowList weighed;
    static int64_t cost = 0;
    if (flows.empty()) return 0;
    if (!flows.SharesWith(weighed)) {
        weighed = flows;
        cost = FlowsCost(flows.List());
    }
    return cost;
}

}  // namespace

bool RoomToSummon(const cFlowList& flows) {
    const int64_t cost = CostOf(flows);
    if (StageFlowRoomFor(cost)) return true;
    TellPastStageBound(PastStageBound::kSummonRefused,
                       StringPrintf("summons of characters that hold %lld bytes make nothing",
                                    static_cast<long long>(cost)));
    return false;
}

int32_t TenthsToSteps(int64_t tenths, int32_t stepsPerFrame) {
    return SaturateInt32(tenths * stepsPerFrame * 6);
}

int SetupFlows(cCharaBase& chara, const cFlowList& defs, int insert, int index) {
    FlowState& fs = chara.flow;
    const int32_t f = GetEngineHost().StepsPerFrame();
    // Held: `defs` may be the flows nested in a command of a list this set-up lets go.
    const cFlowList given = defs;
    const size_t count = given.size();
    // A rebuild gives back what the character's flows hold now.
    int64_t freed = 0;
    if (insert == 0)
        for (const cFlowInst& inst : fs.vFlowInsts) freed += inst.held.Held();
    // The list of instances grows to hold them: the room it keeps beyond them is the list's.
    const size_t kept = insert == 0 ? 0 : fs.vFlowInsts.size();
    const size_t capacity = fs.vFlowInsts.capacity();
    const size_t needed = kept + count;
    const size_t grown = needed <= capacity ? capacity : std::max(needed, 2 * capacity);
    const auto spare = [](size_t room, size_t used) {
        return static_cast<int64_t>((room - used) * sizeof(cFlowInst));
    };
    const int64_t listMore = spare(grown, needed) - spare(capacity, fs.vFlowInsts.size());
    if (count > 0 && !StageFlowRoomFor(CostOf(given) - freed + listMore)) {
        TellPastStageBound(PastStageBound::kFlowsNotGained,
                           StringPrintf("\"%s\" did not gain its %zu flows, nor will any "
                                        "character past the bound",
                                        chara.def.strName.c_str(), count));
        if (insert == 0) fs.vFlowInsts.clear();
        Recount(fs);
        return 0;
    }
    const auto expansion = ExpansionOf(given);
    fs.vFlowInsts.reserve(grown);
    size_t first = 0;
    if (insert == 0) {
        fs.vFlowInsts.clear();
        fs.vFlowInsts.resize(count);
    } else {
        first = (index >= 0 && static_cast<size_t>(index) < fs.vFlowInsts.size())
                    ? static_cast<size_t>(index)
                    : fs.vFlowInsts.size();
        fs.vFlowInsts.insert(fs.vFlowInsts.begin() + static_cast<std::ptrdiff_t>(first), count,
                             cFlowInst{});
    }
    for (size_t j = 0; j < count; ++j) {
        cFlowInst& inst = fs.vFlowInsts[first + j];
        BuildInstance(chara, inst, given, j, expansion, f);
        // A key sequence already held when the flow arrives does not fire it.
        if (insert != 0) inst.bMatchedLast = given[j].bKeyRepeat == 0 ? 1 : 0;
    }
    fs.held.SetGrower(GrowerOf(chara));
    RelinkFlows(chara);
    return static_cast<int>(count);
}
