// Every character-effect kind at scale 1 and 2, in all five drawing modes, equals its effect
// blit called directly with the arguments worked out by hand; each kind draws something of
// its own; the colour change of invincible characters goes around the blits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "actors/chara_effect_draw.h"
#include "app/colour_cycle.h"
#include "chara_draw_rig.h"
#include "data/system/system_data.h"
#include "gfx/dd_effect_fixture.h"
#include "gfx/dd_effects.h"

using namespace charadraw;
using namespace gfxtest;

namespace {

// The value each kind's tween has when drawn; the wave and blink counters as they stand.
double MidValue(int kind) {
    switch (kind) {
        case CEFF_ROTATE_A:
        case CEFF_ROTATE_B:
            return 30;
        case CEFF_ROTATE_DEPTH:
            return 7;
        case CEFF_CIRCLE:
            return 13;
        case CEFF_ZOOM:
            return 48;
        case CEFF_LENS:
            return 20;
        case CEFF_COLOR:
            return 2;
        case CEFF_MOSAIC:
            return 4;
        case CEFF_BLUR:
            return 2;
        default:
            return 16;
    }
}

class CharaEffectDraw : public CharaDraw {
protected:
    // The character under effect `kind` at size `size`, drawn once into `got`.
    void DrawKind(int kind, int size, DDSURFACEDATA* got) {
        TestChara c;
        Place(c, size);
        c.effect.Start(static_cast<int16_t>(kind), 0, 0);
        c.effect.dCurrent = MidValue(kind);
        c.effect.nPhase = 40;
        c.effect.nBlinkState = kind == CEFF_BLINK ? 1 : 0;
        c.Draw(got, false);
    }

    // What kind `kind` must draw, from the blits themselves: `src` at (sx, sy) holds the
    // character at its drawn size (the sheet, or a work surface at scale 2), m multiplies
    // lengths.
    void Expect(int kind, int size, DDSURFACEDATA* want) {
        const int w = 32 * size, h = 32 * size, cx = kLeft + w / 2, cy = kTop + h / 2;
        const int m = size;
        DDSURFACEDATA work;
        DDSURFACEDATA* src = Sheet();
        int sx = 64, sy = 32;
        if (size > 1) {
            MakeWork(&work, w, h);
            DDBltCore(&work, 0, 0, w, h, StretchSheet(), 64, 32, 32, 32, 1);
            src = &work;
            sx = sy = 0;
        }
        const int v = static_cast<int>(MidValue(kind));
        switch (kind) {
            case CEFF_NONE:
            case CEFF_BLINK:
                if (size > 1)
                    DDBltCore(want, kLeft, kTop, w, h, StretchSheet(), 64, 32, 32, 32, 1);
                else
                    DDBlt(want, kLeft, kTop, w, h, Sheet(), 64, 32, 1);
                break;
            case CEFF_BURST:
                DDBltSplit4(want, kLeft, kTop, w, h, src, sx, sy, v * m, 1);
                break;
            case CEFF_SPLIT_H:
            case CEFF_SPLIT_V:
                DDBltStripShift(want, kLeft, kTop, w, h, size > 1 ? 22 : 11, v * m, src, sx, sy, 1,
                                kind == CEFF_SPLIT_V);
                break;
            case CEFF_WAVE_H:
            case CEFF_WAVE_V:
                DDBltWave(want, kLeft, kTop, w, h, 2, v * m, 40, 2 * m, src, sx, sy, 1,
                          kind == CEFF_WAVE_V);
                break;
            case CEFF_ROTATE_A:
            case CEFF_ROTATE_B:
                if (kind == CEFF_ROTATE_A && !D3D() && size > 1) {
                    const int side = static_cast<int>(32 * size * std::sqrt(2.0));
                    DDSURFACEDATA turned;
                    MakeWork(&turned, side, side);
                    DDBltRotate(&turned, side / 2, side / 2, w, h, w / 2, h / 2, v, src, sx, sy, 1);
                    DDBltCore(want, cx - side / 2, cy - side / 2, side, side, &turned, 0, 0, side,
                              side, 1);
                } else {
                    DDBltRotate(want, cx, cy, w, h, w / 2, h / 2, v, src, sx, sy, 1);
                }
                break;
            case CEFF_ROTATE_DEPTH:
                DDBltTurnOver(want, kLeft, kTop, w, h, size > 1 ? StretchSheet() : Sheet(), 64, 32,
                              size > 1 ? &FixedSurface[FS_CHARA1_MIRROR_SYS] : MirrorSheet(), 64,
                              32, 32, 32, 1, v * m, 0);
                break;
            case CEFF_CIRCLE:
                if (size > 1)
                    DDCircleBlt(want, cx, cy, w / 2, h / 2, v * m, 2 * m, src, 32, 32, 1);
                else
                    DDCircleBlt(want, cx, cy, 16, 16, v, 2, Sheet(), 80, 48, 1);
                break;
            case CEFF_ZOOM:
                // v = 48: 16 dots larger at scale 1; at scale 2 trunc(16 x 2) / 2 = 16.
                if (size > 1)
                    DDBltCore(want, kLeft - 8, kTop - 8, 80, 80, src, 0, 0, 64, 64, 1);
                else
                    DDBltCore(want, kLeft - 8, kTop - 8, 48, 48, StretchSheet(), 64, 32, 32, 32, 1);
                break;
            case CEFF_LENS: {
                const int r = static_cast<int>(std::sqrt(2.0) * (w / 2));
                const int side = !D3D() && Mode().depth != 16 ? 2 * r : 4 * r;
                DDSURFACEDATA bent;
                MakeWork(&bent, side, side);
                if (size > 1)
                    DDBltCore(&bent, side / 2 - w / 2, side / 2 - h / 2, w, h, StretchSheet(), 64,
                              32, 32, 32, 1);
                else
                    DDBlt(&bent, side / 2 - 16, side / 2 - 16, 32, 32, Sheet(), 64, 32, 1);
                DDBltLens(want, cx, cy, r, v * m, &bent, side / 2, side / 2, 1, 0);
                break;
            }
            case CEFF_COLOR:
                DDBltBlend(want, kLeft, kTop, w, h, src, sx, sy, 1, BasePaletteTable, BlendTable,
                           40, v);
                break;
            case CEFF_TRANSLUCENT:
                DDBltHalf(want, kLeft, kTop, w, h, src, sx, sy, 1, BlendTable);
                break;
            case CEFF_MOSAIC:
                DDMosaic(want, kLeft, kTop, w, h, v, src, sx, sy, 1);
                break;
            case CEFF_BLUR:
                if (Mode().depth == 8 && !D3D())
                    DDBltBlend(want, kLeft, kTop, w, h, src, sx, sy, 1, BasePaletteTable,
                               BlendTable, 31, v);
                else
                    DDBlur(want, kLeft, kTop, w, h, v, v, src, sx, sy, 1);
                break;
        }
    }
};

TEST_P(CharaEffectDraw, EveryKindAtBothScalesIsItsBlit) {
    EffectDb db(OneEntryPerKind());
    for (int size : {1, 2}) {
        for (int kind = 0; kind < kCharaEffectDrawCount; ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " size " + std::to_string(size));
            DDSURFACEDATA got, want;
            MakeCanvas(&got);
            MakeCanvas(&want);
            DrawKind(kind, size, &got);
            Expect(kind, size, &want);
            EXPECT_TRUE(SameImage(RgbImage(&got), RgbImage(&want), 256));
        }
    }
}

// Each kind changes the picture its own way: no two kinds (the blink shows the plain
// picture, and at 8 bits the blur is a blend) leave the same image.
TEST_P(CharaEffectDraw, KindsDrawDistinctPictures) {
    EffectDb db(OneEntryPerKind());
    std::vector<std::vector<uint32_t>> images;
    for (int kind = 0; kind < kCharaEffectDrawCount; ++kind) {
        DDSURFACEDATA got;
        MakeCanvas(&got);
        DrawKind(kind, 1, &got);
        images.push_back(RgbImage(&got));
    }
    for (int a = 0; a < kCharaEffectDrawCount; ++a)
        for (int b = a + 1; b < kCharaEffectDrawCount; ++b) {
            if (a == CEFF_NONE && b == CEFF_BLINK) continue;
            // DirectDraw turns both rotations the same way when the character is not scaled.
            if (a == CEFF_ROTATE_A && b == CEFF_ROTATE_B) continue;
            EXPECT_NE(images[static_cast<size_t>(a)], images[static_cast<size_t>(b)])
                << "kinds " << a << " and " << b;
        }
}

// An invincible character in Direct3D is drawn with its preset's colour pair, also through
// an effect taken straight from the sheet.
TEST_P(CharaEffectDraw, InvincibleColourGoesAroundTheBlits) {
    EffectDb db(OneEntryPerKind());
    const int32_t savedCycle = SystemData.bColorCycle;
    SystemData.bColorCycle = 1;
    for (int kind : {CEFF_NONE, CEFF_BURST}) {
        SCOPED_TRACE(kind);
        TestChara c;
        Place(c, 1);
        c.def.nInvincible = 1;
        c.def.nInvincibleShow = 3;
        c.effect.Start(static_cast<int16_t>(kind), 0, 0);
        c.effect.dCurrent = 16;
        DDSURFACEDATA got, want;
        MakeCanvas(&got);
        MakeCanvas(&want);
        c.Draw(&got, false);
        if (D3D()) {
            DDSetDrawColor(CycleColorTable[3].dwColor);
            DDSetColorOp(CycleColorTable[3].nColorOp);
        }
        // The invincible pattern offset of the set (none here: no animation set).
        if (kind == CEFF_NONE)
            DDBlt(&want, kLeft, kTop, 32, 32, Sheet(), 64, 32, 1);
        else
            DDBltSplit4(&want, kLeft, kTop, 32, 32, Sheet(), 64, 32, 16, 1);
        DDResetDrawColor();
        DDResetColorOp();
        EXPECT_TRUE(SameImage(RgbImage(&got), RgbImage(&want), 256));
        if (D3D()) {
            DDSURFACEDATA plain;
            MakeCanvas(&plain);
            DDBlt(&plain, kLeft, kTop, 32, 32, Sheet(), 64, 32, 1);
            if (kind == CEFF_NONE) {
                EXPECT_NE(RgbImage(&got), RgbImage(&plain));
            }
        }
    }
    SystemData.bColorCycle = savedCycle;
}

INSTANTIATE_TEST_SUITE_P(Modes, CharaEffectDraw, ::testing::ValuesIn(kAllModes), ModeName);

}  // namespace
