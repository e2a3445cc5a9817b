#pragma once
// A map cell as play reads it, for the replay digest and the dump. A block summon or toggle
// replaces a cell's whole block, so every value of it that logic reads is logic state: whether
// the cell is empty (its graphic), its hit and passing side, its effect and the effect's value,
// the item it gives, the flag that keeps it from being replaced, its appearance conditions,
// and the cell's state byte. What only the drawing reads (graphic kind, pattern, layer, hidden,
// emblem) and what only the stage's set-up reads (name, inheritance, placed cell) stay out.
#include <cstdint>
#include <tuple>
#include <vector>

#include "base/state_fields.h"
#include "data/stage/definition.h"

struct CellInPlay {
    const cMapCell* cell = nullptr;

    const cEdBlock& Block() const { return cell->block; }

    // Every stored value of one condition, in its record's member order: a member added to the
    // record reaches the digest without a second list.
    static std::vector<int32_t> CondValues(const cEdCond& cond) {
        std::vector<int32_t> values;
        const auto add = [&](const auto& field) {
            if constexpr (requires { field.member; })
                values.push_back(static_cast<int32_t>(cond.*field.member));
        };
        std::apply([&](const auto&... field) { (add(field), ...); }, cEdCond::Layout());
        return values;
    }
    std::vector<std::vector<int32_t>> Conditions() const {
        std::vector<std::vector<int32_t>> out;
        out.reserve(Block().conds.size());
        for (const cEdCond& cond : Block().conds) out.push_back(CondValues(cond));
        return out;
    }

    static constexpr auto Fields() {
        using C = CellInPlay;
        return std::tuple{
            state::Computed<C>("graphic", [](const C& c) { return c.Block().nGraphic; }),
            state::Computed<C>("hit", [](const C& c) { return c.Block().nHit; }),
            state::Computed<C>("passSide", [](const C& c) { return c.Block().nPassSide; }),
            state::Computed<C>("effect", [](const C& c) { return c.Block().nEffect; }),
            state::Computed<C>("effectValue", [](const C& c) { return c.Block().nEffectValue; }),
            state::Computed<C>("itemSource", [](const C& c) { return c.Block().nItemSource; }),
            state::Computed<C>("itemIndex", [](const C& c) { return c.Block().nItemIndex; }),
            state::Computed<C>("blockFlag", [](const C& c) { return c.Block().bBlockFlag; }),
            state::Computed<C>("condMode", [](const C& c) { return c.Block().nCondMode; }),
            state::Computed<C>("condLatch", [](const C& c) { return c.Block().bCondLatch; }),
            state::Computed<C>("conds", [](const C& c) { return c.Conditions(); }),
            state::Computed<C>("state", [](const C& c) { return c.cell->nState; })};
    }
};
