#pragma once
// The boxes the contact pass tests, of every attack, by side list and position in it, and the
// grid cells they cover, written by the attack step as it moves each attack. The pass reads
// thousands of attacks each step: read from the attacks themselves, scattered over the heap,
// the boxes and their cells cost more than the tests. They describe the store only until
// something other than the attack step moves, adds, removes or re-sides an attack: the store's
// generation tells of the last three, and whoever may move one (an item's commands) or needs
// them no longer calls `Invalidate`.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "actors/box_cells.h"
#include "actors/object_store.h"

class cAttack;

// One side's attacks by list position. An entry the store has emptied covers no cells.
struct AttackBoxSide {
    std::vector<cDRect> hit;              // the box characters are tested against
    std::vector<cDRect> position;         // the position box other attacks are tested against
    std::vector<CellSpan> hitCells;       // the cells of `hit`
    std::vector<CellSpan> positionCells;  // the cells of `position`
    std::vector<uint8_t> breakable;       // 1 for an attack other attacks can break
};

class AttackBoxes {
public:
    // A pass over the store begins, with the grid the cells are counted in: nothing recorded
    // holds until `Finish`.
    void Start(const ObjectStore<cAttack>& store, const GridFrame& frame);
    // The attack at `index` of the store has made its step and stays.
    void Record(const ObjectStore<cAttack>& store, size_t index, const cAttack& attack);
    // The pass is over: the records hold when every live attack was recorded.
    void Finish(const ObjectStore<cAttack>& store);
    void Invalidate() { m_valid = false; }

    // The records of side `side`, or null when they no longer describe the store or were
    // counted in another grid.
    const AttackBoxSide* Side(const ObjectStore<cAttack>& store, int side,
                              const GridFrame& frame) const;

private:
    std::array<AttackBoxSide, kSideCount> m_sides;
    GridFrame m_frame;
    size_t m_recorded = 0;
    uint64_t m_generation = 0;
    bool m_valid = false;
    bool m_overflow = false;  // an attack stood past its side list as the pass began
};
