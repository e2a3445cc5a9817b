// Drawing an item: its cell of the sheet its graphic kind names, stretched when the item is
// larger than the cell, and its emblem over it.
#include "actors/item_obj.h"
#include "actors/obj_graphic.h"
#include "data/stage/definition.h"
#include "gfx/dd.h"

void cItemObj::Draw(DDSURFACEDATA* target, bool hold) {
    if (def.bTransparent) return;
    const int a = hold ? anime.GetFrameValue() : anime.Update();
    if (!target) return;
    cObjGraphic g;
    g.Set(GRAPHIC_MODE_ITEM, def.nGraphicKind, def.nGraphic, def.nPatternBase, this, a);
    const int size = Size();
    const bool stretch = g.bDedicatedGrid ? g.nSizeMul != size : size > 1;
    const int x = mv.nScrLeft, y = mv.nScrTop;
    if (g.pDraw) {
        if (stretch) {
            DDBltCore(target, x, y, mv.nCellW, mv.nCellH, g.pDraw, g.nCellX, g.nCellY,
                      mv.nBaseCellW * g.nSizeMul, mv.nBaseCellH * g.nSizeMul, 1);
        } else {
            DDBlt(target, x, y, mv.nCellW, mv.nCellH, g.pDraw, g.nCellX, g.nCellY, 1);
        }
    }
    if (def.bEmblem == 1) {
        const EmblemCell cell = EmblemSourceCell(def.nEmblem);
        const ObjectSurfaces& s = ChosenObjectSurfaces();
        if (size > 1)
            DDBltCore(target, x, y, mv.nCellW, mv.nCellH, s.pMarkScaled, cell.x, cell.y, 32, 32, 1);
        else
            DDBlt(target, x, y, 32, 32, s.pMark, cell.x, cell.y, 1);
    }
}
