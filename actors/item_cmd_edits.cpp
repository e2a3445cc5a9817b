#include "actors/item_cmd_edits.h"

#include <memory>

const cEdCommand* cItemCmdEdits::Find(int32_t i) const {
    const cCmdEdit* kept = m_records.Find(i);
    return kept ? kept->record.get() : nullptr;
}

bool cItemCmdEdits::Keep(int32_t i, const cEdCommand& record) {
    const cCmdEdit* before = m_records.Find(i);
    const int64_t growth = BytesOf(record) - (before ? BytesOf(*before->record) : 0);
    if (!m_held.Ask(m_held.Held() + growth)) return false;
    m_records.Put(cCmdEdit{i, std::make_shared<cEdCommand>(record)});
    return true;
}

void cItemCmdEdits::Clear() {
    m_records.clear();
    m_held.Hold(0);
}

int64_t cItemCmdEdits::BytesOf(const cEdCommand& record) {
    return cPlaceMap<cCmdEdit>::kEntryBytes + record.HeldBytes();
}
