#pragma once
// The state the block tests of the hero keep between logic steps: the countdown of a block
// effect (speed change or conveyor) and the cool-down of an item-carrying block.
#include <cstdint>

#include "base/state_fields.h"

struct PlayHeroBlocks {
    int32_t nEffectSteps = 0;  // logic steps the block effect still runs
    int32_t nEffectKind = 0;   // 3 speed change, 4 conveyor left, 5 conveyor right
    int32_t nEffectValue = 0;
    int32_t nItemCoolDown = 0;  // logic steps before an item block gives its item again

    static constexpr auto Fields() {
        using S = PlayHeroBlocks;
        return std::tuple{state::Field("effectSteps", &S::nEffectSteps),
                          state::Field("effectKind", &S::nEffectKind),
                          state::Field("effectValue", &S::nEffectValue),
                          state::Field("itemCoolDown", &S::nItemCoolDown)};
    }
};

// Hit values of a block for a moving object.
enum : int { BLOCK_HIT_NONE = 0, BLOCK_HIT_SOLID = 1, BLOCK_HIT_DEADLY = 2 };
// What a block test reports: go on, or destroyed by a block.
enum : int { BLOCK_TEST_OK = 0, BLOCK_TEST_DESTROYED = 2 };
