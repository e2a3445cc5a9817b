#include "actors/attack_boxes.h"

#include <emmintrin.h>

#include "actors/attack.h"

void AttackBoxes::Start(const ObjectStore<cAttack>& store, const GridFrame& frame) {
    m_valid = false;
    m_overflow = false;
    m_recorded = 0;
    m_frame = frame;
    // The step adds no attack: the lists keep their sizes through it.
    for (int s = 0; s < kSideCount; ++s) {
        const size_t size = store.SideList(s).size();
        AttackBoxSide& side = m_sides[static_cast<size_t>(s)];
        side.hit.resize(size);
        side.position.resize(size);
        side.hitCells.resize(size);
        side.positionCells.resize(size);
        side.breakable.resize(size);
    }
}

void AttackBoxes::Record(const ObjectStore<cAttack>& store, size_t index, const cAttack& attack) {
    int s = 0;
    size_t p = 0;
    if (!store.SidePlace(index, s, p)) return;
    AttackBoxSide& side = m_sides[static_cast<size_t>(s)];
    if (p >= side.hit.size()) {
        m_overflow = true;
        return;
    }
    // Each box read once into registers, stored and counted in cells from there.
    const __m128d hitLeftTop = _mm_loadu_pd(&attack.box.left);
    const __m128d hitRightBottom = _mm_loadu_pd(&attack.box.right);
    const __m128d leftTop = _mm_set_pd(attack.mv.dY, attack.mv.dX);
    const __m128d rightBottom = _mm_set_pd(attack.mv.dBottom, attack.mv.dRight);
    _mm_storeu_pd(&side.hit[p].left, hitLeftTop);
    _mm_storeu_pd(&side.hit[p].right, hitRightBottom);
    _mm_storeu_pd(&side.position[p].left, leftTop);
    _mm_storeu_pd(&side.position[p].right, rightBottom);
    side.hitCells[p] = m_frame.SpanOf(hitLeftTop, hitRightBottom);
    side.positionCells[p] = m_frame.SpanOf(leftTop, rightBottom);
    side.breakable[p] = attack.shotRec.bCancellable != 0 ? 1 : 0;
    ++m_recorded;
}

void AttackBoxes::Finish(const ObjectStore<cAttack>& store) {
    size_t listed = 0;
    for (int s = 0; s < kSideCount; ++s) {
        const std::vector<cAttack*>& list = store.SideList(s);
        AttackBoxSide& side = m_sides[static_cast<size_t>(s)];
        if (list.size() != side.hit.size()) m_overflow = true;
        for (size_t p = 0; p < list.size() && p < side.hit.size(); ++p) {
            if (list[p]) {
                ++listed;
                continue;
            }
            side.hitCells[p] = side.positionCells[p] = CellSpan{};
            side.breakable[p] = 0;
        }
    }
    m_generation = store.Generation();
    m_valid = !m_overflow && m_recorded == listed;
}

const AttackBoxSide* AttackBoxes::Side(const ObjectStore<cAttack>& store, int side,
                                       const GridFrame& frame) const {
    if (!m_valid || store.Generation() != m_generation || side < 0 || side >= kSideCount ||
        !(frame == m_frame))
        return nullptr;
    return &m_sides[static_cast<size_t>(side)];
}
