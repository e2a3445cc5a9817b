// The seventeen character-effect draws. An effect bends the character's cell straight from
// the sheet, or, when the character is drawn at another size than the sheet holds it, from a
// work surface holding it at its drawn size (lengths of the tween then grow with the size).
#include "actors/chara_effect_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "actors/actor_math.h"
#include "actors/chara_base.h"
#include "actors/chara_draw_work.h"
#include "actors/obj_graphic.h"
#include "data/database/db_records.h"
#include "gfx/dd.h"
#include "gfx/dd_effects.h"

namespace {

// The editor's range of the tween values of each kind (start and end values).
struct TweenRange {
    int32_t low;
    int32_t high;
};
constexpr TweenRange kTweenRanges[kCharaEffectDrawCount] = {
    {0, 0},    {0, 999}, {0, 999}, {0, 999}, {0, 999}, {0, 999},  {0, 9999}, {0, 9999}, {0, 9999},
    {0, 9999}, {0, 32},  {0, 320}, {0, 100}, {1, 4},   {0, 9999}, {1, 16},   {1, 4}};

int32_t Param(const cCharaBase& c, int index) {
    return c.effect.pEntry ? c.effect.pEntry->nParam[static_cast<size_t>(index)] : 0;
}

double TweenOf(const cCharaBase& c, int32_t kind) {
    const TweenRange r = kTweenRanges[kind];
    return std::clamp(c.effect.dCurrent, static_cast<double>(r.low), static_cast<double>(r.high));
}

bool Drawing(DDSURFACEDATA* target, const cObjGraphic* source, bool draw) {
    return draw && target && source && source->pDraw;
}

// One frame of the tween, unless the frame is held; 1 when it ended.
int Advance(cCharaBase& c, bool hold) {
    return hold ? 0 : c.effect.Step();
}

// The stretch source of the cell: the second set, which holds the same cells.
DDSURFACEDATA* StretchSheet(const cObjGraphic& s) {
    return s.pB ? s.pB : s.pDraw;
}
DDSURFACEDATA* StretchSheetOther(const cObjGraphic& s) {
    if (s.pBOther) return s.pBOther;
    return s.pDrawOther ? s.pDrawOther : StretchSheet(s);
}

// Sets the source's draw colour and colour operation for the blits of its scope.
class ColourScope {
public:
    explicit ColourScope(bool on, const cObjGraphic& s) : m_on(on) {
        if (!m_on) return;
        DDSetDrawColor(s.dwDrawColor);
        DDSetColorOp(s.nColorOp);
    }
    ~ColourScope() {
        if (!m_on) return;
        DDResetDrawColor();
        DDResetColorOp();
    }
    ColourScope(const ColourScope&) = delete;
    ColourScope& operator=(const ColourScope&) = delete;

private:
    bool m_on;
};

// What an effect bends: the cell on the sheet, or the character at its drawn size on the
// picture work surface; where on the screen; by how much lengths of the tween grow.
struct Canvas {
    int x = 0, y = 0, w = 0, h = 0;  // the cell on the screen
    DDSURFACEDATA* src = nullptr;
    int sx = 0, sy = 0;
    int scale = 1;  // multiplier of tween lengths
    bool scaled = false;
    bool colour = false;  // the source's colour change goes around the effect blit
    int cx() const { return x + (w >> 1); }
    int cy() const { return y + (h >> 1); }
    int Len(double v) const { return TruncToInt(v * scale); }
};

bool OpenCanvas(Canvas& cv, cCharaBase& c, const cObjGraphic& s) {
    cv.x = c.mv.nScrLeft;
    cv.y = c.mv.nScrTop;
    cv.w = c.mv.nCellW;
    cv.h = c.mv.nCellH;
    cv.scaled = c.IsDrawnScaled(s);
    if (cv.scaled) {
        DDSURFACEDATA* work = CharaWorkSurface(CHARA_WORK_PICTURE, cv.w, cv.h);
        if (!work) return false;
        c.BlitToWork(work, s);
        cv.src = work;
        cv.scale = c.SizeMultiplier();
    } else {
        cv.src = s.pDraw;
        cv.sx = s.nCellX;
        cv.sy = s.nCellY;
        cv.colour = s.bColorChange != 0;
    }
    return cv.src != nullptr;
}

// ---- The draws, by kind.

int DrawPlain(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    return c.BlitPlain(t, s, hold, draw);
}

int DrawBurst(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    Canvas cv;
    if (Drawing(t, s, draw) && OpenCanvas(cv, c, *s)) {
        ColourScope colour(cv.colour, *s);
        DDBltSplit4(t, cv.x, cv.y, cv.w, cv.h, cv.src, cv.sx, cv.sy, cv.Len(TweenOf(c, CEFF_BURST)),
                    1);
    }
    return Advance(c, hold);
}

int DrawStrips(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw,
               int32_t kind) {
    Canvas cv;
    if (Drawing(t, s, draw) && OpenCanvas(cv, c, *s)) {
        const int32_t n = CharaEffectValuesOf(c).strips;
        // Both directions cut the cell's height, so that the strips cover it.
        const int strip = (cv.h + n - 1) / n;
        ColourScope colour(cv.colour, *s);
        DDBltStripShift(t, cv.x, cv.y, cv.w, cv.h, strip, cv.Len(TweenOf(c, kind)), cv.src, cv.sx,
                        cv.sy, 1, kind == CEFF_SPLIT_V ? 1 : 0);
    }
    return Advance(c, hold);
}
int DrawSplitH(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    return DrawStrips(c, t, s, hold, draw, CEFF_SPLIT_H);
}
int DrawSplitV(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    return DrawStrips(c, t, s, hold, draw, CEFF_SPLIT_V);
}

int DrawWave(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw,
             int32_t kind) {
    Canvas cv;
    if (Drawing(t, s, draw) && OpenCanvas(cv, c, *s)) {
        const CharaEffectValues p = CharaEffectValuesOf(c);
        ColourScope colour(cv.colour, *s);
        DDBltWave(t, cv.x, cv.y, cv.w, cv.h, p.waves, cv.Len(TweenOf(c, kind)), c.effect.nPhase,
                  p.waveStep * cv.scale, cv.src, cv.sx, cv.sy, 1, kind == CEFF_WAVE_V ? 1 : 0);
    }
    if (!hold) {
        c.effect.nPhase = c.effect.nPhase + 1 >= 360 ? 0 : c.effect.nPhase + 1;
    }
    return Advance(c, hold);
}
int DrawWaveH(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    return DrawWave(c, t, s, hold, draw, CEFF_WAVE_H);
}
int DrawWaveV(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    return DrawWave(c, t, s, hold, draw, CEFF_WAVE_V);
}

// The blink counter of "点滅" and "半透明": it flips the state each time it reaches the
// interval; the test comes after the draw, so the first flip shows on the interval + 2nd draw.
int BlinkAndAdvance(cCharaBase& c, bool hold) {
    cCharaEffectInst& e = c.effect;
    if (e.nPhase >= CharaEffectValuesOf(c).interval) {
        e.nPhase = 0;
        e.nBlinkState = e.nBlinkState ? 0 : 1;
    }
    if (hold) return 0;
    ++e.nPhase;
    return e.Step();
}

int DrawBlink(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    if (c.effect.nBlinkState == 1) c.BlitPlain(t, s, hold, draw);
    return BlinkAndAdvance(c, hold);
}

// "回転A" and "回転B". With DirectDraw, "回転A" of a scaled character turns it inside a second
// work surface and copies that square centred on the cell; everything else turns straight
// into the target.
int DrawRotate(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw,
               int32_t kind) {
    Canvas cv;
    if (Drawing(t, s, draw) && OpenCanvas(cv, c, *s)) {
        const int angle = TruncToInt(TweenOf(c, kind));
        ColourScope colour(cv.colour, *s);
        if (kind == CEFF_ROTATE_A && !DDIsD3D() && cv.scaled) {
            const int side = TruncToInt(c.mv.nBaseCellW * c.SizeMultiplier() * std::numbers::sqrt2);
            const int shown = TruncToInt(cv.w * std::numbers::sqrt2);
            DDSURFACEDATA* turned = CharaWorkSurface(CHARA_WORK_SHAPE, side, side);
            if (turned) {
                DDBltRotate(turned, side >> 1, side >> 1, cv.w, cv.h, cv.w >> 1, cv.h >> 1, angle,
                            cv.src, cv.sx, cv.sy, 1);
                DDBltCore(t, cv.cx() - (shown >> 1), cv.cy() - (shown >> 1), shown, shown, turned,
                          0, 0, side, side, 1);
            }
        } else {
            DDBltRotate(t, cv.cx(), cv.cy(), cv.w, cv.h, cv.w >> 1, cv.h >> 1, angle, cv.src, cv.sx,
                        cv.sy, 1);
        }
    }
    return Advance(c, hold);
}
int DrawRotateA(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    return DrawRotate(c, t, s, hold, draw, CEFF_ROTATE_A);
}
int DrawRotateB(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    return DrawRotate(c, t, s, hold, draw, CEFF_ROTATE_B);
}

// "回転（奥）": a card whose back is the cell of the other facing. The turn scales the sheet's
// cell itself, so a scaled character needs no work surface.
int DrawTurnOver(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    if (Drawing(t, s, draw)) {
        const int x = c.mv.nScrLeft, y = c.mv.nScrTop, w = c.mv.nCellW, h = c.mv.nCellH;
        const bool scaled = c.IsDrawnScaled(*s);
        const int m = scaled ? c.SizeMultiplier() : 1;
        DDSURFACEDATA* front = scaled ? StretchSheet(*s) : s->pDraw;
        DDSURFACEDATA* back =
            scaled ? StretchSheetOther(*s) : (s->pDrawOther ? s->pDrawOther : front);
        const int sw = scaled ? c.mv.nBaseCellW * s->nSizeMul : w;
        const int sh = scaled ? c.mv.nBaseCellH * s->nSizeMul : h;
        ColourScope colour(s->bColorChange != 0, *s);
        DDBltTurnOver(t, x, y, w, h, front, s->nCellX, s->nCellY, back, s->nCellX, s->nCellY, sw,
                      sh, 1, TruncToInt(TweenOf(c, CEFF_ROTATE_DEPTH) * m), 0);
    }
    return Advance(c, hold);
}

// "円": only a disc of the character. DirectDraw cuts it from the sheet; otherwise (and when
// scaled) it is cut from the character copied to a work surface.
int DrawCircle(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    if (Drawing(t, s, draw)) {
        const int x = c.mv.nScrLeft, y = c.mv.nScrTop, w = c.mv.nCellW, h = c.mv.nCellH;
        const bool scaled = c.IsDrawnScaled(*s);
        const int m = scaled ? c.SizeMultiplier() : 1;
        const int radius = TruncToInt(TweenOf(c, CEFF_CIRCLE) * m);
        const int band = CharaEffectValuesOf(c).circleStep * m;
        if (!scaled && !DDIsD3D()) {
            DDCircleBlt(t, x + (w >> 1), y + (h >> 1), w >> 1, h >> 1, radius, band, s->pDraw,
                        s->nCellX + (w >> 1), s->nCellY + (h >> 1), 1);
        } else if (DDSURFACEDATA* work = CharaWorkSurface(CHARA_WORK_PICTURE, w, h)) {
            if (scaled)
                c.BlitToWork(work, *s);
            else
                c.BlitCellToWork(work, *s);
            DDCircleBlt(t, x + (w >> 1), y + (h >> 1), w >> 1, h >> 1, radius, band, work, w >> 1,
                        h >> 1, 1);
        }
    }
    return Advance(c, hold);
}

// "拡大": the character stretched about its centre by v - 32 dots (half that, times the size,
// when scaled).
int DrawZoom(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    Canvas cv;
    if (Drawing(t, s, draw) && OpenCanvas(cv, c, *s)) {
        const double v = TweenOf(c, CEFF_ZOOM);
        const int e = cv.scaled ? TruncToInt((v - 32) * cv.scale) / 2 : TruncToInt(v - 32);
        const int w = cv.w + e, h = cv.h + e;
        // A cell shrunk to nothing draws nothing (a negative size would mirror it).
        if (w > 0 && h > 0) {
            DDSURFACEDATA* src = cv.scaled ? cv.src : StretchSheet(*s);
            if (cv.colour) {
                DDBLTOPS ops;
                ops.dwDrawColor = s->dwDrawColor;
                ops.nColorOp = s->nColorOp;
                DDBltWithOps(t, cv.x - e / 2, cv.y - e / 2, w, h, src, cv.sx, cv.sy, cv.w, cv.h, 1,
                             &ops);
            } else {
                DDBltCore(t, cv.x - e / 2, cv.y - e / 2, w, h, src, cv.sx, cv.sy, cv.w, cv.h, 1);
            }
        }
    }
    return Advance(c, hold);
}

// "レンズ": the character drawn centred into a cleared square, then bent through a lens of
// radius r about its centre moved by the offsets; r reaches every corner of the cell.
int DrawLens(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    if (Drawing(t, s, draw)) {
        const int size = c.SizeMultiplier();
        const bool scaled = c.IsDrawnScaled(*s);
        const CharaEffectValues p = CharaEffectValuesOf(c);
        const int dx = p.lensX * size, dy = p.lensY * size;
        const int w = c.mv.nCellW, h = c.mv.nCellH;
        const int r =
            TruncToInt(std::numbers::sqrt2 * (std::max(std::abs(dx), std::abs(dy)) + w / 2));
        // DirectDraw at 8 and 32 bits made do with half the square.
        const int side = !DDIsD3D() && nDDBpp != 16 ? 2 * r : 4 * r;
        DDSURFACEDATA* work = CharaWorkSurface(CHARA_WORK_SHAPE, side, side);
        if (work && r > 0) {
            const int half = side >> 1;
            c.BlitToWorkAt(work, *s, half - (w >> 1), half - (h >> 1));
            const int depth = TruncToInt(TweenOf(c, CEFF_LENS) * (scaled ? size : 1));
            DDBltLens(t, c.mv.nScrLeft + (w >> 1) + dx, c.mv.nScrTop + (h >> 1) + dy, r, depth,
                      work, half + dx, half + dy, 1, 0);
        }
    }
    return Advance(c, hold);
}

// "色変化": pulled toward a palette colour by halving steps (the blend table at 8 bits).
int DrawColour(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    Canvas cv;
    if (Drawing(t, s, draw) && OpenCanvas(cv, c, *s)) {
        ColourScope colour(cv.colour, *s);
        DDBltBlend(t, cv.x, cv.y, cv.w, cv.h, cv.src, cv.sx, cv.sy, 1, BasePaletteTable, BlendTable,
                   static_cast<uint8_t>(CharaEffectValuesOf(c).colour),
                   CharaEffectTweenValue(c, CEFF_COLOR));
    }
    return Advance(c, hold);
}

// "半透明": half transparent on drawn frames of its blink, not drawn on the hidden ones.
int DrawHalf(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    Canvas cv;
    if (c.effect.nBlinkState == 0 && Drawing(t, s, draw) && OpenCanvas(cv, c, *s)) {
        ColourScope colour(cv.colour, *s);
        DDBltHalf(t, cv.x, cv.y, cv.w, cv.h, cv.src, cv.sx, cv.sy, 1, BlendTable);
    }
    return BlinkAndAdvance(c, hold);
}

int DrawMosaic(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    Canvas cv;
    if (Drawing(t, s, draw) && OpenCanvas(cv, c, *s)) {
        ColourScope colour(cv.colour, *s);
        DDMosaic(t, cv.x, cv.y, cv.w, cv.h, CharaEffectTweenValue(c, CEFF_MOSAIC), cv.src, cv.sx,
                 cv.sy, 1);
    }
    return Advance(c, hold);
}

// "ぼかし"; 8-bit pixels cannot be averaged, so there it is a blend toward colour 31.
int DrawBlur(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    Canvas cv;
    if (Drawing(t, s, draw) && OpenCanvas(cv, c, *s)) {
        const int v = CharaEffectTweenValue(c, CEFF_BLUR);
        ColourScope colour(cv.colour, *s);
        if (nDDBpp == 8)
            DDBltBlend(t, cv.x, cv.y, cv.w, cv.h, cv.src, cv.sx, cv.sy, 1, BasePaletteTable,
                       BlendTable, 31, v);
        else
            DDBlur(t, cv.x, cv.y, cv.w, cv.h, v, v, cv.src, cv.sx, cv.sy, 1);
    }
    return Advance(c, hold);
}

// A kind no table entry knows: drawn plainly while its time runs.
int DrawUnknown(cCharaBase& c, DDSURFACEDATA* t, const cObjGraphic* s, bool hold, bool draw) {
    c.BlitPlain(t, s, hold, draw);
    return Advance(c, hold);
}

}  // namespace

const CharaEffectDrawFn CharaEffectDrawTable[kCharaEffectDrawCount] = {
    DrawPlain, DrawBurst,   DrawSplitH,  DrawSplitV,   DrawWaveH,  DrawWaveV,
    DrawBlink, DrawRotateA, DrawRotateB, DrawTurnOver, DrawCircle, DrawZoom,
    DrawLens,  DrawColour,  DrawHalf,    DrawMosaic,   DrawBlur};

CharaEffectDrawFn CharaEffectDrawFor(const cCharaBase& chara) {
    if (chara.effect.nEffect == 0 || !chara.effect.pEntry) return DrawPlain;
    const int32_t kind = chara.effect.Kind();
    if (kind < 0 || kind >= kCharaEffectDrawCount) return DrawUnknown;
    return CharaEffectDrawTable[kind];
}

int RunCharaEffectDraw(cCharaBase& chara, DDSURFACEDATA* target, const cObjGraphic* source,
                       bool hold, bool draw) {
    const int ended = CharaEffectDrawFor(chara)(chara, target, source, hold, draw);
    if (ended == 1) chara.effect.nEffect = 0;
    return ended;
}

CharaEffectValues CharaEffectValuesOf(const cCharaBase& c) {
    CharaEffectValues v;
    v.strips = std::clamp(Param(c, FX_P4), 2, 16);
    v.waves = std::clamp(Param(c, FX_P4), 2, 16);
    v.waveStep = std::clamp(Param(c, FX_P5), 1, 4);
    v.interval = std::clamp(Param(c, FX_P2), 1, 9999);
    v.circleStep = std::clamp(Param(c, FX_P4), 1, 4);
    v.lensX = std::clamp(Param(c, FX_P4), -16, 16);
    v.lensY = std::clamp(Param(c, FX_P5), -16, 16);
    v.colour = std::clamp(Param(c, FX_P4), 16, 207);
    return v;
}

int32_t CharaEffectTweenValue(const cCharaBase& chara, int32_t kind) {
    if (kind < 0 || kind >= kCharaEffectDrawCount) return 0;
    return TruncToInt(TweenOf(chara, kind));
}
