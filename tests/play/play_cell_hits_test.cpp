// The packed hit entries the block tests read stay equal to what the cells' own blocks give,
// through set-up, summoned blocks of every mode, a summon cancelled because it would bury the
// hero, and blocks with conditions that change their answer while the stage plays.
#include <gtest/gtest.h>

#include <string>

#include "data/behaviour/cond.h"
#include "play/blank_stage_test.h"
#include "play/play_scene.h"

namespace {

constexpr int kMargin = 10;  // the play map's margin of blocks round the stage

cEdBlock Block(int column, int row, int hit, int passSide = -1, int graphic = 1) {
    cEdBlock b;
    b.nCellX = static_cast<int16_t>(column);
    b.nCellY = static_cast<int16_t>(row);
    b.nGraphic = static_cast<int16_t>(graphic);
    b.nHit = static_cast<uint8_t>(hit);
    b.nPassSide = static_cast<int8_t>(passSide);
    return b;
}

class PlayCellHits : public BlankStageTest {
protected:
    void SetUp() override {
        BlankStageTest::SetUp();
        AsFreePlayFromTitle();
        cStageData& s = BlankStage(20, 10);
        cEdBlock conditional = Block(7, 8, 1);
        conditional.conds = {StageVarIs(3, 1)};
        s.blocks = {Block(1, 9, 1),    Block(2, 9, 2),        Block(3, 9, 0),   Block(4, 9, 1, 2),
                    Block(5, 9, 2, 0), Block(6, 9, 1, -1, 0), Block(8, 9, 200), conditional};
        cEdChara hero;
        hero.nCellX = 2;
        hero.nCellY = 4;
        hero.nGraphic = 1;
        hero.nOperator = 0;  // the player's
        s.charas = {hero};
        UseStage();
    }

    // Every cell and side against the answer of the cell's block itself.
    static void ExpectHitsMatchCells(cPlayScene& scene, const std::string& when) {
        const auto& cells = scene.Map().cells;
        for (size_t i = 0; i < cells.size(); ++i) {
            const cEdBlock& block = cells[i].block;
            for (int side = -1; side <= 8; ++side) {
                const int want =
                    block.nGraphic == 0 ? 0 : block.GetHit(side, scene.EvalBlockCond(block));
                ASSERT_EQ(scene.CellHit(static_cast<int>(i), side), want)
                    << when << ": cell " << i << " side " << side;
            }
        }
    }
};

TEST_F(PlayCellHits, SetUpPassSidesEmptyGraphicsAndOutOfRangeIndices) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    ExpectHitsMatchCells(scene, "set-up");
    const int row = 9 + kMargin;
    EXPECT_EQ(scene.CellHit(scene.CellIndex(1 + kMargin, row), 0), 1);
    EXPECT_EQ(scene.CellHit(scene.CellIndex(4 + kMargin, row), 2), 0) << "its passing side";
    EXPECT_EQ(scene.CellHit(scene.CellIndex(4 + kMargin, row), 1), 1);
    EXPECT_EQ(scene.CellHit(scene.CellIndex(6 + kMargin, row), 0), 0) << "no graphic";
    EXPECT_EQ(scene.CellHit(scene.CellIndex(8 + kMargin, row), 0), static_cast<int8_t>(200));
    EXPECT_EQ(scene.CellHit(-1, 0), 0);
    EXPECT_EQ(scene.CellHit(static_cast<int>(scene.Map().cells.size()), 0), 0);
}

TEST_F(PlayCellHits, ConditionsAreJudgedAtEachTest) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    const int cell = scene.CellIndex(7 + kMargin, 8 + kMargin);
    EXPECT_EQ(scene.CellHit(cell, 1), 0);
    scene.StageVars()[3] = 1;
    EXPECT_EQ(scene.CellHit(cell, 1), 1);
    ExpectHitsMatchCells(scene, "condition held");
    scene.StageVars()[3] = 0;
    EXPECT_EQ(scene.CellHit(cell, 1), 0);
}

TEST_F(PlayCellHits, SummonedBlocksOfEveryModeAndACancelledSummon) {
    cPlayScene scene;
    ASSERT_TRUE(scene.SetStage(0, 1));
    const auto at = [](int column, int row) {
        return std::pair<double, double>{(column + kMargin) * 32.0, (row + kMargin) * 32.0};
    };
    const cEdBlock solid = Block(0, 0, 1);
    const cEdBlock deadly = Block(0, 0, 2, 3);

    auto [x, y] = at(10, 5);
    ASSERT_TRUE(scene.PlaceSummonedBlock(solid, x, y, 0, false, false));
    EXPECT_EQ(scene.CellHit(scene.CellIndex(10 + kMargin, 5 + kMargin), 0), 1);
    ExpectHitsMatchCells(scene, "placed");

    std::tie(x, y) = at(1, 9);
    ASSERT_TRUE(scene.PlaceSummonedBlock(solid, x, y, 1, false, false));
    EXPECT_EQ(scene.CellHit(scene.CellIndex(1 + kMargin, 9 + kMargin), 0), 0);
    ExpectHitsMatchCells(scene, "emptied");

    std::tie(x, y) = at(12, 5);
    ASSERT_TRUE(scene.PlaceSummonedBlock(deadly, x, y, 2, false, false));
    EXPECT_EQ(scene.CellHit(scene.CellIndex(12 + kMargin, 5 + kMargin), 0), 2);
    EXPECT_EQ(scene.CellHit(scene.CellIndex(12 + kMargin, 5 + kMargin), 3), 0);
    ExpectHitsMatchCells(scene, "toggled on");

    // Over the hero, with the hero's cancel: the cell keeps what it had.
    cCharaBase* hero = scene.Hero();
    ASSERT_NE(hero, nullptr);
    const int column = static_cast<int>(hero->mv.dX + 1) / 32;
    const int row = static_cast<int>(hero->mv.dY + 1) / 32;
    const int heroCell = scene.CellIndex(column, row);
    ASSERT_EQ(scene.CellHit(heroCell, 0), 0);
    EXPECT_FALSE(scene.PlaceSummonedBlock(solid, column * 32.0, row * 32.0, 0, true, false));
    EXPECT_EQ(scene.CellHit(heroCell, 0), 0);
    ExpectHitsMatchCells(scene, "cancelled");
}

}  // namespace
