// What a state block holds is derived from its field list: a heap member added to a listed block
// is counted with nothing else written, Skip members are counted (the digest leaves them out,
// not memory), Shared members and plain pointers are left to their owners, an owning pointer
// counts what it points at, and a block that counts itself leaves its list only the room around
// it.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/state_bytes.h"

namespace {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    static constexpr auto Fields() {
        return std::tuple{state::Field("x", &Point::x), state::Field("y", &Point::y)};
    }
};

// A block as it stood before heap members were added to it.
struct Plain {
    int32_t n = 0;
    double d = 0;
    static constexpr auto Fields() {
        return std::tuple{state::Field("n", &Plain::n), state::Field("d", &Plain::d)};
    }
};

// The same block with one heap member of each kind added to its list.
struct Grown {
    int32_t n = 0;
    double d = 0;
    std::vector<Point> points;
    std::string text;
    std::list<int64_t> queue;
    std::map<int32_t, std::string> byPlace;
    std::optional<std::vector<int16_t>> maybe;
    static constexpr auto Fields() {
        using C = Grown;
        return std::tuple{state::Field("n", &C::n),           state::Field("d", &C::d),
                          state::Field("points", &C::points), state::Field("text", &C::text),
                          state::Field("queue", &C::queue),   state::Field("byPlace", &C::byPlace),
                          state::Field("maybe", &C::maybe)};
    }
};

std::string LongText(size_t n) {
    std::string text(n, 'x');
    return text;
}

int64_t TextHeap(const std::string& text) {
    return text.capacity() > std::string().capacity() ? static_cast<int64_t>(text.capacity()) + 1
                                                      : 0;
}

TEST(StateBytes, EveryHeapMemberAddedToAListIsCounted) {
    EXPECT_EQ(state::HeapBytes(Plain{}), 0);
    Grown g;
    EXPECT_EQ(state::HeapBytes(g), 0) << "empty lists hold nothing";

    g.points.reserve(10);
    g.points.push_back({1, 2});
    EXPECT_EQ(state::HeapBytes(g), 10 * static_cast<int64_t>(sizeof(Point))) << "by capacity";

    g.text = LongText(300);
    const int64_t text = TextHeap(g.text);
    EXPECT_GE(text, 301);
    EXPECT_EQ(state::HeapBytes(g), 10 * static_cast<int64_t>(sizeof(Point)) + text);

    g.queue = {1, 2, 3};
    const int64_t node = state::kListNodeBytes + static_cast<int64_t>(sizeof(int64_t));
    EXPECT_EQ(state::HeapBytes(g), 10 * static_cast<int64_t>(sizeof(Point)) + text + 3 * node);

    // A tree's node holds its value, and the value holds its own heap in turn.
    g.byPlace[4] = LongText(100);
    g.byPlace[9] = "short";
    const int64_t tree = 2 * (state::kTreeNodeBytes +
                              static_cast<int64_t>(sizeof(std::pair<const int32_t, std::string>))) +
                         TextHeap(g.byPlace[4]);
    g.maybe.emplace(7);
    const int64_t maybe = static_cast<int64_t>(g.maybe->capacity() * sizeof(int16_t));
    EXPECT_EQ(state::HeapBytes(g),
              10 * static_cast<int64_t>(sizeof(Point)) + text + 3 * node + tree + maybe);
    EXPECT_EQ(state::HeldBytes(g), static_cast<int64_t>(sizeof(Grown)) + state::HeapBytes(g));
}

struct Shell {
    static constexpr bool kNoHeapOfItsOwn = true;
    Shell() = default;
    Shell(const Shell&) {}
    Shell& operator=(const Shell&) { return *this; }
};

// Who counts what a pointer points at.
struct Owner {
    const Point* looked = nullptr;
    std::shared_ptr<const std::vector<Point>> shared;
    std::shared_ptr<std::string> own;
    std::unique_ptr<Grown> only;
    std::vector<int32_t> skipped;
    Shell count;
    static constexpr auto Fields() {
        using C = Owner;
        return std::tuple{state::Skip("looked", &C::looked),
                          // The definition's: another holder counts it.
                          state::Shared("shared", &C::shared), state::Field("own", &C::own),
                          state::Field("only", &C::only),
                          // Out of the digest, in memory all the same.
                          state::Skip("skipped", &C::skipped), state::Skip("count", &C::count)};
    }
};

TEST(StateBytes, PointersAreCountedByWhoOwnsWhatTheyPointAt) {
    const Point somewhere;
    Owner o;
    o.looked = &somewhere;
    o.shared = std::make_shared<const std::vector<Point>>(1000);
    EXPECT_EQ(state::HeapBytes(o), 0) << "a plain pointer and a Shared member own nothing";

    o.own = std::make_shared<std::string>(LongText(64));
    const int64_t own =
        state::kSharedCountBytes + static_cast<int64_t>(sizeof(std::string)) + TextHeap(*o.own);
    EXPECT_EQ(state::HeapBytes(o), own);
    // A copy of the holder shares it, and counts it as its own too: never less than is held.
    const Owner copy{o.looked, o.shared, o.own, nullptr, {}, {}};
    EXPECT_EQ(state::HeapBytes(copy), own);

    o.only = std::make_unique<Grown>();
    o.only->text = LongText(50);
    const int64_t only = static_cast<int64_t>(sizeof(Grown)) + TextHeap(o.only->text);
    EXPECT_EQ(state::HeapBytes(o), own + only);

    o.skipped.resize(25);
    EXPECT_EQ(state::HeapBytes(o), own + only + 25 * static_cast<int64_t>(sizeof(int32_t)));
}

// A block that holds its own count of its bytes, its place in a list included.
struct SelfCounted {
    static constexpr bool kCountsItself = true;
    std::vector<int32_t> values;
    static constexpr auto Fields() {
        return std::tuple{state::Field("values", &SelfCounted::values)};
    }
};

struct ListOfSelfCounted {
    std::vector<SelfCounted> items;
    std::list<SelfCounted> nodes;
    static constexpr auto Fields() {
        return std::tuple{state::Field("items", &ListOfSelfCounted::items),
                          state::Field("nodes", &ListOfSelfCounted::nodes)};
    }
};

TEST(StateBytes, AListOfBlocksThatCountThemselvesHoldsOnlyTheRoomAroundThem) {
    ListOfSelfCounted lists;
    lists.items.reserve(8);
    lists.items.resize(3);
    lists.items[0].values.resize(100);
    lists.nodes.resize(2);
    lists.nodes.front().values.resize(100);
    EXPECT_EQ(state::HeapBytes(lists),
              5 * static_cast<int64_t>(sizeof(SelfCounted)) + 2 * state::kListNodeBytes)
        << "five spare places and two nodes' links; the elements count the rest";
}

// A store of our own that tallies what its entries hold, as cPlaceMap does.
struct Tally {
    static constexpr int64_t kEntryBytes = 40;
    std::vector<std::string> entries;
    int64_t tally = 0;
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    size_t size() const { return entries.size(); }
    int64_t TalliedHeapBytes() const { return tally; }
};

struct WithTally {
    Tally store;
    static constexpr auto Fields() { return std::tuple{state::Field("store", &WithTally::store)}; }
};

TEST(StateBytes, ATallyIsReadAndTheWalkChecksIt) {
    WithTally w;
    w.store.entries = {LongText(200), "a"};
    w.store.tally = 12345;
    EXPECT_EQ(state::HeapBytes(w), 12345) << "read in O(1)";
    EXPECT_EQ(state::WalkedHeapBytes(w), 2 * Tally::kEntryBytes + TextHeap(w.store.entries[0]))
        << "walked entry by entry";
}

}  // namespace
