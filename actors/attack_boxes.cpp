#include "actors/attack_boxes.h"

#include "actors/attack.h"

void AttackBoxes::Start() {
    m_valid = false;
    m_recorded = 0;
}

void AttackBoxes::Record(const ObjectStore<cAttack>& store, size_t index, const cAttack& attack) {
    int side = 0;
    size_t position = 0;
    if (!store.SidePlace(index, side, position)) return;
    std::vector<AttackBoxRecord>& records = m_sides[static_cast<size_t>(side)];
    if (records.size() <= position) records.resize(store.SideList(side).size());
    AttackBoxRecord& r = records[position];
    r.hit = attack.box;
    r.position = PositionBox(attack);
    r.breakable = attack.shotRec.bCancellable != 0 ? 1 : 0;
    ++m_recorded;
}

void AttackBoxes::Finish(const ObjectStore<cAttack>& store) {
    size_t listed = 0;
    for (int side = 0; side < kSideCount; ++side) {
        const size_t size = store.SideList(side).size();
        m_sides[static_cast<size_t>(side)].resize(size);
        for (const cAttack* a : store.SideList(side)) listed += a ? 1 : 0;
    }
    m_generation = store.Generation();
    m_valid = m_recorded == listed;
}

const std::vector<AttackBoxRecord>* AttackBoxes::Side(const ObjectStore<cAttack>& store,
                                                      int side) const {
    if (!m_valid || store.Generation() != m_generation || side < 0 || side >= kSideCount)
        return nullptr;
    return &m_sides[static_cast<size_t>(side)];
}
