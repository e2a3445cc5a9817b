#pragma once
// A character placed in the stage: every character but the hero. Over the character base it
// carries an item it hands out when defeated, sizes its body and shot boxes from the stage's
// settings, wakes when it comes into range (or its group does), and has its own per-step
// preparation, movement steps, bounds and jump step.
#include <cstdint>
#include <vector>

#include "actors/chara_base.h"
#include "actors/item_obj.h"
#include "base/state_fields.h"
#include "data/stage/item.h"

// The item a placed character carries: built with the stage's next item id, held inside the
// character, and taken by the hero when the character is defeated.
struct CarriedItem {
    int32_t bHasItem = 0;
    cItemObj obj;

    static constexpr auto Fields() {
        return std::tuple{state::Field("hasItem", &CarriedItem::bHasItem),
                          state::Field("obj", &CarriedItem::obj)};
    }
};

struct CharaPlacedState {
    int32_t nIconCounter = 0;  // 0..95: the carried item's icon shows during 64..95
    int32_t bInRange = 0;      // the last activation-range test
    int32_t bSkipRangeX = 0;   // the range test ignores this axis
    int32_t bSkipRangeY = 0;
    int32_t bWoken = 0;

    static constexpr auto Fields() {
        using S = CharaPlacedState;
        return std::tuple{
            state::Field("iconCounter", &S::nIconCounter), state::Field("inRange", &S::bInRange),
            state::Field("skipRangeX", &S::bSkipRangeX),
            state::Field("skipRangeY", &S::bSkipRangeY), state::Field("woken", &S::bWoken)};
    }
};

// Where the carried item's icon goes this frame, if it shows.
struct ItemIconSpot {
    bool bShow = false;
    int32_t x = 0;
    int32_t y = 0;
};

class cChara : public cCharaBase {
public:
    CharaPlacedState pc;
    CarriedItem item;

    static constexpr uint32_t kTraceRow = kTraceChara;
    static constexpr auto Fields() {
        return std::tuple_cat(
            cCharaBase::Fields(),
            std::tuple{state::Field("pc", &cChara::pc), state::Field("item", &cChara::item)});
    }

    // Builds the character from its definition for a stage; `itemDef` is the item it carries
    // or null. The play scene then places it with PlaceAtTile (placements) or PlaceInCell
    // (summons).
    // `itemDef`, when given, is the carried item, built with id `itemId`.
    void Init(int32_t id, const cEdChara& d, const cEdItem* itemDef, double startX, double startY,
              int16_t clone, int32_t itemId = 0);
    cItemObj* GetCarriedItem() override { return item.bHasItem ? &item.obj : nullptr; }
    void ResetHitBoxes(int scale) override;
    // The hit box's top-left in the cell (column, row) of the stage, then the size correction.
    void PlaceAtTile(int column, int row);
    // The same for the 32-dot cell whose top-left is the map dot (left, top): the hit box at
    // its insets in that cell, then the size correction (centre and feet kept).
    void PlaceInCell(double left, double top);
    // The bounds: kept inside the whole map.
    int BoundX() override;
    int BoundY() override;
    // The horizontal step: 0 .. 2, or 4 when pushed back at a map edge.
    int StepX() override;
    // The vertical step: a clamp result, 7 when a character with gravity fell below the stage,
    // 8 when a floating one was pushed back at the map's top or bottom.
    int StepY() override;
    // Whether the character is in view (axes it skips count as in view); sets its group's flag.
    int TestActivationRange(std::vector<uint8_t>& groupFlags);
    // Whether the character is awake this step; wakes it for good when its rule says so.
    int TestAppearance(const std::vector<uint8_t>& groupFlags);
    // The per-step preparation: carry, timers, flows, animation. 1 when the character's HP is
    // gone (or its flows ended it).
    int PreUpdate(int dying) override;
    // The jump command's step: one take-off at full height, ended on landing.
    void JumpStep(cCmdInst* cmd) override;
    // Advances the carried item's icon blink; where its icon shows, when it does.
    ItemIconSpot ItemIcon();

private:
    void TakeOff(cCmdInst& cmd, bool alwaysSound);
};
