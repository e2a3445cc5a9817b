#include "actors/item_obj.h"

#include "actors/actor_geometry.h"
#include "actors/actor_world.h"
#include "actors/flow_runner.h"
#include "actors/scroll_axis.h"

namespace {

// An item shows its two cells in turn.
constexpr AnimeFrameRecord kItemRow[] = {{0, 8, 0}, {1, 8, 0}, {kAnimeEndLoop, 0, 0}};
constexpr const AnimeFrameRecord* kItemPatterns[] = {kItemRow, nullptr};

}  // namespace

void cItemObj::Init(int32_t id, const cEdItem& definition, int carried) {
    def = definition;
    cmdEdits.Clear();
    if (def.nSize == 0) def.nSize = 1;
    const BoxSize hit = ActorGeometry(World().Stage()).ItemHit();
    anime.SetPatternTable(kItemPatterns);
    MoverInit in;
    in.id = id;
    in.op = 0;
    in.player = 0;
    in.side = 0;
    in.value = def.nGraphic;
    in.animeSet = 0;
    in.pattern = 0;
    in.insetX = 16 - hit.w / 2;
    in.insetY = 16 - hit.h / 2;
    in.hitW = hit.w;
    in.hitH = hit.h;
    in.cellW = 32;
    in.cellH = 32;
    in.facing = 0;
    in.moveType = 1;
    in.clone = 0;
    cMover::Init(in);
    mv.bAutoScrollSync = 0;
    it.bCarried = carried ? 1 : 0;
    if (it.bCarried)
        mv.bActive = 1;
    else
        SetScale(Size(), 1, 0);
    Flows().ExpandLoops(def.commands);
}

void cItemObj::PlaceAtTile(int column, int row, int flag) {
    const cScrollAxis& ax = World().AxisX();
    const cScrollAxis& ay = World().AxisY();
    mv.dX = (column + ax.nMargin) * 32 + mv.nBaseInsetX + 0.5;
    mv.dY = (row + ay.nMargin) * 32 + mv.nBaseInsetY;
    const int n = Size();
    if (n != 1) {
        mv.dX -= (n - 1) * (mv.nBaseHitW / 2);
        ClampX(CLAMP_MAP);
        AdjustForResize(n, 1, flag);
    }
    ClampX(CLAMP_MAP);
    ClampY(CLAMP_MAP);
}

void cItemObj::AdjustForResize(int scaleNew, int scaleOld, int /*flag*/) {
    if (scaleNew == scaleOld) return;
    // The bottom of the item stays where it was.
    mv.dY -= (scaleNew - scaleOld) * (mv.nBaseHitH + mv.nBaseInsetY);
    ClampY(CLAMP_MAP);
}

void cItemObj::CopyFrom(const cItemObj& other) {
    CopyBase(other);
    def = other.def;
    it = other.it;
    cmdEdits = other.cmdEdits;
}
