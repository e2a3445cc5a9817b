#pragma once
// An item in a stage: placed by the stage, summoned, carried by a character or given by an
// attack's hit. A movable object with its own copy of the item definition (the command list
// run on its taker included), centred in its 32-dot cell and scaled by the item's size.
#include <cstdint>

#include "actors/item_cmd_edits.h"
#include "actors/mover.h"
#include "base/state_fields.h"
#include "data/stage/item.h"

struct DDSURFACEDATA;

struct ItemState {
    int32_t bCarried = 0;  // a character's item or a hit's item: never scaled, always active

    static constexpr auto Fields() {
        using S = ItemState;
        return std::tuple{state::Field("carried", &S::bCarried)};
    }
};

class cItemObj : public cMover {
public:
    cItemObj() = default;

    cEdItem def;  // the item's own copy of its definition
    ItemState it;
    // Its own records of the commands arrangement changed, by place in the run of the list
    // with its loops expanded: they stay for the item's next taking, so they are logic state.
    cItemCmdEdits cmdEdits;

    static constexpr uint32_t kTraceRow = kTraceItem;
    static constexpr auto Fields() {
        return std::tuple_cat(
            // An item's animation steps in the drawing pass, which a pause or a wait runs without
            // play: drawing state.
            std::tuple{state::Field("mv", &cMover::mv).TracedInline(),
                       state::Skip("anime", &cMover::anime)},
            std::tuple{// Play changes only the graphic of the copy (a carried item's icon goes).
                       state::Skip("def", &cItemObj::def),
                       state::Computed<cItemObj>("graphic",
                                                 [](const cItemObj& i) { return i.def.nGraphic; })
                           .Traced(),
                       state::Field("it", &cItemObj::it),
                       state::Field("cmdEdits", &cItemObj::cmdEdits)});
    }

    // Builds the item from a definition (size 0 counts as 1).
    void Init(int32_t id, const cEdItem& definition, int carried);
    // Puts the item on stage cell (column, row); a larger item keeps its horizontal centre
    // and its bottom.
    void PlaceAtTile(int column, int row, int flag);
    void AdjustForResize(int scaleNew, int scaleOld, int flag) override;
    // Draws the item at its screen rectangle; a null target draws nothing but the animation
    // still advances unless `hold` is set.
    void Draw(DDSURFACEDATA* target, bool hold);
    // A copy of the whole object (it has no links to keep).
    void CopyFrom(const cItemObj& other);

    // The definition's size, 0 read as 1.
    int Size() const { return def.nSize <= 0 ? 1 : def.nSize; }
};
