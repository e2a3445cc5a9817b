#pragma once
// A character's links to the attacks that target it or that it owns. A command may fire
// thousands of shots from one owner, and they end in any order: each attack keeps where it
// stands in the list, so a link is added and dropped in constant time. The list itself is not
// in the order the links were made (a dropped link's place takes the last one); InOrder gives
// that order, for what depends on it (vanishing an owner's shots).
#include <cstddef>
#include <cstdint>
#include <vector>

class cAttack;

// An attack linked to a character: kind 0 the attack targets it, kind 4 it owns the attack.
struct AttackLink {
    cAttack* attack = nullptr;
    int32_t kind = 0;
    bool operator==(const AttackLink&) const = default;
};
inline constexpr int32_t kAttackLinkTarget = 0;
inline constexpr int32_t kAttackLinkOwner = 4;

// Where an attack stands in one character's list for one kind, and when it was added there.
struct AttackLinkPlace {
    int32_t index = -1;
    uint64_t order = 0;
};

class cAttackLinks {
public:
    using const_iterator = std::vector<AttackLink>::const_iterator;

    // An attack is in a list at most once per kind (its target or owner changes drop the old
    // link first): Add does not search.
    void Add(cAttack* attack, int32_t kind);
    // Nothing when the link is not in this list.
    void Drop(cAttack* attack, int32_t kind);
    bool Contains(const cAttack* attack, int32_t kind) const;
    // The links in the order they were added.
    std::vector<AttackLink> InOrder() const;
    void clear();

    size_t size() const { return m_links.size(); }
    bool empty() const { return m_links.empty(); }
    const_iterator begin() const { return m_links.begin(); }
    const_iterator end() const { return m_links.end(); }

private:
    std::vector<AttackLink> m_links;
    uint64_t m_nextOrder = 0;
};
