#include "engine/taken_item_edits.h"

#include <algorithm>

cItemCmdEdits& TakenItems::For(int32_t palette, int32_t index, const cCommandList& commands) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const TakenItemEdits& item) {
        return item.nPalette == palette && item.nIndex == index;
    });
    TakenItemEdits& item =
        found != items.end() ? *found : items.emplace_back(TakenItemEdits{palette, index, {}, {}});
    if (!item.source.SharesWith(commands)) {
        item.source = commands;
        item.edits.Clear();
    }
    return item.edits;
}
