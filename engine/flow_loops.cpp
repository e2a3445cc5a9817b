#include <algorithm>
#include <cstdint>

#include "base/guarded_access.h"
#include "base/report_log.h"
#include "engine/cmd_table.h"
#include "engine/flow_setup.h"

namespace {

bool IsLoopCmd(const cEdCommand& cmd) {
    const int kind = SignedKind(cmd.nKind);
    return (cmd.nCmdSet == CMDSET_CHARA && kind == CCMD_LOOP) ||
           (cmd.nCmdSet == CMDSET_ITEM && kind == kItemCmdKindCount - 1);
}

// Expands the first loop; `capped` is set when the list reached its limit.
bool ExpandFirstLoop(std::vector<cEdCommand>& cmds, bool& capped) {
    const auto loop = std::find_if(cmds.begin(), cmds.end(), IsLoopCmd);
    if (loop == cmds.end()) return false;
    const int64_t j = loop - cmds.begin();
    const int64_t count = static_cast<int64_t>(cmds.size());
    // Read guarded: a loop stored with fewer than two parameters is reported.
    const int64_t repeat = cVector::At(loop->params, 0);
    int64_t covered = cVector::At(loop->params, 1);
    if (j + covered >= count) covered = count - j - 1;

    int64_t copies = (repeat > 1 && covered > 0) ? repeat - 1 : 0;
    if (copies > 0 && copies * covered > kMaxFlowCommands - count) {
        copies = std::max<int64_t>(kMaxFlowCommands - count, 0) / covered;
        if (!capped)
            WriteReport("Loop expansion stopped at %d commands in one flow", kMaxFlowCommands);
        capped = true;
    }
    if (copies == 0) {
        cmds.erase(loop);
        return true;
    }
    // The covered commands appear repeat times in a row where the loop stood.
    std::vector<cEdCommand> out;
    out.reserve(static_cast<size_t>(count - 1 + copies * covered));
    const auto body = cmds.begin() + j + 1;
    std::move(cmds.begin(), loop, std::back_inserter(out));
    for (int64_t c = 0; c < copies; ++c) out.insert(out.end(), body, body + covered);
    std::move(body, cmds.end(), std::back_inserter(out));
    cmds = std::move(out);
    return true;
}

}  // namespace

bool ExpandLoopCmd(std::vector<cEdCommand>& cmds) {
    bool capped = false;
    return ExpandFirstLoop(cmds, capped);
}

void ExpandAllLoopCmds(std::vector<cEdCommand>& cmds) {
    bool capped = false;
    while (ExpandFirstLoop(cmds, capped)) {
        if (capped) {
            // Past the limit every loop left only disappears; removing them in one pass keeps
            // thousands of copied loops from taking quadratic time.
            std::erase_if(cmds, IsLoopCmd);
            return;
        }
    }
}
