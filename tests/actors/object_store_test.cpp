#include "actors/object_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Thing {
    explicit Thing(int v, int* removals = nullptr) : value(v), removed(removals) {}
    void OnStoreRemove() {
        if (removed) ++*removed;
    }
    int value;
    int* removed;
};

struct Derived : Thing {
    explicit Derived(int v) : Thing(v) {}
};

TEST(ObjectStore, ListOrderIsCreationOrderAndSideListsFollow) {
    ObjectStore<Thing> store;
    store.Emplace(1, 0, 10);
    store.Emplace(2, 1, 20);
    store.Emplace<Derived>(3, 0, 30);
    ASSERT_EQ(store.Size(), 3u);
    EXPECT_EQ(store.At(0)->value, 10);
    EXPECT_EQ(store.At(2)->value, 30);
    ASSERT_EQ(store.SideList(0).size(), 2u);
    EXPECT_EQ(store.SideList(0)[1]->value, 30);
    EXPECT_EQ(store.SideList(1)[0]->value, 20);
    EXPECT_TRUE(store.SideList(9).empty());
}

TEST(ObjectStore, IndexLoopReachesObjectsAppendedDuringIt) {
    ObjectStore<Thing> store;
    store.Emplace(1, 0, 1);
    std::vector<int> seen;
    for (size_t i = 0; i < store.Size(); ++i) {
        Thing* t = store.At(i);
        seen.push_back(t->value);
        if (t->value < 3) store.Emplace(t->value + 1, 0, t->value + 1);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(ObjectStore, RemoveIsImmediateIdempotentAndKeepsAddressesUntilCompact) {
    int removals = 0;
    ObjectStore<Thing> store;
    Thing& a = store.Emplace(1, 2, 1, &removals);
    store.Emplace(2, 2, 2, &removals);
    Thing* kept = &a;
    EXPECT_TRUE(store.Remove(1));
    EXPECT_FALSE(store.Remove(1));
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(store.FindById(1), nullptr);
    EXPECT_EQ(store.At(0), nullptr);
    EXPECT_EQ(store.LiveCount(), 1u);
    // Still allocated: a pass holding it may finish reading it.
    EXPECT_EQ(kept->value, 1);
    // The side list keeps its length (a hole) so an index loop over it stays in step.
    ASSERT_EQ(store.SideList(2).size(), 2u);
    EXPECT_EQ(store.SideList(2)[0], nullptr);
    store.Compact();
    EXPECT_EQ(store.Size(), 1u);
    ASSERT_EQ(store.SideList(2).size(), 1u);
    EXPECT_EQ(store.SideList(2)[0]->value, 2);
    EXPECT_EQ(store.FindById(2)->value, 2);
}

TEST(ObjectStore, LookupByIdWorksInAnyOrderAndFindsTheNewestOfEqualIds) {
    ObjectStore<Thing> store;
    store.Emplace(5, 0, 1);
    store.Emplace(3, 0, 2);
    store.Emplace(5, 0, 3);
    EXPECT_EQ(store.FindById(5)->value, 3);
    EXPECT_EQ(store.FindById(3)->value, 2);
    EXPECT_EQ(store.FindById(4), nullptr);
}

TEST(ObjectStore, ChangeSideMovesTheEntryToTheEndOfTheOtherList) {
    ObjectStore<Thing> store;
    Thing& a = store.Emplace(1, 0, 1);
    store.Emplace(2, 1, 2);
    store.ChangeSide(&a, 1);
    store.Compact();
    EXPECT_TRUE(store.SideList(0).empty());
    ASSERT_EQ(store.SideList(1).size(), 2u);
    EXPECT_EQ(store.SideList(1)[1], &a);
}

}  // namespace

namespace {

// Removal by address finds its side entry directly: after compactions, side changes and
// removals in any order the side lists still hold exactly the live objects, in order.
TEST(ObjectStore, SidePositionsStayRightThroughCompactAndSideChanges) {
    ObjectStore<Thing> store;
    std::vector<Thing*> things;
    for (int i = 0; i < 12; ++i) things.push_back(&store.Emplace(i + 1, i % 3, i));
    store.Remove(things[4]);
    store.Remove(things[0]);
    store.Compact();
    store.ChangeSide(things[5], 0);
    store.Remove(things[3]);
    store.Compact();
    store.Remove(things[9]);
    store.Remove(things[5]);
    EXPECT_FALSE(store.IsLive(things[5]));
    EXPECT_TRUE(store.IsLive(things[6]));
    const uint64_t before = store.Generation();
    store.Compact();
    EXPECT_NE(store.Generation(), before);
    std::vector<int> side0, side2;
    for (Thing* t : store.SideList(0)) side0.push_back(t->value);
    for (Thing* t : store.SideList(2)) side2.push_back(t->value);
    EXPECT_EQ(side0, (std::vector<int>{6}));
    EXPECT_EQ(side2, (std::vector<int>{2, 8, 11}));
    EXPECT_EQ(store.LiveCount(), 7u);
}

}  // namespace
