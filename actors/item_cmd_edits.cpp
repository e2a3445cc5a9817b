#include "actors/item_cmd_edits.h"

#include <memory>

const cEdCommand* cItemCmdEdits::Find(int32_t i) const {
    const cCmdEdit* kept = m_records.Find(i);
    return kept ? kept->record.get() : nullptr;
}

bool cItemCmdEdits::Keep(int32_t i, const cEdCommand& record) {
    cCmdEdit edit{i, std::make_shared<cEdCommand>(record)};
    const cCmdEdit* before = m_records.Find(i);
    const int64_t more = cPlaceMap<cCmdEdit>::EntryBytes(edit) -
                         (before ? cPlaceMap<cCmdEdit>::EntryBytes(*before) : 0);
    if (!AskToGrow(*this, more)) return false;
    m_records.Put(std::move(edit));
    return true;
}

void cItemCmdEdits::Clear() {
    m_records.clear();
    Recount(*this);
}
