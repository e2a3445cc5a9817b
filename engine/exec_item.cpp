#include "engine/exec_item.h"

#include <vector>

#include "actors/hero.h"
#include "base/guarded_access.h"
#include "base/report_log.h"
#include "data/behaviour/flow_limits.h"
#include "data/stage/palette.h"
#include "data/stage/stage.h"
#include "engine/engine_ctx.h"
#include "engine/engine_flow_runner.h"
#include "engine/engine_host.h"
#include "engine/flow_ops.h"
#include "engine/flow_pass_mark.h"
#include "engine/flow_setup.h"
#include "engine/vocabulary.h"

namespace {

int32_t g_itemDepth = 0;  // game thread only

class ItemDepth {
public:
    ItemDepth() { ++g_itemDepth; }
    ~ItemDepth() { --g_itemDepth; }
    ItemDepth(const ItemDepth&) = delete;
    ItemDepth& operator=(const ItemDepth&) = delete;
};

const std::vector<cEdItem>* PaletteItems(int palette) {
    if (palette == GETITEM_COMMON) return &CommonPalette().items;
    if (palette != GETITEM_STAGE) return nullptr;
    cStageData* stage = GetEngineHost().Stage();
    return stage ? &stage->paletteItems : nullptr;
}

}  // namespace

int ExecGetItem(cCharaBase&, const cEdCommand& cmd) {
    EngineHost& host = GetEngineHost();
    cCharaBase* hero = host.Hero();
    if (!hero) return 0;
    const int palette = cmd.Param(GETITEM_PALETTE);
    const std::vector<cEdItem>* items = PaletteItems(palette);
    if (!items) return 0;
    int index = cmd.Param(GETITEM_INDEX);
    const cEdItem& item = cVector::At(*items, index);
    // The guarded access gave the first item for an index outside the list.
    if (index < 0 || static_cast<size_t>(index) >= items->size()) index = 0;
    if (g_itemDepth >= kMaxItemDepth) {
        WriteReport("Items getting items stopped at depth %d", kMaxItemDepth);
        return 0;
    }
    const ItemDepth depth;
    // The palette's list runs as written: no item object was made of it, so its loops were
    // never expanded and a loop command does nothing. What arrangement changes in it stays
    // with the stage (the palette itself stays as loaded).
    cItemCmdEdits* edits = host.TakenItemEdits(palette, index, item.commands);
    const auto asWritten = cCommandOrder(static_cast<uint32_t>(item.commands.size()));
    const int result = RunItemOrder(*hero, item.commands, asWritten, edits);
    // Going on (0) leaves an end that another command asked for in this step.
    if (result != 0) host.RequestStageEnd(result);
    return 0;
}

int ExecFlowChange(cCharaBase& taker, cEdCommand& cmd, int applyNow) {
    if (!applyNow && IsFlowPassRunning(taker) && GetEngineHost().Hero() == &taker) {
        if (auto* hero = dynamic_cast<cHero*>(&taker)) {
            hero->pendingItemCmds.push_back(cmd);
            return 0;
        }
    }
    const int flowId = static_cast<int8_t>(cmd.Param(FCHG_FLOW_ID));
    switch (cmd.Param(FCHG_MODE)) {
        case FLOWCHG_ADD: {
            SetupFlows(taker, cmd.flows, 1, -1);
            break;
        }
        case FLOWCHG_REPLACE: {
            const int at = RemoveFlowsById(taker, flowId);
            SetupFlows(taker, cmd.flows, 1, at);
            break;
        }
        case FLOWCHG_DELETE:
            RemoveFlowsById(taker, flowId);
            break;
        default:
            break;
    }
    return 0;
}

int ItemExecFlowChange(cCharaBase& taker, cEdCommand& cmd) {
    return ExecFlowChange(taker, cmd, 0);
}

void ApplyDeferredFlowChanges(cCharaBase& hero, std::vector<cEdCommand>& changes) {
    CtxScope scope({&hero, nullptr, nullptr});
    for (cEdCommand& change : changes) ExecFlowChange(hero, change, 1);
}
