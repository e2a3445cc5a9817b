#pragma once
// A character on a generated sheet for the drawing tests: page 0 of the character sheets in
// every set (its mirrored file with another picture, so the back of a turning card shows),
// an effect database of one entry per kind, and a character placed at screen (100, 80).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "actor_fakes.h"
#include "actors/chara_draw_work.h"
#include "actors/chara_effect.h"
#include "actors/obj_graphic.h"
#include "data/database/database.h"
#include "gfx/dd_effects.h"
#include "gfx/dd_fixture.h"

namespace charadraw {

// Installs a character-effect database and prepares the tween tables; restores on exit.
struct EffectDb {
    explicit EffectDb(std::vector<cDbCharaEffect> entries) : saved(Database.CharaEffect) {
        Database.CharaEffect = std::move(entries);
        Database.MakeWorkCopies();
        InitDbWorkTableA();
    }
    ~EffectDb() {
        Database.CharaEffect = saved;
        Database.MakeWorkCopies();
        InitDbWorkTableA();
    }
    std::vector<cDbCharaEffect> saved;
};

inline cDbCharaEffect Entry(int kind, int time, int p1, int p2, int p3 = 0, int p4 = 0) {
    cDbCharaEffect e;
    e.nKind = kind;
    e.nParam[FX_TIME] = time;
    e.nParam[FX_P2] = p1;
    e.nParam[FX_P3] = p2;
    e.nParam[FX_P4] = p3;
    e.nParam[FX_P5] = p4;
    return e;
}

// Entry k has kind k (0..16) with the editor's defaults, but values chosen so that every
// kind's picture differs from the plain one at mid-run.
inline std::vector<cDbCharaEffect> OneEntryPerKind() {
    return {Entry(0, 0, 0, 0),           Entry(1, 5, 0, 32),       Entry(2, 5, 0, 32, 3),
            Entry(3, 5, 0, 32, 3),       Entry(4, 5, 0, 32, 2, 2), Entry(5, 5, 0, 32, 2, 2),
            Entry(6, 10, 2, 0),          Entry(7, 10, 0, 1440),    Entry(8, 10, 0, 1440),
            Entry(9, 10, 0, 256),        Entry(10, 5, 32, 0, 2),   Entry(11, 10, 32, 64),
            Entry(12, 10, 100, 5, 0, 0), Entry(13, 10, 1, 4, 40),  Entry(14, 10, 9999, 0),
            Entry(15, 10, 1, 8),         Entry(16, 10, 1, 4)};
}

// The character's cell picture: every dot its own colour from its place, a transparent
// diagonal band and corner; the mirrored sheet another pattern.
inline int SheetIndex(int x, int y, bool mirrored) {
    const int cx = x % 32, cy = y % 32;
    if ((cx + cy) % 11 == 0 || (cx < 4 && cy < 4)) return 0;
    return mirrored ? 16 + (cx * 5 + cy * 2) % 150 : 20 + (cx * 3 + cy * 7) % 180;
}

constexpr int kSheetW = 256, kSheetH = 480;
constexpr int kLeft = 100, kTop = 80;

class CharaDraw : public gfxtest::LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        if (HasFailure()) return;
        LoadSheet({FS_CHARA1, FS_CHARA1_SYS}, "chara.bmp", false);
        LoadSheet({FS_CHARA1_MIRROR, FS_CHARA1_MIRROR_SYS}, "chara_m.bmp", true);
        SelectObjectSurfaces();
        // A blend table of plain index averages, so that 8-bit blends draw something.
        std::copy(std::begin(BlendTable), std::end(BlendTable), savedBlend_.begin());
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                BlendTable[a * 256 + b] = static_cast<uint8_t>((a + b) / 2);
    }
    void TearDown() override;

    void LoadSheet(std::initializer_list<int> ids, const char* file, bool mirrored) {
        std::vector<uint8_t> px(static_cast<size_t>(kSheetW * kSheetH));
        for (int y = 0; y < kSheetH; ++y)
            for (int x = 0; x < kSheetW; ++x)
                px[static_cast<size_t>(y * kSheetW + x)] =
                    static_cast<uint8_t>(SheetIndex(x, y, mirrored));
        gfxtest::WriteBmp8(dir_, file, kSheetW, kSheetH, px);
        for (int id : ids) {
            if (D3D() && FixedSurface[id].lpAlias) continue;
            ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurface[id], file, 1, Mode().depth, 0, 0, 0, 0,
                                              0, 0, 0),
                      DDCSF_OK)
                << file;
        }
    }
    // A blank 256 x 192 picture filled with palette colour 3.
    void MakeCanvas(DDSURFACEDATA* sd) {
        ASSERT_TRUE(DDCreateSurface(sd, 256, 192, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        DDFillRect(sd, 0, 0, 256, 192, 3);
    }
    // A cleared keyed work surface of w x h for the hand-made pictures.
    void MakeWork(DDSURFACEDATA* sd, int w, int h) {
        ASSERT_TRUE(DDCreateSurface(sd, w, h, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        DDFillRect(sd, 0, 0, w, h, 0);
    }
    // The sheet the character's cell is drawn from, and its stretch source.
    DDSURFACEDATA* Sheet() {
        return &FixedSurface[UseFirstSurfaceSet() ? FS_CHARA1 : FS_CHARA1_SYS];
    }
    DDSURFACEDATA* StretchSheet() { return &FixedSurface[FS_CHARA1_SYS]; }
    DDSURFACEDATA* MirrorSheet() {
        return &FixedSurface[UseFirstSurfaceSet() ? FS_CHARA1_MIRROR : FS_CHARA1_MIRROR_SYS];
    }

    // Graphic 1 (row 1), pattern base 2: the cell at (64, 32); size multiplier `size`.
    void Place(cCharaBase& c, int size) {
        world.axisX.dPos = 0;
        world.axisY.dPos = 0;
        c.def.nGraphicKind = GRAPHIC_CHARA;
        c.def.nGraphic = 1;
        c.def.nPatternBase = 2;
        c.def.nSize = static_cast<int8_t>(size);
        c.mv.nOperator = 1;
        c.mv.dX = kLeft;
        c.mv.dY = kTop;
        c.mv.nBaseCellW = c.mv.nBaseCellH = 32;
        c.mv.nCellW = c.mv.nCellH = 32 * size;
        c.ch.nAnimeSet = -1;
    }

    FakeWorld world;

private:
    std::vector<uint8_t> savedBlend_ = std::vector<uint8_t>(kBlendTableSize);
};

inline void CharaDraw::TearDown() {
    ReleaseCharaWorkSurfaces();
    std::copy(savedBlend_.begin(), savedBlend_.end(), std::begin(BlendTable));
    for (int id : {FS_CHARA1, FS_CHARA1_SYS, FS_CHARA1_MIRROR, FS_CHARA1_MIRROR_SYS})
        DDReleaseSurface(&FixedSurface[id]);
    LayerTest::TearDown();
}

}  // namespace charadraw
