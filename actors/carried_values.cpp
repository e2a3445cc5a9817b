#include "actors/carried_values.h"

#include <algorithm>

namespace {

// The first stretch that starts past `place`.
auto After(std::vector<cCarriedRun>& runs, int32_t place) {
    return std::upper_bound(runs.begin(), runs.end(), place,
                            [](int32_t p, const cCarriedRun& r) { return p < r.nFrom; });
}

}  // namespace

std::optional<int32_t> cCarriedValues::Find(int32_t place) const {
    const auto after =
        std::upper_bound(m_runs.begin(), m_runs.end(), place,
                         [](int32_t p, const cCarriedRun& r) { return p < r.nFrom; });
    if (after == m_runs.begin()) return std::nullopt;
    const cCarriedRun& run = *(after - 1);
    if (place >= run.nTo) return std::nullopt;
    return run.nValue;
}

size_t cCarriedValues::CapacityForChange() const {
    const size_t need = m_runs.size() + 2;
    if (need <= m_runs.capacity()) return m_runs.capacity();
    return std::max(need, m_runs.capacity() * 2);
}

int64_t cCarriedValues::GrowthOfChange() const {
    return static_cast<int64_t>((CapacityForChange() - m_runs.capacity()) * sizeof(cCarriedRun));
}

void cCarriedValues::JoinAround(size_t i) {
    if (i + 1 < m_runs.size() && m_runs[i + 1].nFrom == m_runs[i].nTo &&
        m_runs[i + 1].nValue == m_runs[i].nValue) {
        m_runs[i].nTo = m_runs[i + 1].nTo;
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    if (i > 0 && m_runs[i - 1].nTo == m_runs[i].nFrom && m_runs[i - 1].nValue == m_runs[i].nValue) {
        m_runs[i - 1].nTo = m_runs[i].nTo;
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void cCarriedValues::Put(int32_t place, int32_t value) {
    if (Find(place) == value) return;
    m_runs.reserve(CapacityForChange());
    const auto after = After(m_runs, place);
    const size_t at = static_cast<size_t>(after - m_runs.begin());
    if (at == 0 || place >= m_runs[at - 1].nTo) {
        m_runs.insert(after, cCarriedRun{place, place + 1, value});
        JoinAround(at);
        return;
    }
    cCarriedRun& run = m_runs[at - 1];
    const cCarriedRun was = run;
    if (was.nTo - was.nFrom == 1) {
        run.nValue = value;
        JoinAround(at - 1);
        return;
    }
    // The walk meets places in order: a stretch's first place taking the value of the stretch
    // before moves over to it, and nothing is inserted.
    if (place == was.nFrom && at > 1 && m_runs[at - 2].nTo == place &&
        m_runs[at - 2].nValue == value) {
        ++m_runs[at - 2].nTo;
        ++run.nFrom;
        return;
    }
    // Split into what comes before the place, the place, and what comes after.
    if (place > was.nFrom) {
        run.nTo = place;
        m_runs.insert(after, cCarriedRun{place, place + 1, value});
        if (place + 1 < was.nTo)
            m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                          cCarriedRun{place + 1, was.nTo, was.nValue});
        JoinAround(at);
    } else {
        run = cCarriedRun{place, place + 1, value};
        m_runs.insert(after, cCarriedRun{place + 1, was.nTo, was.nValue});
        JoinAround(at - 1);
    }
}

bool cCarriedValues::Erase(int32_t place) {
    if (!Find(place)) return false;
    m_runs.reserve(CapacityForChange());
    const auto after = After(m_runs, place);
    const auto at = after - 1;
    if (at->nTo - at->nFrom == 1) {
        m_runs.erase(at);
        if (m_runs.empty()) Clear();
    } else if (place == at->nFrom) {
        ++at->nFrom;
    } else if (place == at->nTo - 1) {
        --at->nTo;
    } else {
        const cCarriedRun rest{place + 1, at->nTo, at->nValue};
        at->nTo = place;
        m_runs.insert(after, rest);
    }
    return true;
}

void cCarriedValues::Clear() {
    std::vector<cCarriedRun>().swap(m_runs);
}
