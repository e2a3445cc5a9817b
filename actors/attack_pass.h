#pragma once
// One pass of logic steps over a stage's attacks. Every step of every shot reads the stage's
// tuning values and both scroll axes, and a homing shot searches a side's characters for the
// nearest one, and every block test asks map cells; the pass fetches the world's parts (and
// a view of its cells) once and, since no character moves or
// changes while the attacks step, keeps each searched side's candidates (the live,
// searchable characters with their screen centres, in list order) for the rest of the pass.
#include <cstdint>

#include "actors/attack_cells.h"

class ActorWorld;
class cCharaBase;
class cScrollAxis;
struct cStageData;
template <class T>
class ObjectStore;

class AttackPass {
public:
    explicit AttackPass(ActorWorld& world);
    ~AttackPass();
    AttackPass(const AttackPass&) = delete;
    AttackPass& operator=(const AttackPass&) = delete;

    ActorWorld& world;
    const cStageData& stage;
    const cScrollAxis& axisX;
    const cScrollAxis& axisY;
    const AttackCellView cells;  // the block test's map cells

    // The hero (element 0 of the hero vector), or null.
    cCharaBase* Hero() const;
    // The character of side list `side` (the hero of that side first, then the stage's
    // characters) nearest to screen point (x, y), chosen exactly as FindNearestCharaDefault
    // chooses it; null for a side outside the eight lists.
    cCharaBase* NearestOfSide(int side, int32_t x, int32_t y);

private:
    struct Candidates;
    // The shared buffers, or null while another pass holds them.
    static Candidates* TakeSharedCandidates();
    void BuildSide(int side);

    ObjectStore<cCharaBase>& m_heroes;
    ObjectStore<cCharaBase>& m_charas;
    Candidates* m_candidates;  // null when another pass holds the shared buffers
    uint64_t m_generation = 0;
    uint32_t m_builtSides = 0;
};
