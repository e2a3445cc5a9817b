#include "data/stage/definition_loops.h"

#include "base/message_box.h"
#include "data/behaviour/flow_loops.h"
#include "platform/text_encoding.h"

namespace {

thread_local int32_t t_loopsCut = 0;

}  // namespace

int32_t BoundDefinitionLoops(std::vector<cEdChara>& charas, std::vector<cEdItem>& items,
                             const char* what, const ReadContext& ctx) {
    int32_t cut = 0;
    for (size_t n = 0; n < charas.size(); ++n) {
        // The bound depends on the flows alone: flows shared with a definition already bounded
        // (a palette entry inherited) stay shared, and only flows with a loop can be cut.
        cFlowList& flows = charas[n].flows;
        if (flows.LoopsBounded()) continue;
        const bool cutHere = FlowsHaveLoops(flows) && BoundCharaFlowLoops(flows.Edit());
        flows.MarkLoopsBounded();
        if (!cutHere) continue;
        ctx.NoteRepair("%s character %zu: loops expand past %d commands, cut there", what, n,
                       kMaxFlowCommands);
        ++cut;
    }
    for (size_t n = 0; n < items.size(); ++n) {
        if (!BoundCommandLoops(items[n].commands)) continue;
        ctx.NoteRepair("%s item %zu: loops expand past %d commands, cut there", what, n,
                       kMaxFlowCommands);
        ++cut;
    }
    t_loopsCut += cut;
    return cut;
}

int32_t TakeLoopsCut() {
    const int32_t cut = t_loopsCut;
    t_loopsCut = 0;
    return cut;
}

void ShowLoopsCutBox(const std::string& file) {
    ErrorBoxF(SJ("%s のループはコマンド数の上限（%d）を超えるため、上限で打ち切りました！").c_str(),
              file.c_str(), kMaxFlowCommands);
}
