#pragma once
// The owner of one kind of stage object (characters, items, attacks, ...). Objects are created
// in place and never move: their addresses stay valid until the store frees them. The order
// of creation is the order of the list and of every side list, and it is part of the replay
// contract. Removing an object does everything observable at once (the object's own
// `OnStoreRemove()` runs, the object leaves its side list and the id lookups) and is
// idempotent; its memory is freed only by `Compact()`, which the owner calls at safe points
// (end of a logic sub-step, end of a top-level draw, stage set-up), so a pass that holds a
// pointer across a nested loop never sees it freed.
//
// Index loops use `Size()` afresh on every turn, so objects appended during the loop are
// reached, as the lists of the original did; `At(i)` is null for a removed object.
//
// Removing an object, by id or by address, and unlinking it from its side list take constant
// time: each slot knows its place in its side list, and an address index (looked up, never
// walked, so it cannot put anything in an order) finds the slot of an object. A crowded stage
// erases hundreds of shots a step.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

inline constexpr int kSideCount = 8;

template <class T>
class ObjectStore {
public:
    ObjectStore() = default;
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;
    ~ObjectStore() { Clear(); }

    // Creates an object of type U (T or derived from it) at the end of the list and of the
    // list of its side. `id` is its object id; ids are expected to grow with creation order
    // (the lookups then search by halves), any other order still works.
    template <class U = T, class... Args>
    U& Emplace(int32_t id, int side, Args&&... args) {
        U* made = new U(std::forward<Args>(args)...);
        U& ref = *made;
        if (!m_slots.empty() && id <= m_slots.back().id) m_idsAscending = false;
        // The deleter and the removal hook are made here, where U is complete, so that a
        // store of a type only declared can be owned and emptied by code that never sees it.
        Slot slot{Owned(made, [](T* p) { delete static_cast<U*>(p); }), id, side, true, nullptr};
        if constexpr (requires(U & u) { u.OnStoreRemove(); }) {
            slot.onRemove = [](T* p) { static_cast<U*>(p)->OnStoreRemove(); };
        }
        m_slotOf[static_cast<const T*>(made)] = m_slots.size();
        m_slots.push_back(std::move(slot));
        ++m_live;
        ++m_generation;
        AppendToSide(m_slots.back());
        return ref;
    }

    // Removes the object with that id; false when there is none (or it is already removed).
    bool Remove(int32_t id) {
        const int index = IndexOf(id);
        if (index < 0) return false;
        RemoveSlot(m_slots[static_cast<size_t>(index)]);
        return true;
    }
    // Removes this very object (when two share an id, the right one goes).
    bool Remove(const T* object) {
        Slot* slot = SlotOf(object);
        if (!slot || !slot->live) return false;
        RemoveSlot(*slot);
        return true;
    }

    // Moves a live object to another side's list (at its end).
    void ChangeSide(const T* object, int side) {
        Slot* slot = SlotOf(object);
        if (!slot || !slot->live) return;
        DropFromSide(*slot);
        slot->side = side;
        AppendToSide(*slot);
        ++m_generation;
    }

    // Frees removed objects; never while a pass may hold one of them. Only what moved is
    // touched: a crowded stage frees a few shots a step out of thousands, and rebuilding the
    // whole address index for them cost more than the step's moves.
    void Compact() {
        if (m_live == m_slots.size() && !m_sideHoles) return;
        ++m_generation;
        // Side lists first: each survivor's new place, from the list's first hole on.
        size_t firstHole[kSideCount];
        for (int s = 0; s < kSideCount; ++s) {
            std::vector<T*>& list = m_sides[s];
            std::vector<size_t>& moved = m_sideMoves[s];
            size_t w = 0;
            while (w < list.size() && list[w]) ++w;
            firstHole[s] = w;
            moved.clear();
            if (w == list.size()) continue;
            // Room for the whole list at once: emptied, the moves would otherwise be allocated
            // anew each time the first hole comes earlier than ever before.
            if (moved.capacity() < list.size()) moved.reserve(list.capacity());
            moved.resize(list.size() - w, kNoSidePos);
            for (size_t r = w; r < list.size(); ++r) {
                if (!list[r]) continue;
                moved[r - firstHole[s]] = w;
                list[w++] = list[r];
            }
            list.resize(w);
        }
        size_t out = 0;
        for (size_t i = 0; i < m_slots.size(); ++i) {
            Slot& slot = m_slots[i];
            if (!slot.live) {
                m_slotOf.erase(slot.object.get());
                continue;
            }
            if (InSide(slot.side) && slot.sidePos != kNoSidePos &&
                slot.sidePos >= firstHole[slot.side]) {
                slot.sidePos = m_sideMoves[slot.side][slot.sidePos - firstHole[slot.side]];
            }
            if (out != i) {
                m_slots[out] = std::move(slot);
                m_slotOf.find(m_slots[out].object.get())->second = out;
            }
            ++out;
        }
        m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(out), m_slots.end());
        m_sideHoles = false;
    }

    // Removes and frees everything (stage set-up, shut-down).
    void Clear() {
        for (Slot& slot : m_slots) {
            if (slot.live) RemoveSlot(slot);
        }
        m_slots.clear();
        m_slotOf.clear();
        for (auto& list : m_sides) list.clear();
        m_live = 0;
        m_idsAscending = true;
        m_sideHoles = false;
        ++m_generation;
    }

    // Changes whenever an object is added, removed or moved to another side, and at every
    // Compact: an index kept beside the store is rebuilt when it differs.
    uint64_t Generation() const { return m_generation; }

    // Entries of the list, removed ones included until the next Compact.
    size_t Size() const { return m_slots.size(); }
    size_t LiveCount() const { return m_live; }
    T* At(size_t index) const {
        if (index >= m_slots.size()) return nullptr;
        const Slot& slot = m_slots[index];
        return slot.live ? slot.object.get() : nullptr;
    }
    int32_t IdAt(size_t index) const { return index < m_slots.size() ? m_slots[index].id : 0; }

    // The live object with that id (the newest, when several share it), or null.
    T* FindById(int32_t id) const {
        const int index = IndexOf(id);
        return index < 0 ? nullptr : m_slots[static_cast<size_t>(index)].object.get();
    }
    bool IsLive(const T* object) const {
        const auto found = m_slotOf.find(object);
        return found != m_slotOf.end() && m_slots[found->second].live;
    }

    // Where the object at `index` of the list stands in its side list: false for a removed
    // object or one without a side list.
    bool SidePlace(size_t index, int& side, size_t& position) const {
        if (index >= m_slots.size()) return false;
        const Slot& slot = m_slots[index];
        if (!slot.live || !InSide(slot.side) || slot.sidePos == kNoSidePos) return false;
        side = slot.side;
        position = slot.sidePos;
        return true;
    }

    // The list of one side: a removed object's entry is null until the next Compact, so an
    // index loop over it neither skips nor repeats anything. A side outside 0..7 has no list.
    const std::vector<T*>& SideList(int side) const {
        static const std::vector<T*> none;
        return InSide(side) ? m_sides[side] : none;
    }

private:
    using Owned = std::unique_ptr<T, void (*)(T*)>;
    static constexpr size_t kNoSidePos = static_cast<size_t>(-1);
    struct Slot {
        Owned object;
        int32_t id = 0;
        int side = 0;
        bool live = false;
        void (*onRemove)(T*) = nullptr;
        size_t sidePos = kNoSidePos;  // the entry in the side list, while it has one
    };

    static bool InSide(int side) { return side >= 0 && side < kSideCount; }

    int IndexOf(int32_t id) const {
        if (m_idsAscending) {
            size_t lo = 0, hi = m_slots.size();
            while (lo < hi) {
                const size_t mid = (lo + hi) / 2;
                if (m_slots[mid].id < id)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            return lo < m_slots.size() && m_slots[lo].id == id && m_slots[lo].live
                       ? static_cast<int>(lo)
                       : -1;
        }
        for (size_t i = m_slots.size(); i-- > 0;) {
            if (m_slots[i].live && m_slots[i].id == id) return static_cast<int>(i);
        }
        return -1;
    }

    Slot* SlotOf(const T* object) {
        const auto found = m_slotOf.find(object);
        return found == m_slotOf.end() ? nullptr : &m_slots[found->second];
    }

    void AppendToSide(Slot& slot) {
        if (!InSide(slot.side)) return;
        slot.sidePos = m_sides[slot.side].size();
        m_sides[slot.side].push_back(slot.object.get());
    }

    void DropFromSide(Slot& slot) {
        if (!InSide(slot.side) || slot.sidePos == kNoSidePos) return;
        m_sides[slot.side][slot.sidePos] = nullptr;
        slot.sidePos = kNoSidePos;
        m_sideHoles = true;
    }

    void RemoveSlot(Slot& slot) {
        slot.live = false;
        ++m_generation;
        --m_live;
        DropFromSide(slot);
        if (slot.onRemove) slot.onRemove(slot.object.get());
    }

    std::vector<Slot> m_slots;
    std::unordered_map<const T*, size_t> m_slotOf;  // address -> slot; lookups only
    std::vector<T*> m_sides[kSideCount];
    std::vector<size_t> m_sideMoves[kSideCount];  // Compact's scratch: new side positions
    size_t m_live = 0;
    uint64_t m_generation = 0;
    bool m_idsAscending = true;
    bool m_sideHoles = false;
};

// The live objects of a store in list order, each as the class U it was made as (a store of
// characters holds only heroes, or only placed characters): what the state walkers read.
template <class U, class T>
class LiveObjectsView {
public:
    explicit LiveObjectsView(const ObjectStore<T>& store) : m_store(store) {}

    class iterator {
    public:
        iterator(const ObjectStore<T>& store, size_t index) : m_store(store), m_index(index) {
            Skip();
        }
        const U& operator*() const { return *static_cast<const U*>(m_store.At(m_index)); }
        iterator& operator++() {
            ++m_index;
            Skip();
            return *this;
        }
        bool operator==(const iterator& other) const { return m_index == other.m_index; }

    private:
        void Skip() {
            while (m_index < m_store.Size() && !m_store.At(m_index)) ++m_index;
        }
        const ObjectStore<T>& m_store;
        size_t m_index;
    };

    iterator begin() const { return iterator(m_store, 0); }
    iterator end() const { return iterator(m_store, m_store.Size()); }

private:
    const ObjectStore<T>& m_store;
};

template <class U, class T>
LiveObjectsView<U, T> LiveObjects(const ObjectStore<T>& store) {
    return LiveObjectsView<U, T>(store);
}
