#pragma once
// The command records one copy of an item's command list holds of its own: those an
// arrangement changed, by their place in the run (an item object runs its list with the loops
// expanded, "アイテムの取得" runs a palette's list as written). Every other command runs as the
// list has it, so a copy costs only what was changed in it, and that counts into the stage's
// bound on flow state with what the characters hold: a list of a million commands run from a
// loop could otherwise keep a million records. Copies share their records; keeping one always
// makes a new one.
#include <cstdint>

#include "actors/flow_state.h"
#include "actors/place_map.h"
#include "base/state_fields.h"
#include "data/behaviour/flow_bounds.h"

class cItemCmdEdits {
public:
    // The own record of place `i`, null when there is none.
    const cEdCommand* Find(int32_t i) const;
    // Keeps `record` as the own record of place `i`, in place of one kept before. False, and
    // nothing kept, when the stage's bound leaves no room for it.
    bool Keep(int32_t i, const cEdCommand& record);
    bool Empty() const { return m_records.empty(); }
    void Clear();
    // What the records hold, as counted into the stage's bound.
    int64_t CountedBytes() const { return held.Held(); }

    static constexpr auto Fields() {
        using C = cItemCmdEdits;
        return std::tuple{state::Field("records", &C::m_records),
                          // Derived: what the records count into the stage's bound.
                          state::Skip("held", &C::held)};
    }

private:
    // The door of growth (AskToGrow) reads its holder's count as `held`.
    template <class Holder>
    friend bool AskToGrow(Holder& holder, int64_t more);
    template <class Holder>
    friend void Recount(Holder& holder);

    cPlaceMap<cCmdEdit> m_records;
    cFlowBytesHeld held;
};
