#include "play/play_draw_chara.h"

#include "actors/chara.h"
#include "actors/hero.h"
#include "actors/obj_graphic.h"

namespace {

// The blinking icon of the item a placed character carries.
void DrawCarriedItemIcon(cCharaBase& chara, DDSURFACEDATA* target) {
    auto* placed = dynamic_cast<cChara*>(&chara);
    if (!placed || !target) return;
    const ItemIconSpot spot = placed->ItemIcon();
    if (!spot.bShow) return;
    const cEdItem& item = placed->item.obj.def;
    DrawObjectIcon(target, spot.x, spot.y, item.nGraphicKind, item.nGraphic, item.nPatternBase);
}

}  // namespace

int DrawCharaDying(cCharaBase& chara, DDSURFACEDATA* target, int freeze) {
    return chara.DrawDying(target, freeze != 0);
}

void DrawCharaBody(cCharaBase& chara, DDSURFACEDATA* target, int freeze) {
    chara.Draw(target, freeze != 0);
    if (auto* hero = dynamic_cast<cHero*>(&chara); hero && target) hero->DrawBoxes(target);
    chara.DrawHpGauge(target);
    chara.DrawSpGauge(target);
    DrawCarriedItemIcon(chara, target);
}

void AdvanceCharaUndrawn(cCharaBase& chara, int freeze) {
    chara.UpdateAnimes(freeze != 0);
    chara.DrawEffectOnly(freeze != 0);
}
