// The shared flow list: copies share the flows, the first change to a shared list copies it
// for the changer alone, and a list no other copy holds is changed in place.
#include <gtest/gtest.h>

#include <utility>

#include "data/behaviour/flow_list.h"

namespace {

cEdFlow FlowWithId(uint8_t id) {
    cEdFlow f;
    f.nFlowId = id;
    f.commands.resize(3);
    return f;
}

TEST(FlowList, CopiesShareUntilOneChangesAndTheChangeStaysWithIt) {
    cFlowList a = {FlowWithId(1), FlowWithId(2)};
    const cFlowList b = a;
    cFlowList c = b;
    EXPECT_TRUE(a.SharesWith(b));
    EXPECT_TRUE(c.SharesWith(b));
    // Reading (through a const list) never copies; any non-const access counts as a change.
    EXPECT_EQ(&std::as_const(a)[1].commands[2], &b[1].commands[2]);

    c[0].nFlowId = 9;  // a change: c takes its own copy first
    EXPECT_FALSE(c.SharesWith(b));
    EXPECT_TRUE(a.SharesWith(b));
    EXPECT_EQ(c[0].nFlowId, 9);
    EXPECT_EQ(a[0].nFlowId, 1);
    EXPECT_EQ(b[0].nFlowId, 1);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].commands.size(), 3u);

    // A list that is nobody else's changes in place.
    const cEdFlow* own = c.data();
    c.push_back(FlowWithId(3));
    c.Edit().reserve(16);
    const cEdFlow* grown = c.data();
    c.erase(c.begin());
    EXPECT_EQ(c.data(), grown);
    EXPECT_NE(own, nullptr);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].nFlowId, 3);
    EXPECT_EQ(b.size(), 2u);
}

TEST(FlowList, AListLastHeldByOneCopyIsChangedInPlace) {
    cFlowList a = {FlowWithId(1)};
    const cEdFlow* flows = a.data();
    {
        const cFlowList b = a;
        EXPECT_TRUE(a.Shared());
    }
    EXPECT_FALSE(a.Shared());
    a[0].nGroup = 4;
    EXPECT_EQ(a.data(), flows);
}

TEST(FlowList, EmptyListsReadAsEmptyAndGrowWhenChanged) {
    cFlowList empty;
    const cFlowList copy = empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(copy.size(), 0u);
    EXPECT_FALSE(empty.SharesWith(copy)) << "empty lists hold nothing to share";
    empty.emplace_back();
    EXPECT_EQ(empty.size(), 1u);
    EXPECT_TRUE(copy.empty());
    const std::vector<cEdFlow> asVector = empty;
    EXPECT_EQ(asVector.size(), 1u);
}

}  // namespace
