#pragma once
// The one value each finished command of a flow leaves for its next run, where its kind carries
// one (CharaCmdRow::carried) and it differs from what set-up gives, kept by place as stretches
// of consecutive places that left the same value. A patrol of 9,999 copies keeps what its copies
// left, never their states: a stretch costs a few bytes whatever its length, and a crowd whose
// copies leave the same value as their neighbours keeps a handful of stretches a flow.
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "base/state_fields.h"

// Places nFrom .. nTo - 1, each of which left nValue.
struct cCarriedRun {
    int32_t nFrom = 0;
    int32_t nTo = 0;
    int32_t nValue = 0;

    static constexpr auto Fields() {
        using C = cCarriedRun;
        return std::tuple{state::Field("from", &C::nFrom), state::Field("to", &C::nTo),
                          state::Field("value", &C::nValue)};
    }
};

class cCarriedValues {
public:
    // The value kept for `place`, none when none is.
    std::optional<int32_t> Find(int32_t place) const;
    // The bytes the next Put or Erase may add to HeldBytes (it splits a stretch at most in
    // three): ask for them first.
    int64_t GrowthOfChange() const;
    // Keeps `value` for `place`, in place of what was kept for it.
    void Put(int32_t place, int32_t value);
    // Forgets the value of `place`; false when none was kept.
    bool Erase(int32_t place);
    void Clear();
    bool Empty() const { return m_runs.empty(); }
    // The stretches kept, in the order of their places.
    const std::vector<cCarriedRun>& Runs() const { return m_runs; }
    int64_t HeldBytes() const {
        return static_cast<int64_t>(m_runs.capacity() * sizeof(cCarriedRun));
    }

    static constexpr auto Fields() {
        return std::tuple{state::Field("runs", &cCarriedValues::m_runs)};
    }

private:
    // The capacity a change needs: room for two more stretches, doubling when full.
    size_t CapacityForChange() const;
    // Joins the stretch at `i` with its neighbours where they touch it with the same value.
    void JoinAround(size_t i);

    std::vector<cCarriedRun> m_runs;  // disjoint, by place
};
