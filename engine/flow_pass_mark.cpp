#include "engine/flow_pass_mark.h"

#include <algorithm>
#include <vector>

#include "actors/chara_base.h"

namespace {

// Game thread only; a few entries deep at most (a pass, a trigger inside it, an item).
std::vector<const cCharaBase*>& Marks() {
    static std::vector<const cCharaBase*> marks;
    return marks;
}

}  // namespace

FlowPassMark::FlowPassMark(const cCharaBase& chara) : m_chara(&chara) {
    Marks().push_back(m_chara);
}

FlowPassMark::~FlowPassMark() {
    auto& marks = Marks();
    // Scopes end in reverse order, so the last entry is this one.
    if (!marks.empty() && marks.back() == m_chara) {
        marks.pop_back();
        return;
    }
    if (auto it = std::find(marks.rbegin(), marks.rend(), m_chara); it != marks.rend())
        marks.erase(std::next(it).base());
}

bool IsFlowPassRunning(const cCharaBase& chara) {
    const auto& marks = Marks();
    return std::find(marks.begin(), marks.end(), &chara) != marks.end();
}

cFlowInst* FindFlowBySerial(cCharaBase& owner, int32_t serial) {
    for (cFlowInst& flow : owner.flow.vFlowInsts)
        if (flow.nSerial == serial) return &flow;
    return nullptr;
}
