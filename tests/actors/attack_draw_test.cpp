// Shots, items, block icons and object icons drawn into the back buffer in all five modes:
// the cell each takes from its sheet, the colour key, the stretch above scale 1, and that
// every drawing also runs without a target.
#include <gtest/gtest.h>

#include "actors/item_obj.h"
#include "actors/obj_graphic.h"
#include "attack_rig.h"
#include "data/database/database.h"
#include "data/stage/definition.h"
#include "gfx/dd_fixture.h"

using namespace gfxtest;

namespace {

// A sheet of w x h dots in cells of `cell` dots, each filled with 10 + its number (numbered
// down the columns, `rows` per column), its top-left dot transparent.
std::vector<uint8_t> CellSheet(int w, int h, int cell, int rows) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int n = (x / cell) * rows + y / cell;
            const bool corner = x % cell == 0 && y % cell == 0;
            px[static_cast<size_t>(y * w + x)] = corner ? 0 : static_cast<uint8_t>(10 + n % 200);
        }
    return px;
}

class ActorDraw : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        if (HasFailure()) return;
        // 16-dot shot cells, 30 per column; 32-dot item cells, 15 per column, two per item.
        // The mirrored sheets hold the same cells here (Direct3D mirrors through an alias).
        Load({FS_SHOT, FS_SHOT_SYS, FS_SHOT_MIRROR, FS_SHOT_MIRROR_SYS}, "shot.bmp", 64, 480, 16,
             30);
        Load({FS_ITEM, FS_ITEM_SYS}, "item.bmp", 128, 480, 32, 15);
        Load({FS_BLOCK, FS_BLOCK_SYS}, "block.bmp", 64, 480, 32, 15);
        Load({FS_MARK, FS_MARK_SYS}, "mark.bmp", 64, 480, 32, 15);
        Load({FS_ITEM_MINI}, "mini.bmp", 64, 240, 16, 15);
        SelectObjectSurfaces();
        DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
    }
    void TearDown() override {
        for (int i : {FS_SHOT, FS_SHOT_SYS, FS_SHOT_MIRROR, FS_SHOT_MIRROR_SYS, FS_ITEM,
                      FS_ITEM_SYS, FS_BLOCK, FS_BLOCK_SYS, FS_MARK, FS_MARK_SYS, FS_ITEM_MINI})
            DDReleaseSurface(&FixedSurface[i]);
        LayerTest::TearDown();
    }
    // The same sheet in both sets (Direct3D reads the second set through its alias).
    void Load(std::initializer_list<int> ids, const char* file, int w, int h, int cell, int rows) {
        WriteBmp8(dir_, file, w, h, CellSheet(w, h, cell, rows));
        for (int id : ids) {
            if (D3D() && FixedSurface[id].lpAlias) continue;
            ASSERT_EQ(DDCreateSurfaceFromFile(&FixedSurface[id], file, 1, Mode().depth, 0, 0, 0, 0,
                                              0, 0, 0),
                      DDCSF_OK)
                << file;
        }
    }
    uint32_t Shown(int i) const { return ShownColor(Mode(), PaletteColor(i)); }
    uint32_t At(int x, int y) { return Rgb(&BackBuffer, x, y); }
};

TEST_P(ActorDraw, ShotCellWithItsColourKey) {
    AttackRig rig(1);
    rig.rec.nGraphic = 31;  // second column pair, row 1
    cAttack& a = rig.Fire();
    a.CalcScreenRect();
    ASSERT_EQ(a.mv.nScrLeft, 192);
    ASSERT_EQ(a.mv.nScrTop, 104);
    a.Draw(&BackBuffer, false);
    // Frame 0 of graphic 31: column 2 of 16-dot cells, row 1: cell number 2 x 30 + 1.
    EXPECT_EQ(At(193, 105), Shown(10 + 61));
    EXPECT_EQ(At(207, 119), Shown(10 + 61));
    EXPECT_EQ(At(192, 104), Shown(3));  // transparent corner
    EXPECT_EQ(At(208, 105), Shown(3));  // nothing past the cell
}

TEST_P(ActorDraw, ShotAboveScaleOneIsStretched) {
    AttackRig rig(1);
    rig.rec.nSize = 2;
    cAttack& a = rig.Fire();
    a.CalcScreenRect();
    a.Draw(&BackBuffer, false);
    const int x = a.mv.nScrLeft, y = a.mv.nScrTop;
    EXPECT_EQ(a.mv.nCellW, 32);
    EXPECT_EQ(At(x + 2, y + 2), Shown(10));
    EXPECT_EQ(At(x + 31, y + 31), Shown(10));
    EXPECT_EQ(At(x, y), Shown(3));
    EXPECT_EQ(At(x + 1, y + 1), Shown(3));  // the key dot doubled
    EXPECT_EQ(At(x + 32, y + 2), Shown(3));
}

TEST_P(ActorDraw, HiddenShotsDrawNothingAndANullTargetOnlyAnimates) {
    AttackRig rig(1);
    rig.rec.bHidden = 1;
    cAttack& a = rig.Fire();
    a.CalcScreenRect();
    a.Draw(&BackBuffer, false);
    EXPECT_EQ(At(200, 110), Shown(3));
    rig.rec.bHidden = 0;
    cAttack& b = rig.Fire();
    int draws = 0;
    while (b.anime.GetFrameValue() == 0 && draws < 10) {
        b.Draw(nullptr, false);
        ++draws;
    }
    EXPECT_EQ(b.anime.GetFrameValue(), 1);
    b.CalcScreenRect();
    b.Draw(&BackBuffer, true);  // held on frame 1: the next 16-dot cell to the right
    EXPECT_EQ(At(b.mv.nScrLeft + 3, b.mv.nScrTop + 3), Shown(10 + 30));
}

TEST_P(ActorDraw, ItemCellItsFrameStretchAndEmblem) {
    FakeWorld world(20, 15, 1, 1.0);
    cEdItem def;
    def.nGraphic = 16;  // column 1 (64 dots on), row 1
    cItemObj item;
    item.Init(1, def, 0);
    item.PlaceAtTile(0, 0, 0);
    item.CalcScreenRect();
    const int x = item.mv.nScrLeft, y = item.mv.nScrTop;
    item.Draw(&BackBuffer, true);
    // Frame 0: 32-dot cell at (64, 32) of the item sheet: cell number 2 x 15 + 1.
    EXPECT_EQ(At(x + 5, y + 5), Shown(10 + 31));
    EXPECT_EQ(At(x, y), Shown(3));

    def.nSize = 2;
    def.bEmblem = 1;
    def.nEmblem = 16;  // emblem cell (32, 32): number 16
    cItemObj big;
    big.Init(2, def, 0);
    big.PlaceAtTile(5, 5, 0);
    big.CalcScreenRect();
    const int bx = big.mv.nScrLeft, by = big.mv.nScrTop;
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
    big.Draw(&BackBuffer, true);
    // The emblem, stretched to 64 x 64, covers the item but for its key dots.
    EXPECT_EQ(At(bx + 10, by + 10), Shown(10 + 16));
    EXPECT_EQ(At(bx + 63, by + 63), Shown(10 + 16));
    EXPECT_EQ(At(bx, by), Shown(3));
}

TEST_P(ActorDraw, BlockIconThroughTheBlockRecordAndObjectIcons) {
    SetBlockIconDrawer(&DrawBlockIcon);
    cEdBlock block;
    block.nGraphicKind = 0;
    block.nGraphic = 17;  // column 1, row 2: cell number 17
    block.DrawIcon(&BackBuffer, 100, 100);
    EXPECT_EQ(At(110, 110), Shown(10 + 17));
    EXPECT_EQ(At(100, 100), Shown(3));
    block.bEmblem = 1;
    block.nEmblem = 1;
    block.DrawIcon(&BackBuffer, 200, 100);
    EXPECT_EQ(At(210, 110), Shown(10 + 1));
    block.DrawIcon(nullptr, 0, 0);
    SetBlockIconDrawer(nullptr);

    // A 16 x 16 item icon copied from the mini sheet, and a block icon halved.
    DrawObjectIcon(&BackBuffer, 300, 100, GRAPHIC_ITEM, 16, 0);
    EXPECT_EQ(At(305, 105), Shown(10 + 31));  // cell (32, 16) of the mini sheet
    EXPECT_EQ(At(316, 105), Shown(3));
    DrawObjectIcon(&BackBuffer, 400, 100, GRAPHIC_BLOCK, 1, 0);
    EXPECT_EQ(At(405, 105), Shown(10 + 1));
    EXPECT_EQ(At(416, 105), Shown(3));
    DrawObjectIcon(nullptr, 0, 0, GRAPHIC_BLOCK, 1, 0);
    DrawObjectIcon(&BackBuffer, 0, 0, 9, 1, 0);
    EXPECT_EQ(At(5, 5), Shown(3));
}

INSTANTIATE_TEST_SUITE_P(Modes, ActorDraw, ::testing::ValuesIn(kAllModes), ModeName);

TEST(ObjGraphic, CellsOfEachKindAndTheFallbacks) {
    FakeWorld world(20, 15, 1, 1.0);
    cMover facingRight;
    facingRight.mv.nFacing = 1;
    cObjGraphic g;
    // Character 17 in mode 1 facing right: page 1, row 2, the mirrored file. The sheets are
    // not loaded here, so the cell falls back to the first cell of the first sheet.
    g.Set(GRAPHIC_MODE_FACING, GRAPHIC_CHARA, 17, 3, &facingRight, 1);
    EXPECT_EQ(g.nCellX, 0);
    EXPECT_EQ(g.pA, &FixedSurface[FS_CHARA1]);
    FixedSurface[FS_CHARA2_MIRROR].nWidth = 640;
    FixedSurface[FS_CHARA2_MIRROR].nHeight = 480;
    g.Set(GRAPHIC_MODE_FACING, GRAPHIC_CHARA, 17, 3, &facingRight, 1);
    EXPECT_EQ(g.pA, &FixedSurface[FS_CHARA2_MIRROR]);
    EXPECT_EQ(g.pAOther, &FixedSurface[FS_CHARA2]);
    EXPECT_EQ(g.pB, &FixedSurface[FS_CHARA2_MIRROR_SYS]);
    EXPECT_EQ(g.nCellX, 4 * 32);
    EXPECT_EQ(g.nCellY, 2 * 32);
    // A page past the eight sheets falls back too.
    g.Set(GRAPHIC_MODE_FACING, GRAPHIC_CHARA, 200, 0, &facingRight, 0);
    EXPECT_EQ(g.pA, &FixedSurface[FS_CHARA1]);
    FixedSurface[FS_CHARA2_MIRROR].nWidth = FixedSurface[FS_CHARA2_MIRROR].nHeight = 0;

    g.Set(GRAPHIC_MODE_PLAIN, GRAPHIC_BLOCK, 17, 0, nullptr, 0);
    EXPECT_EQ(g.nCellX, 32);
    EXPECT_EQ(g.nCellY, 64);
    g.Set(GRAPHIC_MODE_ITEM, GRAPHIC_ITEM, 16, 0, nullptr, 1);
    EXPECT_EQ(g.nCellX, 64 + 32);
    EXPECT_EQ(g.nCellY, 32);
    g.Set(GRAPHIC_MODE_FACING, GRAPHIC_SHOT, 31, 0, &facingRight, 0);
    EXPECT_EQ(g.pA, &FixedSurface[FS_SHOT_SHEET_MIRROR]);
    EXPECT_EQ(g.nCellX, 64);
    EXPECT_EQ(g.nCellY, 32);
}

TEST(ObjGraphic, DedicatedBitmapGrids) {
    const auto saved = Database.Bmp_CharaExc;
    Database.Bmp_CharaExc.resize(3);
    Database.Bmp_CharaExc[1].bLarge = 1;
    Database.Bmp_CharaExc[1].nCellSize = 2;
    Database.Bmp_CharaExc[2].bLarge = 1;
    Database.Bmp_CharaExc[2].nCellSize = 40;  // wider than a row
    cObjGraphic g;
    // Size 2: 8 cells of 64 dots a row; pattern 9 is the second cell of the second row.
    g.Set(GRAPHIC_MODE_PLAIN, GRAPHIC_DEDICATED, 1, 9, nullptr, 0);
    EXPECT_EQ(g.bDedicatedGrid, 1);
    EXPECT_EQ(g.nSizeMul, 2);
    EXPECT_EQ(g.nCellX, 64);
    EXPECT_EQ(g.nCellY, 64);
    g.Set(GRAPHIC_MODE_PLAIN, GRAPHIC_DEDICATED, 2, 3, nullptr, 0);
    EXPECT_EQ(g.nCellX, 0);
    EXPECT_EQ(g.nCellY, 3 * 32 * 40);
    g.Set(GRAPHIC_MODE_PLAIN, GRAPHIC_DEDICATED, 0, 17, nullptr, 0);
    EXPECT_EQ(g.bDedicatedGrid, 0);
    EXPECT_EQ(g.nCellX, 32);
    EXPECT_EQ(g.nCellY, 32);
    Database.Bmp_CharaExc = saved;
}

}  // namespace
