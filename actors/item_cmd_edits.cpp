#include "actors/item_cmd_edits.h"

#include <memory>

const cEdCommand* cItemCmdEdits::Find(int32_t i) const {
    const auto at = PlaceByIndex(m_records, i);
    return at != m_records.end() && at->nIndex == i ? at->record.get() : nullptr;
}

bool cItemCmdEdits::Keep(int32_t i, const cEdCommand& record) {
    const auto at = PlaceByIndex(m_records, i);
    const bool replaces = at != m_records.end() && at->nIndex == i;
    const int64_t before = replaces ? BytesOf(*at->record) : 0;
    const int64_t growth = BytesOf(record) - before;
    if (growth > 0 && growth > StageFlowRoom()) return false;
    auto kept = std::make_shared<cEdCommand>(record);
    if (replaces)
        at->record = std::move(kept);
    else
        m_records.insert(at, cCmdEdit{i, std::move(kept)});
    m_held.Hold(m_held.Held() + growth);
    return true;
}

void cItemCmdEdits::Clear() {
    m_records.clear();
    m_held.Hold(0);
}

int64_t cItemCmdEdits::BytesOf(const cEdCommand& record) {
    return static_cast<int64_t>(sizeof(cCmdEdit) + sizeof(cEdCommand) +
                                record.params.size() * sizeof(int32_t) + record.strText.size());
}
