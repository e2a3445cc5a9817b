#pragma once
// A list of flows that copies share until one of them is changed. A definition's flows can be
// large (a loop expanded to thousands of commands), and every palette entry inheriting them,
// every character placed from them and every character's own copy used to hold them whole:
// here a copy only takes a reference, and the first change to a list another copy still holds
// makes that list its own first.
//
// Reading never copies. Every non-const access (the vector-like members below, Edit()) counts
// as a change: call them only on a list that is to change, and read through a const reference
// or List() otherwise. Whoever keeps pointers into a list it may change must take its own copy
// first (Edit()) and point them at it: the character's flow state does (FlowState::EditDefs).
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "data/behaviour/flow.h"

class cFlowList {
public:
    using Vector = std::vector<cEdFlow>;
    using value_type = cEdFlow;
    using const_iterator = Vector::const_iterator;
    using iterator = Vector::iterator;

    cFlowList() = default;
    cFlowList(Vector flows)  // NOLINT(google-explicit-constructor): a list of flows is one
        : m_flows(flows.empty() ? nullptr : std::make_shared<Payload>(std::move(flows))) {}
    cFlowList(std::initializer_list<cEdFlow> flows) : cFlowList(Vector(flows)) {}

    // The flows, for reading.
    const Vector& List() const { return m_flows ? m_flows->flows : EmptyList(); }
    operator const Vector&() const { return List(); }  // NOLINT(google-explicit-constructor)
    // The flows, to change: a list another copy still holds is copied first.
    Vector& Edit();

    // A mark the data layer keeps with the flows themselves (shared with every copy): their
    // loops were bounded. Any change clears it.
    bool LoopsBounded() const { return m_flows && m_flows->bLoopsBounded; }
    void MarkLoopsBounded() const {
        if (m_flows) m_flows->bLoopsBounded = true;
    }

    // Whether another copy holds these very flows.
    bool Shared() const { return m_flows && m_flows.use_count() > 1; }
    bool SharesWith(const cFlowList& other) const { return m_flows && m_flows == other.m_flows; }

    size_t size() const { return List().size(); }
    bool empty() const { return List().empty(); }
    const cEdFlow* data() const { return List().data(); }
    const cEdFlow& operator[](size_t i) const { return List()[i]; }
    const cEdFlow& front() const { return List().front(); }
    const cEdFlow& back() const { return List().back(); }
    const_iterator begin() const { return List().begin(); }
    const_iterator end() const { return List().end(); }
    const_iterator cbegin() const { return List().cbegin(); }
    const_iterator cend() const { return List().cend(); }

    // Changes, as a vector's.
    cEdFlow& operator[](size_t i) { return Edit()[i]; }
    cEdFlow& front() { return Edit().front(); }
    cEdFlow& back() { return Edit().back(); }
    iterator begin() { return Edit().begin(); }
    iterator end() { return Edit().end(); }
    void push_back(const cEdFlow& flow) { Edit().push_back(flow); }
    void push_back(cEdFlow&& flow) { Edit().push_back(std::move(flow)); }
    template <class... Args>
    cEdFlow& emplace_back(Args&&... args) {
        return Edit().emplace_back(std::forward<Args>(args)...);
    }
    void clear() { m_flows.reset(); }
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
        explicit Payload(Vector list) : flows(std::move(list)) {}
        Vector flows;
        bool bLoopsBounded = false;
    };
    static const Vector& EmptyList();

    // Null for an empty list that was never changed.
    std::shared_ptr<Payload> m_flows;
};

// The vector the record reader and writer fill and walk.
inline std::vector<cEdFlow>& ListVector(cFlowList& list) {
    return list.Edit();
}
