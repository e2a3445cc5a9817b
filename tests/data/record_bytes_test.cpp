// What a record holds is derived from its layout: its texts, lists and values by capacity, its
// optional records and their lists in turn; the nested flows a command shares with its copies
// are held by the record they were read with.
#include <gtest/gtest.h>

#include <string>

#include "base/state_bytes.h"
#include "data/behaviour/flow.h"

namespace {

int64_t TextHeap(const std::string& text) {
    return text.capacity() > std::string().capacity() ? static_cast<int64_t>(text.capacity()) + 1
                                                      : 0;
}

TEST(RecordBytes, ACommandHoldsItsParametersTextAndConditions) {
    cEdCommand cmd;
    EXPECT_EQ(cmd.HeapBytes(), 0);

    cmd.params.reserve(12);
    cmd.params.assign(5, 1);
    cmd.strText = std::string(8192, 'x');
    const int64_t own = 12 * static_cast<int64_t>(sizeof(int32_t)) + TextHeap(cmd.strText);
    EXPECT_EQ(cmd.HeapBytes(), own);
    EXPECT_EQ(state::HeapBytes(cmd), own) << "the walker reads a record through its layout";

    // An optional record lies inside the command; its own lists are on the heap.
    cmd.condList.emplace();
    cmd.condList->conds.resize(3);
    cmd.move.emplace();
    const int64_t conds = static_cast<int64_t>(cmd.condList->conds.capacity() * sizeof(cEdCond));
    EXPECT_EQ(cmd.HeapBytes(), own + conds);

    // Nested flows are the list's that was read: a copy of the command shares them.
    cmd.flows = cFlowList{std::vector<cEdFlow>(4)};
    EXPECT_EQ(cmd.HeapBytes(), own + conds);
    const cEdCommand copy = cmd;
    EXPECT_LE(copy.HeapBytes(), cmd.HeapBytes()) << "a copy holds no more than its record";
}

}  // namespace
