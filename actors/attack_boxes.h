#pragma once
// The boxes the contact pass tests, of every attack, by side list and position in it, written
// by the attack step as it moves each attack. The pass reads thousands of attacks each step:
// read from the attacks themselves, scattered over the heap, the boxes cost more than the
// tests. They describe the store only until something other than the attack step moves,
// adds, removes or re-sides an attack: the store's generation tells of the last three, and
// whoever may move one (an item's commands) or needs them no longer calls `Invalidate`.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "actors/mover.h"
#include "actors/object_store.h"

class cAttack;

struct AttackBoxRecord {
    cDRect hit;       // the box characters are tested against
    cDRect position;  // the position box other attacks are tested against
    uint8_t breakable = 0;
};

class AttackBoxes {
public:
    // A pass over the store begins: nothing recorded holds until `Finish`.
    void Start();
    // The attack at `index` of the store has made its step and stays.
    void Record(const ObjectStore<cAttack>& store, size_t index, const cAttack& attack);
    // The pass is over: the records hold when every live attack was recorded.
    void Finish(const ObjectStore<cAttack>& store);
    void Invalidate() { m_valid = false; }

    // The records of side `side` by list position (an entry the store has since emptied holds
    // nothing of use), or null when they no longer describe the store.
    const std::vector<AttackBoxRecord>* Side(const ObjectStore<cAttack>& store, int side) const;

private:
    std::array<std::vector<AttackBoxRecord>, kSideCount> m_sides;
    size_t m_recorded = 0;
    uint64_t m_generation = 0;
    bool m_valid = false;
};
