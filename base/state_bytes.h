#pragma once
// What a state block holds on the heap, derived from its field list (state_fields.h) as the
// digest and equality are: a member added to a list is counted with no formula to keep in step.
// Every listed member is counted, Skip members included (they are left out of the digest, not
// out of memory); only a `state::Shared` member is not.
//
// Who counts what:
// - A value holds its own bytes where it lies; HeapBytes is what it holds beyond them: a
//   vector's capacity, a long text's buffer, a list's or a tree's nodes, and what each element
//   holds in turn.
// - A plain pointer owns nothing. A member listed `state::Shared` points at what another owns
//   (a definition, a shared expansion, a cache): that owner counts it.
// - Any other `std::shared_ptr` or `std::unique_ptr` owns what it points at, and counts it
//   whole (the object and its counts): a copy of the holder shares it and counts it again,
//   so what is counted is never less than what is held, and the count of each holder stays
//   its own (no holder's count changes when another goes).
// - A type that counts itself (`static constexpr bool kCountsItself`: it holds its own count
//   of its bytes, the place it lies in included) leaves the list that holds it only the room
//   around it: a vector's spare capacity, a node's links.
// - A type that holds nothing of its own on the heap says so (`kNoHeapOfItsOwn`): a list
//   shared with every copy (held by the one it was read with), a count kept in a static total.
// - A record (a type with `HeapBytes()`, data/record/record_bytes.h) is counted through its
//   file layout.
// - A container of our own that keeps a running tally of what its entries hold
//   (`TalliedHeapBytes()`, worked out by this walker for the one entry that changes) is read
//   in O(1); WalkedHeapBytes walks its entries all the same, to check the tally.
//
// The node sizes are those of the standard library the program is built with: a list node
// holds two links, a tree node a colour and three links, a shared object its two counts and
// the control block's table pointer.
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "base/state_fields.h"

namespace state {

inline constexpr int64_t kListNodeBytes = 2 * sizeof(void*);
inline constexpr int64_t kTreeNodeBytes = 4 * sizeof(void*);
inline constexpr int64_t kSharedCountBytes = 2 * sizeof(void*);

template <class T>
concept CountsItself = T::kCountsItself;

template <class T>
concept HoldsNoHeap = std::is_trivially_copyable_v<T> || requires {
    requires T::kNoHeapOfItsOwn;
};

template <class T>
concept Tallied = requires(const T& t) {
    { t.TalliedHeapBytes() } -> std::convertible_to<int64_t>;
};

template <class T>
concept CountedRecord = requires(const T& t) {
    { t.HeapBytes() } -> std::convertible_to<int64_t>;
};

// Whether T is a specialisation of the class template `Of` (one of type parameters only).
template <class T, template <class...> class Of>
inline constexpr bool kIsSpecialisationOf = false;
template <template <class...> class Of, class... Args>
inline constexpr bool kIsSpecialisationOf<Of<Args...>, Of> = true;

// The standard containers whose elements each lie in a node of their own.
template <class T>
inline constexpr bool kIsNodeList = kIsSpecialisationOf<T, std::list>;
template <class T>
inline constexpr bool kIsTree =
    kIsSpecialisationOf<T, std::map> || kIsSpecialisationOf<T, std::set>;

template <class T>
inline constexpr bool kIsArray = false;
template <class T, size_t N>
inline constexpr bool kIsArray<std::array<T, N>> = true;

// A container of our own whose entries lie in nodes of `kEntryBytes` each (value and links).
template <class T>
concept NodeStore = Range<T> && requires {
    { T::kEntryBytes } -> std::convertible_to<int64_t>;
};

// kWalk: walk a tallied container's entries instead of reading its tally.
template <bool kWalk, class T>
int64_t HeapOf(const T& value);

// The elements of a range, each counted for what it holds beyond the bytes around it.
template <bool kWalk, class R>
int64_t ElementsHeap(const R& range) {
    using T = std::decay_t<decltype(*range.begin())>;
    if constexpr (CountsItself<T>) {
        // Each element counts the place it lies in.
        return -static_cast<int64_t>(range.size() * sizeof(T));
    } else if constexpr (HoldsNoHeap<T>) {
        return 0;
    } else {
        int64_t bytes = 0;
        for (const auto& element : range) bytes += HeapOf<kWalk>(element);
        return bytes;
    }
}

template <bool kWalk, class S, class M, Show kShow, Trace kTrace>
int64_t FieldHeap(const S& block, const MemberField<S, M, kShow, kTrace>& field) {
    if constexpr (kShow == Show::Shared)
        return 0;
    else
        return HeapOf<kWalk>(block.*field.member);
}
template <bool kWalk, class S, class F>
int64_t FieldHeap(const S&, const F&) {
    return 0;  // a computed view is no member
}

template <bool kWalk, class T>
int64_t HeapOf(const T& value) {
    if constexpr (HoldsNoHeap<T>) {
        return 0;
    } else if constexpr (Tallied<T> && !kWalk) {
        return value.TalliedHeapBytes();
    } else if constexpr (CountedRecord<T>) {
        return value.HeapBytes();
    } else if constexpr (Described<T>) {
        // The list made once, at compile time: a walk of a crowd's live commands reads the one
        // member of each that may hold heap, not a list of 25 made anew for each.
        static constexpr auto kFields = T::Fields();
        return std::apply(
            [&](const auto&... field) {
                return (int64_t{0} + ... + FieldHeap<kWalk>(value, field));
            },
            kFields);
    } else if constexpr (std::is_same_v<T, std::string>) {
        // A short text lives inside the string itself.
        return value.capacity() > std::string().capacity()
                   ? static_cast<int64_t>(value.capacity() + 1)
                   : 0;
    } else if constexpr (kIsSpecialisationOf<T, std::vector>) {
        return static_cast<int64_t>(value.capacity() * sizeof(typename T::value_type)) +
               ElementsHeap<kWalk>(value);
    } else if constexpr (kIsNodeList<T> || kIsTree<T>) {
        constexpr int64_t links = kIsNodeList<T> ? kListNodeBytes : kTreeNodeBytes;
        return static_cast<int64_t>(value.size()) *
                   (links + static_cast<int64_t>(sizeof(typename T::value_type))) +
               ElementsHeap<kWalk>(value);
    } else if constexpr (NodeStore<T>) {
        return static_cast<int64_t>(value.size()) * T::kEntryBytes + ElementsHeap<kWalk>(value);
    } else if constexpr (kIsArray<T>) {
        return ElementsHeap<kWalk>(value);
    } else if constexpr (kIsSpecialisationOf<T, std::pair>) {
        return HeapOf<kWalk>(value.first) + HeapOf<kWalk>(value.second);
    } else if constexpr (kIsOptional<T>) {
        return value ? HeapOf<kWalk>(*value) : 0;
    } else if constexpr (kIsSmartPointer<T>) {
        using Pointee = std::remove_cv_t<typename T::element_type>;
        if (!value) return 0;
        const int64_t counts = kIsSpecialisationOf<T, std::shared_ptr> ? kSharedCountBytes : 0;
        return counts + static_cast<int64_t>(sizeof(Pointee)) + HeapOf<kWalk>(*value);
    } else {
        static_assert(sizeof(T) == 0, "the byte walker does not know what this type holds");
        return 0;
    }
}

// What `value` holds on the heap beyond its own bytes, tallies read as they stand.
template <class T>
int64_t HeapBytes(const T& value) {
    return HeapOf<false>(value);
}

// The same, every tallied container's entries walked: what the tallies must equal.
template <class T>
int64_t WalkedHeapBytes(const T& value) {
    return HeapOf<true>(value);
}

// What a holder of `value` holds: its own bytes and its heap.
template <class T>
int64_t HeldBytes(const T& value) {
    return static_cast<int64_t>(sizeof(T)) + HeapBytes(value);
}

}  // namespace state
