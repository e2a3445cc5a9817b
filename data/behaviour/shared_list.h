#pragma once
// Lists that copies share until one of them is changed. A definition's flows (or an item's
// commands, or the flows nested in a command) can be large, and every palette entry inheriting
// them, every character or item placed from them and every copy of a command holding nested
// flows would otherwise hold them whole: here a copy only takes a reference, and the first
// change to a list another copy still holds makes that list its own first.
//
// Reading never copies. Every non-const access (the vector-like members below, Edit()) counts
// as a change: call them only on a list that is to change, and read through a const reference
// or List() otherwise. Whoever keeps pointers into a list must hold a copy of it (a reference
// that keeps it alive) and never change that copy: the characters' flow instances do.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// The loops of a list expanded (data/behaviour/flow_loops.h), kept with the list.
struct cListExpansion;

template <class T>
class cSharedList {
public:
    using Vector = std::vector<T>;
    using value_type = T;
    using const_iterator = typename Vector::const_iterator;
    using iterator = typename Vector::iterator;

    // Copies share the elements: the list read with the file holds them, no copy does.
    static constexpr bool kNoHeapOfItsOwn = true;

    cSharedList() = default;
    cSharedList(Vector list)  // NOLINT(google-explicit-constructor): a list of flows is one
        : m_list(list.empty() ? nullptr : std::make_shared<Payload>(std::move(list))) {}
    cSharedList(std::initializer_list<T> list) : cSharedList(Vector(list)) {}

    // The elements, for reading.
    const Vector& List() const { return m_list ? m_list->list : EmptyList(); }
    operator const Vector&() const { return List(); }  // NOLINT(google-explicit-constructor)
    // The elements, to change: a list another copy still holds is copied first.
    Vector& Edit() {
        if (!m_list) {
            m_list = std::make_shared<Payload>(Vector());
        } else if (m_list.use_count() > 1) {
            m_list = std::make_shared<Payload>(m_list->list);
        } else {
            m_list->bLoopsBounded = false;
            m_list->expansion.reset();
        }
        return m_list->list;
    }

    // A mark the data layer keeps with the list itself (shared with every copy): its loops
    // were bounded. Any change clears it.
    bool LoopsBounded() const { return m_list && m_list->bLoopsBounded; }
    void MarkLoopsBounded() const {
        if (m_list) m_list->bLoopsBounded = true;
    }

    // The expansion of the list's loops, kept with the list and shared by every copy of it:
    // null until made (data/behaviour/flow_loops.h makes it), dropped by any change.
    const std::shared_ptr<const cListExpansion>& Expansion() const {
        static const std::shared_ptr<const cListExpansion> none;
        return m_list ? m_list->expansion : none;
    }
    void SetExpansion(std::shared_ptr<const cListExpansion> expansion) const {
        if (m_list) m_list->expansion = std::move(expansion);
    }

    // Whether another copy holds these very elements.
    bool Shared() const { return m_list && m_list.use_count() > 1; }
    bool SharesWith(const cSharedList& other) const { return m_list && m_list == other.m_list; }

    size_t size() const { return List().size(); }
    bool empty() const { return List().empty(); }
    const T* data() const { return List().data(); }
    const T& operator[](size_t i) const { return List()[i]; }
    const T& front() const { return List().front(); }
    const T& back() const { return List().back(); }
    const_iterator begin() const { return List().begin(); }
    const_iterator end() const { return List().end(); }
    const_iterator cbegin() const { return List().cbegin(); }
    const_iterator cend() const { return List().cend(); }

    // Changes, as a vector's.
    T& operator[](size_t i) { return Edit()[i]; }
    T& front() { return Edit().front(); }
    T& back() { return Edit().back(); }
    iterator begin() { return Edit().begin(); }
    iterator end() { return Edit().end(); }
    void push_back(const T& item) { Edit().push_back(item); }
    void push_back(T&& item) { Edit().push_back(std::move(item)); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        return Edit().emplace_back(std::forward<Args>(args)...);
    }
    void clear() { m_list.reset(); }
    void resize(size_t n) { Edit().resize(n); }
    void reserve(size_t n) { Edit().reserve(n); }
    template <class... Args>
    iterator erase(Args&&... args) {
        return Edit().erase(std::forward<Args>(args)...);
    }
    template <class... Args>
    iterator insert(Args&&... args) {
        return Edit().insert(std::forward<Args>(args)...);
    }
    template <class... Args>
    void assign(Args&&... args) {
        Edit().assign(std::forward<Args>(args)...);
    }

private:
    struct Payload {
        explicit Payload(Vector items) : list(std::move(items)) {}
        Vector list;
        bool bLoopsBounded = false;
        std::shared_ptr<const cListExpansion> expansion;  // null until made
    };
    static const Vector& EmptyList() {
        static const Vector empty;
        return empty;
    }

    // Null for an empty list that was never changed.
    std::shared_ptr<Payload> m_list;
};

// The vector the record reader and writer fill and walk.
template <class T>
std::vector<T>& ListVector(cSharedList<T>& list) {
    return list.Edit();
}
