#include "engine/cmd_kinds.h"

#include "engine/cmd_table.h"
#include "platform/text_encoding.h"

void BuildCharaCmdKinds(std::vector<cLabelEntry>& kinds) {
    kinds.clear();
    for (const CharaCmdRow& row : kCharaCmds)
        kinds.push_back({platform::Utf8ToCp932(row.label), CmdParamCount(CMDSET_CHARA, row.kind)});
}

void BuildItemCmdKinds(std::vector<cLabelEntry>& kinds) {
    kinds.clear();
    for (const ItemCmdRow& row : kItemCmds)
        kinds.push_back({platform::Utf8ToCp932(row.label), CmdParamCount(CMDSET_ITEM, row.kind)});
}

const std::vector<cLabelEntry>& CharaCmdKinds() {
    static const std::vector<cLabelEntry> kinds = [] {
        std::vector<cLabelEntry> built;
        BuildCharaCmdKinds(built);
        return built;
    }();
    return kinds;
}

const std::vector<cLabelEntry>& ItemCmdKinds() {
    static const std::vector<cLabelEntry> kinds = [] {
        std::vector<cLabelEntry> built;
        BuildItemCmdKinds(built);
        return built;
    }();
    return kinds;
}

namespace {

const cLabelEntry* KindEntry(int cmdSet, int kind) {
    const std::vector<cLabelEntry>* list = cmdSet == CMDSET_CHARA  ? &CharaCmdKinds()
                                           : cmdSet == CMDSET_ITEM ? &ItemCmdKinds()
                                                                   : nullptr;
    if (!list || kind < 0 || static_cast<size_t>(kind) >= list->size()) return nullptr;
    return &(*list)[static_cast<size_t>(kind)];
}

}  // namespace

const std::string& CmdKindName(int cmdSet, int kind) {
    static const std::string none;
    const cLabelEntry* entry = KindEntry(cmdSet, kind);
    return entry ? entry->name : none;
}

int CmdKindParamCount(int cmdSet, int kind) {
    const cLabelEntry* entry = KindEntry(cmdSet, kind);
    return entry ? entry->value : -1;
}
