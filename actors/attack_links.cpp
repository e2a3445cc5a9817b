#include "actors/attack_links.h"

#include <algorithm>

#include "actors/attack.h"

void cAttackLinks::Add(cAttack* attack, int32_t kind) {
    if (!attack) return;
    attack->LinkPlace(kind) = {static_cast<int32_t>(m_links.size()), m_nextOrder++};
    m_links.push_back({attack, kind});
}

bool cAttackLinks::Contains(const cAttack* attack, int32_t kind) const {
    if (!attack) return false;
    const int32_t index = attack->LinkPlace(kind).index;
    return index >= 0 && static_cast<size_t>(index) < m_links.size() &&
           m_links[static_cast<size_t>(index)].attack == attack &&
           m_links[static_cast<size_t>(index)].kind == kind;
}

void cAttackLinks::Drop(cAttack* attack, int32_t kind) {
    if (!Contains(attack, kind)) return;
    AttackLinkPlace& place = attack->LinkPlace(kind);
    const AttackLink last = m_links.back();
    m_links[static_cast<size_t>(place.index)] = last;
    last.attack->LinkPlace(last.kind).index = place.index;
    m_links.pop_back();
    place.index = -1;
}

std::vector<AttackLink> cAttackLinks::InOrder() const {
    std::vector<AttackLink> ordered = m_links;
    std::sort(ordered.begin(), ordered.end(), [](const AttackLink& a, const AttackLink& b) {
        return a.attack->LinkPlace(a.kind).order < b.attack->LinkPlace(b.kind).order;
    });
    return ordered;
}

void cAttackLinks::clear() {
    for (const AttackLink& link : m_links) link.attack->LinkPlace(link.kind).index = -1;
    m_links.clear();
}
