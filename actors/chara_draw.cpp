// Drawing a character: the frame its animations choose, the pattern its state adds to its
// pattern base, the cell through the running character effect, the icon over it, and a
// defeated character's last effect. The animations, the effect and the dying count advance
// here, with or without a target.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "actors/chara_base.h"
#include "actors/chara_effect_draw.h"
#include "actors/obj_graphic.h"
#include "app/colour_cycle.h"
#include "app/scene_manager.h"
#include "base/saturate.h"
#include "data/database/database.h"
#include "data/stage/definition.h"
#include "data/system/behaviour_switches.h"
#include "gfx/dd.h"

namespace {

// The character's animation set; a number the database does not hold (already reported
// when the set was taken) adds no offsets.
const cDbAnimeSet* AnimeSetOf(int32_t n) {
    const auto& sets = Database.AnimeSet;
    if (n < 0 || static_cast<size_t>(n) >= sets.size()) return nullptr;
    return &sets[static_cast<size_t>(n)];
}

DDBLTOPS OpsOf(const cObjGraphic& s) {
    DDBLTOPS ops;
    ops.dwDrawColor = s.dwDrawColor;
    ops.nColorOp = s.nColorOp;
    return ops;
}

// The cell of `s` at (x, y) of `dst` at the character's drawn size: stretched from the second
// set when the sheet holds it at another size, else copied; with the colour change when on.
void BlitCell(const cCharaBase& c, DDSURFACEDATA* dst, const cObjGraphic& s, int x, int y) {
    const int w = c.mv.nCellW, h = c.mv.nCellH;
    const DDBLTOPS ops = OpsOf(s);
    if (c.IsDrawnScaled(s)) {
        DDSURFACEDATA* sheet = s.pB ? s.pB : s.pDraw;
        if (!sheet) return;
        const int sw = c.mv.nBaseCellW * s.nSizeMul, sh = c.mv.nBaseCellH * s.nSizeMul;
        if (s.bColorChange)
            DDBltWithOps(dst, x, y, w, h, sheet, s.nCellX, s.nCellY, sw, sh, 1, &ops);
        else
            DDBltCore(dst, x, y, w, h, sheet, s.nCellX, s.nCellY, sw, sh, 1);
    } else if (s.pDraw) {
        if (s.bColorChange)
            DDBltOp(dst, x, y, w, h, s.pDraw, s.nCellX, s.nCellY, 1, &ops);
        else
            DDBlt(dst, x, y, w, h, s.pDraw, s.nCellX, s.nCellY, 1);
    }
}

}  // namespace

int cCharaBase::GetGraphicNumber(cObjGraphic& source) {
    // Offsets from the animation set database: summed wide and saturated.
    int64_t n = def.nPatternBase;
    const cDbAnimeSet* set = AnimeSetOf(ch.nAnimeSet);
    if (set && def.nFlight != 0) n += set->nFlightOffset;
    if (set && def.bBlockChara) n += set->nBlockOffset;
    source.bColorChange = 0;
    if (def.nInvincible != 0) {
        if (set) n += set->nInvincibleOffset;
        // The cycling colours of Direct3D; an index outside the presets draws unchanged.
        const int preset = static_cast<int8_t>(def.nInvincibleShow);
        if (DDIsD3D() && SysInvincibleColour() && preset >= 1 && preset <= 9) {
            source.bColorChange = 1;
            source.dwDrawColor = CycleColorTable[preset].dwColor;
            source.nColorOp = CycleColorTable[preset].nColorOp;
        }
    }
    return SaturateInt32(n);
}

bool cCharaBase::IsDrawnScaled(const cObjGraphic& source) const {
    return source.bDedicatedGrid ? source.nSizeMul != SizeMultiplier() : SizeMultiplier() > 1;
}

int cCharaBase::BlitPlain(DDSURFACEDATA* target, const cObjGraphic* source, bool /*hold*/,
                          bool draw) {
    if (draw && target && source) BlitCell(*this, target, *source, mv.nScrLeft, mv.nScrTop);
    return 0;
}

void cCharaBase::BlitToWork(DDSURFACEDATA* work, const cObjGraphic& source) {
    BlitToWorkAt(work, source, 0, 0);
}

void cCharaBase::BlitToWorkAt(DDSURFACEDATA* work, const cObjGraphic& source, int x, int y) {
    if (work) BlitCell(*this, work, source, x, y);
}

void cCharaBase::BlitCellToWork(DDSURFACEDATA* work, const cObjGraphic& source) {
    if (!work || !source.pDraw) return;
    const DDBLTOPS ops = OpsOf(source);
    if (source.bColorChange)
        DDBltOp(work, 0, 0, mv.nCellW, mv.nCellH, source.pDraw, source.nCellX, source.nCellY, 0,
                &ops);
    else
        DDBlt(work, 0, 0, mv.nCellW, mv.nCellH, source.pDraw, source.nCellX, source.nCellY, 0);
}

int cCharaBase::DrawEffectOnly(bool hold) {
    return RunCharaEffectDraw(*this, nullptr, nullptr, hold, false);
}

void cCharaBase::Draw(DDSURFACEDATA* target, bool hold) {
    const int frame = UpdateAnimes(hold);
    if (def.bTransparent) {
        DrawEffectOnly(hold);
        return;
    }
    CalcScreenRect();
    // A warp to screen coordinates pins the character for this frame.
    if (ch.bHoldScrX) {
        mv.nScrLeft = ch.nHoldScrX;
        mv.nScrRight = mv.nScrLeft + mv.nCellW - 1;
    }
    if (ch.bHoldScrY) {
        mv.nScrTop = ch.nHoldScrY;
        mv.nScrBottom = mv.nScrTop + mv.nCellH - 1;
    }
    cObjGraphic source;
    const int pattern = GetGraphicNumber(source);
    source.Set(GRAPHIC_MODE_FACING, def.nGraphicKind, def.nGraphic, pattern, this, frame);
    RunCharaEffectDraw(*this, target, &source, hold, target != nullptr);
    if (!target || def.bEmblem != 1) return;
    const EmblemCell cell = EmblemSourceCell(def.nEmblem);
    const ObjectSurfaces& sheets = ChosenObjectSurfaces();
    if (SizeMultiplier() <= 1)
        DDBlt(target, mv.nScrLeft, mv.nScrTop, 32, 32, sheets.pMark, cell.x, cell.y, 1);
    else
        DDBltCore(target, mv.nScrLeft, mv.nScrTop, mv.nCellW, mv.nCellH, sheets.pMarkScaled, cell.x,
                  cell.y, mv.nBaseCellW, mv.nBaseCellH, 1);
}

int cCharaBase::DrawDying(DDSURFACEDATA* target, bool hold) {
    // The scroll goes on while the death effect plays: the cell follows it.
    CalcScreenRect();
    cObjGraphic source;
    const int pattern = GetGraphicNumber(source);
    source.Set(GRAPHIC_MODE_FACING, def.nGraphicKind, def.nGraphic, pattern, this, 0);
    const bool draw = target != nullptr;
    if (mv.nOperator != 0) {
        // Removal is reported only on a frame that runs: a held frame is a redraw from inside
        // a wait, while the outer step may still hold this character.
        if (effect.nEffect == 0) return hold ? 0 : 1;
        return RunCharaEffectDraw(*this, target, &source, hold, draw) == 1 && !hold ? 1 : 0;
    }
    if (effect.nEffect != 0) {
        RunCharaEffectDraw(*this, target, &source, hold, draw);
        return 0;
    }
    if (hold) return 0;
    // One more second, with nothing drawn, before the player's character goes.
    ++ch.nDyingFrames;
    return ch.nDyingFrames > SceneManager.m_nFps ? 1 : 0;
}
