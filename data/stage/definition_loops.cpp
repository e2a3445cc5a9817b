#include "data/stage/definition_loops.h"

#include <algorithm>

#include "base/format_string.h"
#include "base/message_box.h"
#include "base/system_ini.h"
#include "data/behaviour/flow_bounds.h"
#include "data/behaviour/flow_loops.h"
#include "platform/text_encoding.h"

namespace {

thread_local int32_t t_loopsCut = 0;
thread_local int64_t t_cutBound = 0;  // the bound of the first cut since the last take

bool ListHasLoops(const std::vector<cEdFlow>& flows) {
    return FlowsHaveLoops(flows);
}
bool ListHasLoops(const std::vector<cEdCommand>& cmds) {
    return CommandsHaveLoops(cmds);
}

// Counts one definition's list within what is left of the file's steps. Lists shared with a
// definition already counted (a palette entry inherited) are not counted again: their
// expansion will be shared too. Returns the bound it passes, 0 when none.
template <class List, class Bound>
int64_t BoundList(const List& list, int64_t& steps, Bound bound) {
    if (list.LoopsBounded()) return 0;
    int64_t cutAt = 0;
    if (ListHasLoops(list.List())) cutAt = bound(list, steps);
    list.MarkLoopsBounded();
    return cutAt;
}

void NoteCut(int64_t bound) {
    if (t_loopsCut++ == 0) t_cutBound = bound;
}

}  // namespace

int32_t BoundDefinitionLoops(std::vector<cEdChara>& charas, std::vector<cEdItem>& items,
                             const char* what, const ReadContext& ctx, int64_t& steps) {
    int32_t cut = 0;
    for (size_t n = 0; n < charas.size(); ++n) {
        const int64_t bound = BoundList(charas[n].flows, steps, BoundFlowsAtRead);
        if (bound == 0) continue;
        ctx.NoteRepair("%s character %zu: loops expand past %lld commands, cut there", what, n,
                       static_cast<long long>(bound));
        NoteCut(bound);
        ++cut;
    }
    for (size_t n = 0; n < items.size(); ++n) {
        const int64_t bound = BoundList(items[n].commands, steps, BoundCommandsAtRead);
        if (bound == 0) continue;
        ctx.NoteRepair("%s item %zu: loops expand past %lld commands, cut there", what, n,
                       static_cast<long long>(bound));
        NoteCut(bound);
        ++cut;
    }
    return cut;
}

LoopsCut TakeLoopsCut() {
    const LoopsCut cut{t_loopsCut, t_cutBound};
    t_loopsCut = 0;
    t_cutBound = 0;
    return cut;
}

void ShowLoopsCutBox(const std::string& file, int64_t bound) {
    const bool english = SystemSettings.nEnglish != 0;
    const std::string text =
        english ? StringPrintf(
                      "The loops of %s expand past the limit of %lld commands: they were "
                      "cut there.",
                      file.c_str(), static_cast<long long>(bound))
                : StringPrintf(SJ("%s のループはコマンド数の上限（%lld）を超えるため、上限で打ち"
                                  "切りました！")
                                   .c_str(),
                               file.c_str(), static_cast<long long>(bound));
    MesBox(text, english ? "Error" : SJ("エラー"), MB_OK);
}
