#include "actors/hit_id_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Contents(const HitIdList& list) {
    return std::vector<int32_t>(list.begin(), list.end());
}

// The list keeps hit order across the step from inline entries to the heap, and after a
// clear it starts inline again without keeping anything of the long run.
TEST(HitIdList, KeepsOrderAcrossTheInlineLimitAndAfterClear) {
    HitIdList list;
    std::vector<int32_t> expected;
    for (int32_t id = 100; id < 100 + 3 * static_cast<int32_t>(HitIdList::kInline); ++id) {
        list.push_back(id);
        expected.push_back(id);
        ASSERT_EQ(Contents(list), expected);
        EXPECT_TRUE(list.contains(id));
        EXPECT_TRUE(list.contains(100));
        EXPECT_FALSE(list.contains(id + 1));
    }
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.contains(100));
    list.push_back(7);
    list.push_back(5);
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{7, 5}));
    EXPECT_FALSE(list.contains(100));
}

TEST(HitIdList, CopiesAreIndependentOnBothSidesOfTheLimit) {
    for (size_t n : {size_t{3}, HitIdList::kInline, HitIdList::kInline + 4}) {
        HitIdList a;
        for (size_t i = 0; i < n; ++i) a.push_back(static_cast<int32_t>(i));
        HitIdList b = a;
        b.push_back(99);
        EXPECT_EQ(a.size(), n);
        EXPECT_EQ(b.size(), n + 1);
        EXPECT_FALSE(a.contains(99));
        EXPECT_EQ(b[n], 99);
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(b[i], static_cast<int32_t>(i));
    }
}

}  // namespace
