#pragma once
// The entries a flow keeps by the place of their command (`nIndex`): the states of commands
// outside the live ones, the records the character changed. A flow of a million commands may
// keep many, taken out and put back in the order its run meets them, so finding, putting and
// taking one costs a logarithm of what the flow keeps, never a move of all the others. Walked
// in the order of their places, as the state lists show them. What the entries hold is tallied
// as they come and go, each counted by the state walker (base/state_bytes.h), so the flow that
// keeps them reads it without walking them; an entry changes in place only through Change.
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "base/state_bytes.h"

template <class T>
class cPlaceMap {
    using Map = std::map<int32_t, T>;

public:
    // The bytes one entry holds: its value and the tree node around it.
    static constexpr int64_t kEntryBytes =
        static_cast<int64_t>(sizeof(typename Map::value_type) + 4 * sizeof(void*));

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        explicit const_iterator(typename Map::const_iterator at) : m_at(at) {}
        const T& operator*() const { return m_at->second; }
        const T* operator->() const { return &m_at->second; }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        typename Map::const_iterator m_at;
    };

    const_iterator begin() const { return const_iterator(m_entries.begin()); }
    const_iterator end() const { return const_iterator(m_entries.end()); }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() {
        m_entries.clear();
        m_nHeapBytes = 0;
    }
    // What the entries hold, their nodes included: the sum of EntryBytes over them.
    int64_t TalliedHeapBytes() const { return m_nHeapBytes; }
    // What `value` holds once it is an entry.
    static int64_t EntryBytes(const T& value) { return kEntryBytes + state::HeapBytes(value); }

    const T* Find(int32_t place) const {
        const auto at = m_entries.find(place);
        return at == m_entries.end() ? nullptr : &at->second;
    }
    // Calls fn(entry) on the entry at `place` and tallies what it holds then; false when there
    // is none.
    template <class Fn>
    bool Change(int32_t place, Fn&& fn) {
        const auto at = m_entries.find(place);
        if (at == m_entries.end()) return false;
        m_nHeapBytes -= state::HeapBytes(at->second);
        fn(at->second);
        m_nHeapBytes += state::HeapBytes(at->second);
        return true;
    }
    // Puts `value` at its place, in place of what was there.
    void Put(T value) {
        const int32_t place = value.nIndex;
        Erase(place);
        m_nHeapBytes += EntryBytes(value);
        m_entries.emplace(place, std::move(value));
    }
    // Takes the entry at `place` out, none when there is none.
    std::optional<T> Take(int32_t place) {
        auto node = m_entries.extract(place);
        if (node.empty()) return std::nullopt;
        m_nHeapBytes -= EntryBytes(node.mapped());
        return std::move(node.mapped());
    }
    bool Erase(int32_t place) {
        const auto at = m_entries.find(place);
        if (at == m_entries.end()) return false;
        m_nHeapBytes -= EntryBytes(at->second);
        m_entries.erase(at);
        return true;
    }
    // Calls fn(entry) for every entry, in the order of their places, and takes out those for
    // which it returns false.
    template <class Fn>
    void KeepIf(Fn&& fn) {
        for (auto at = m_entries.begin(); at != m_entries.end();) {
            m_nHeapBytes -= EntryBytes(at->second);
            if (fn(at->second)) {
                m_nHeapBytes += EntryBytes(at->second);
                ++at;
            } else {
                at = m_entries.erase(at);
            }
        }
    }

private:
    Map m_entries;
    int64_t m_nHeapBytes = 0;
};
