#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "actors/object_store.h"

namespace {

struct Item {
    explicit Item(int v) : value(v) {}
    int value;
};

// A plain model of the store: the list in creation order and each side's list, entries
// dropped at once. The store must agree with it after every Compact, and removals and side
// changes after a Compact must hit the right entries (they go through the positions Compact
// moved), over many random runs of adds, removals, side changes and compactions.
struct Model {
    struct Entry {
        Item* item;
        int side;
    };
    std::vector<Entry> list;
    std::vector<Item*> sides[kSideCount];

    void Drop(Item* item) {
        for (auto& side : sides) std::erase(side, item);
    }
};

void ExpectSame(const ObjectStore<Item>& store, const Model& model) {
    ASSERT_EQ(store.Size(), model.list.size());
    for (size_t i = 0; i < model.list.size(); ++i) ASSERT_EQ(store.At(i), model.list[i].item);
    for (int s = 0; s < kSideCount; ++s) ASSERT_EQ(store.SideList(s), model.sides[s]) << s;
}

TEST(ObjectStore, CompactAgreesWithAPlainModelOverRandomRuns) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        ObjectStore<Item> store;
        Model model;
        int next = 1;
        for (int op = 0; op < 600; ++op) {
            const int pick = static_cast<int>(rng() % 10);
            if (pick < 4 || model.list.empty()) {
                // Side 8 and -1 have no list: such objects are listed but in no side list.
                const int side = static_cast<int>(rng() % 10) - 1;
                Item& made = store.Emplace(next, side, next);
                ++next;
                model.list.push_back({&made, side});
                if (side >= 0 && side < kSideCount) model.sides[side].push_back(&made);
                continue;
            }
            const size_t at = rng() % model.list.size();
            Item* item = model.list[at].item;
            if (pick < 7) {
                if (pick == 4)
                    store.Remove(item->value);
                else
                    store.Remove(item);
                model.Drop(item);
                model.list.erase(model.list.begin() + static_cast<std::ptrdiff_t>(at));
            } else if (pick < 9) {
                const int side = static_cast<int>(rng() % kSideCount);
                store.ChangeSide(item, side);
                model.Drop(item);
                model.sides[side].push_back(item);
                model.list[at].side = side;
            } else {
                store.Compact();
                ASSERT_NO_FATAL_FAILURE(ExpectSame(store, model)) << "seed " << seed;
                for (const Model::Entry& e : model.list) {
                    ASSERT_TRUE(store.IsLive(e.item));
                    ASSERT_EQ(store.FindById(e.item->value), e.item);
                }
            }
        }
        store.Compact();
        ASSERT_NO_FATAL_FAILURE(ExpectSame(store, model)) << "seed " << seed;
    }
}

}  // namespace
