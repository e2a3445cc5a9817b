#include "engine/flow_setup.h"

#include <algorithm>
#include <memory>

#include "actors/chara_base.h"
#include "base/format_string.h"
#include "base/report_log.h"
#include "data/behaviour/flow_bounds.h"
#include "data/system/behaviour_switches.h"
#include "engine/cmd_start.h"
#include "engine/cmd_table.h"
#include "engine/engine_host.h"
#include "engine/flow_cues.h"
#include "engine/flow_ops.h"
#include "engine/flow_step.h"

namespace {

int32_t SaturateInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Game thread: the stage's refusals are told once.
bool g_boundNoted = false;

// The jump commands of a flow as written, with their starts worked out for the character.
std::shared_ptr<const std::vector<cJumpStart>> JumpStarts(const cEdFlow& def,
                                                          const cCharaBase& chara, int32_t f) {
    std::shared_ptr<std::vector<cJumpStart>> jumps;
    for (size_t k = 0; k < def.commands.size(); ++k) {
        const cEdCommand& cmd = def.commands[k];
        if (SignedKind(cmd.nKind) != CCMD_JUMP) continue;
        if (!jumps) jumps = std::make_shared<std::vector<cJumpStart>>();
        jumps->push_back(MakeJumpStart(cmd, static_cast<uint32_t>(k), chara, f));
    }
    return jumps;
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
    inst.bKeptRunning = 0;
    inst.vEdits.clear();
    ScheduleCues(inst);
}

}  // namespace

void ReportPastStageBound(bool& noted, const std::string& what) {
    if (noted) return;
    noted = true;
    WriteReport("The characters on the stage hold %lld bytes of flow state (bound %lld): %s",
                static_cast<long long>(cFlowBytesHeld::Total()),
                static_cast<long long>(kMaxStageFlowBytes), what.c_str());
}

int32_t TenthsToSteps(int64_t tenths, int32_t stepsPerFrame) {
    return SaturateInt32(tenths * stepsPerFrame * 6);
}

int64_t FlowsCost(const std::vector<cEdFlow>& flows) {
    int64_t cost = 0;
    for (const cEdFlow& def : flows) {
        cost += static_cast<int64_t>(sizeof(cFlowInst) + sizeof(cCmdInst));
        cost += static_cast<int64_t>(def.keySteps.size() * sizeof(const cEdKeyStep*));
        for (const cEdCommand& cmd : def.commands)
            if (SignedKind(cmd.nKind) == CCMD_JUMP) cost += sizeof(cJumpStart);
    }
    return cost;
}

void ResetStageBoundNote() {
    g_boundNoted = false;
    ResetLiveBoundNote();
}

int SetupFlows(cCharaBase& chara, const cFlowList& defs, int insert, int index) {
    FlowState& fs = chara.flow;
    const int32_t f = GetEngineHost().StepsPerFrame();
    // Held: `defs` may be the flows nested in a command of a list this set-up lets go.
    const cFlowList given = defs;
    const size_t count = given.size();
    const int64_t room = StageFlowRoom() + (insert == 0 ? fs.held.Held() : 0);
    if (count > 0 && FlowsCost(given) > room) {
        // The first refusal of a stage is told in the report.
        ReportPastStageBound(g_boundNoted,
                             StringPrintf("\"%s\" did not gain its %zu flows, nor will any "
                                          "character past the bound",
                                          chara.def.strName.c_str(), count));
        if (insert == 0) {
            fs.vFlowInsts.clear();
            fs.held.Hold(fs.HeldBytes());
        }
        return 0;
    }
    const auto expansion = ExpansionOf(given);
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
    RelinkFlows(chara);
    fs.held.Hold(fs.HeldBytes());
    return static_cast<int>(count);
}
