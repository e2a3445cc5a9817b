#include "play/play_draw_chara.h"

#include "actors/chara_base.h"
#include "actors/obj_graphic.h"
#include "gfx/dd.h"

int DrawCharaDying(cCharaBase&, DDSURFACEDATA*, int) {
    // A character without a death effect is gone the frame its death is drawn.
    return 1;
}

void DrawCharaBody(cCharaBase& c, DDSURFACEDATA* target, int freeze) {
    const int frame = freeze ? c.anime.GetFrameValue() : c.anime.Update();
    if (!target || c.def.bTransparent) return;
    cObjGraphic g;
    g.Set(GRAPHIC_MODE_FACING, c.def.nGraphicKind, c.def.nGraphic, c.def.nPatternBase, &c,
          frame < 0 ? 0 : frame);
    if (!g.pDraw) return;
    const int base = g.bDedicatedGrid ? 32 * g.nSizeMul : 32;
    if (c.mv.nCellW != base || c.mv.nCellH != base)
        DDBltCore(target, c.mv.nScrLeft, c.mv.nScrTop, c.mv.nCellW, c.mv.nCellH, g.pDraw, g.nCellX,
                  g.nCellY, base, base, 1);
    else
        DDBlt(target, c.mv.nScrLeft, c.mv.nScrTop, base, base, g.pDraw, g.nCellX, g.nCellY, 1);
}

void AdvanceCharaUndrawn(cCharaBase& c, int freeze) {
    if (!freeze) c.anime.Update();
}
