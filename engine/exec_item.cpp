#include "engine/exec_item.h"

#include <vector>

#include "actors/hero.h"
#include "base/guarded_access.h"
#include "base/report_log.h"
#include "data/stage/palette.h"
#include "data/stage/stage.h"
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

const cEdItem* PaletteItem(int palette, int index) {
    if (palette == GETITEM_COMMON) return &cVector::At(CommonPalette().items, index);
    if (palette != GETITEM_STAGE) return nullptr;
    cStageData* stage = GetEngineHost().Stage();
    return stage ? &cVector::At(stage->paletteItems, index) : nullptr;
}

}  // namespace

int ExecGetItem(cCharaBase&, const cEdCommand& cmd) {
    EngineHost& host = GetEngineHost();
    cCharaBase* hero = host.Hero();
    if (!hero) return 0;
    const cEdItem* item = PaletteItem(cmd.Param(GETITEM_PALETTE), cmd.Param(GETITEM_INDEX));
    if (!item) return 0;
    if (g_itemDepth >= kMaxItemDepth) {
        WriteReport("Items getting items stopped at depth %d", kMaxItemDepth);
        return 0;
    }
    const ItemDepth depth;
    // The palette keeps its commands as written; they run in the order of their expansion,
    // which the definition shares, each on a copy that arrangement may change.
    const int result = RunItemList(*hero, item->commands);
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
