// The block test's view of the map cells answers as the world does, for every cell of random
// maps and for points past their edges, whether or not the world's layout is the one the view
// works out itself, and whether or not the world keeps a byte a cell beside the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "actor_fakes.h"
#include "actors/attack_cells.h"
#include "actors/scroll_axis.h"

namespace {

// The answer of the world itself: the point clamped by the axes, its index and hit asked.
bool WorldSolid(ActorWorld& world, const cScrollAxis& ax, const cScrollAxis& ay, int column,
                int row, int side) {
    const int index = world.CellIndex(std::clamp(column, 0, ax.nMapBlocks - 1),
                                      std::clamp(row, 0, ay.nMapBlocks - 1));
    return index >= 0 && world.CellHit(index, side) != 0;
}

// Random blocks: solid, deadly, drawn but passable, or none.
void FillRandom(FakeWorld& world, std::mt19937& random) {
    for (size_t i = 0; i < world.hits.size(); ++i) {
        switch (random() % 8) {
            case 0:
                world.hits[i] = 1, world.cells[i].block.nGraphic = 4;
                break;
            case 1:
                world.hits[i] = 2, world.cells[i].block.nGraphic = 9;
                break;
            case 2:
                world.hits[i] = 0, world.cells[i].block.nGraphic = 2;
                break;
            default:
                world.hits[i] = 0, world.cells[i].block.nGraphic = 0;
                break;
        }
    }
}

// Every cell and every point up to three cells past each edge, as single cells and as the
// corners of a box reaching to a random neighbour.
void ExpectSameAnswers(ActorWorld& world, const cScrollAxis& ax, const cScrollAxis& ay,
                       std::mt19937& random) {
    const AttackCellView view(world, ax, ay);
    ASSERT_FALSE(view.Empty());
    for (int column = -3; column < ax.nMapBlocks + 3; ++column) {
        for (int row = -3; row < ay.nMapBlocks + 3; ++row) {
            const int c = view.ClampColumn(column), r = view.ClampRow(row);
            EXPECT_EQ(c, std::clamp(column, 0, ax.nMapBlocks - 1));
            EXPECT_EQ(r, std::clamp(row, 0, ay.nMapBlocks - 1));
            EXPECT_EQ(view.Index(c, r), world.CellIndex(c, r)) << column << "," << row;
            const int side = static_cast<int>(random() % 8);
            ASSERT_EQ(view.SolidAt(c, r, side), WorldSolid(world, ax, ay, column, row, side))
                << column << "," << row;
            const int right = column + static_cast<int>(random() % 2);
            const int bottom = row + static_cast<int>(random() % 2);
            const bool any = WorldSolid(world, ax, ay, column, row, side) ||
                             WorldSolid(world, ax, ay, column, bottom, side) ||
                             WorldSolid(world, ax, ay, right, row, side) ||
                             WorldSolid(world, ax, ay, right, bottom, side);
            ASSERT_EQ(view.AnySolid(c, view.ClampColumn(right), r, view.ClampRow(bottom), side),
                      any)
                << column << "," << row;
        }
    }
}

TEST(AttackCellView, AnswersAsTheWorldOnRandomMaps) {
    std::mt19937 random(20);
    for (const auto& [width, height] : {std::pair{20, 15}, std::pair{1, 1}, std::pair{45, 3},
                                        std::pair{200, 50}, std::pair{13, 64}}) {
        FakeWorld world(width, height);
        FillRandom(world, random);
        ExpectSameAnswers(world, world.axisX, world.axisY, random);
        // The same map with a byte a cell beside the cells, which the view reads instead.
        for (const cMapCell& cell : world.cells)
            world.blockBytes.push_back(cell.block.nGraphic != 0 ? 1 : 0);
        const int asksBefore = world.cellHitAsks;
        ExpectSameAnswers(world, world.axisX, world.axisY, random);
        EXPECT_GT(world.cellHitAsks, asksBefore);
    }
}

TEST(AttackCellView, AWorldLaidOutOtherwiseIsAskedForEveryIndex) {
    std::mt19937 random(7);
    FakeWorld world(30, 12);
    FillRandom(world, random);
    // Axes that do not describe the world's own map: a wider row step, a map wider or
    // narrower, taller or shorter than the one the world clamps to.
    for (int variant = 0; variant < 4; ++variant) {
        cScrollAxis ax = world.axisX, ay = world.axisY;
        if (variant == 0) ++ax.nShift;
        if (variant == 1) ax.nMapBlocks += 5;
        if (variant == 2) ay.nMapBlocks -= 4;
        if (variant == 3) ay.nMapBlocks += 4;
        ExpectSameAnswers(world, ax, ay, random);
    }
}

TEST(AttackCellView, AWorldWithoutAMapHasNothingSolid) {
    cScrollAxis ax, ay;
    ax.SetExtent(0, 20);
    ay.SetExtent(1, 15);
    const AttackCellView view(World(), ax, ay);  // the empty stage
    EXPECT_EQ(view.Index(3, 4), -1);
    EXPECT_FALSE(view.SolidAt(3, 4, 0));
    EXPECT_FALSE(view.AnySolid(0, 1, 0, 1, 0));
    cScrollAxis none;
    none.nMapBlocks = 0;
    EXPECT_TRUE(AttackCellView(World(), none, ay).Empty());
}

}  // namespace
