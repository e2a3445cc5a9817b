#include "data/stage/definition_loops.h"

#include <algorithm>

#include "base/message_box.h"
#include "data/behaviour/flow_loops.h"
#include "platform/text_encoding.h"

namespace {

thread_local int32_t t_loopsCut = 0;

bool ListHasLoops(const std::vector<cEdFlow>& flows) {
    return FlowsHaveLoops(flows);
}
bool ListHasLoops(const std::vector<cEdCommand>& cmds) {
    return std::any_of(cmds.begin(), cmds.end(), [](const cEdCommand& cmd) {
        return IsLoopCmd(cmd) || FlowsHaveLoops(cmd.flows);
    });
}
int64_t ListWeight(const std::vector<cEdFlow>& flows) {
    return FlowsWeight(flows);
}
int64_t ListWeight(const std::vector<cEdCommand>& cmds) {
    return CommandsWeight(cmds);
}

// Bounds one definition's list (a character's flows or an item's commands) within what is left
// of the file's room and takes its expansion from the room; a list within its bounds keeps its
// loops, with the expansion kept beside it for every copy to share. True when it was cut.
template <class List, class Bound>
bool BoundList(List& list, int64_t& room, Bound bound) {
    // Lists shared with a definition already bounded (a palette entry inherited) stay shared
    // and are not counted again: their expansion is shared too.
    if (list.LoopsBounded()) return false;
    bool cut = false;
    // Only lists with a loop can be cut or expanded: the others are not copied.
    if (ListHasLoops(list.List())) {
        typename List::Vector expanded;
        cut = bound(list.Edit(), std::max<int64_t>(room, 0), expanded);
        if (!expanded.empty()) {
            room -= ListWeight(expanded);
            list.SetExpanded(std::move(expanded));
        } else if (cut) {
            room -= ListWeight(list.List());
        }
    }
    list.MarkLoopsBounded();
    return cut;
}

}  // namespace

int32_t BoundDefinitionLoops(std::vector<cEdChara>& charas, std::vector<cEdItem>& items,
                             const char* what, const ReadContext& ctx, int64_t& room) {
    int32_t cut = 0;
    for (size_t n = 0; n < charas.size(); ++n) {
        const int64_t bound = std::clamp<int64_t>(room, 0, kMaxCharaFlowCommands);
        if (!BoundList(charas[n].flows, room, BoundCharaFlowLoops)) continue;
        ctx.NoteRepair("%s character %zu: loops expand past %lld commands, cut there", what, n,
                       static_cast<long long>(bound));
        ++cut;
    }
    for (size_t n = 0; n < items.size(); ++n) {
        const int64_t bound = std::clamp<int64_t>(room, 0, kMaxItemCommands);
        if (!BoundList(items[n].commands, room, BoundCommandLoops)) continue;
        ctx.NoteRepair("%s item %zu: loops expand past %lld commands, cut there", what, n,
                       static_cast<long long>(bound));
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
