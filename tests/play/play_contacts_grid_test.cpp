// The broad phase's grid never leaves out a pair whose boxes touch, whatever the boxes: far
// off the map, infinite, huge, inverted or with NaN edges (which touch nothing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "play/broad_phase.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(PlayContactsGrid, EveryTouchingPairIsACandidateInListOrder) {
    std::mt19937 g(7);
    const double specials[] = {-kInf, kInf, -1e300, 1e300, -5000, 0, 1279.5, 1280, 99999, kNan};
    const auto coord = [&](double lo, double hi) {
        if (g() % 8 == 0) return specials[g() % std::size(specials)];
        return std::uniform_real_distribution<double>(lo, hi)(g);
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<cDRect> boxes;
        for (int i = 0; i < 200; ++i) {
            const double x = coord(-200, 1500), y = coord(-200, 1300);
            boxes.push_back({x, y, x + coord(-20, 120), y + coord(-20, 120)});
        }
        const GridFrame frame(1280, 1120);
        std::vector<CellSpan> spans;
        for (const cDRect& b : boxes) spans.push_back(frame.SpanOf(b));
        BoxGrid grid;
        grid.Build(frame, spans);
        std::vector<uint32_t> scratch;
        for (const cDRect& q : boxes) {
            const auto found = grid.Query(frame.SpanOf(q), scratch);
            ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
            ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
            for (uint32_t p = 0; p < boxes.size(); ++p) {
                if (!q.Overlaps(boxes[p])) continue;
                ASSERT_TRUE(std::binary_search(found.begin(), found.end(), p))
                    << "round " << round << " position " << p;
            }
        }
    }
}

// A grid rebuilt over a band of rows, after a build over the whole map: each query gives
// exactly the positions whose cells meet its cells, above, inside and below the band.
TEST(PlayContactsGrid, RebuiltOverABandOfRowsFindsExactlyTheSharedCells) {
    const GridFrame frame(1280, 1120);
    BoxGrid grid;
    std::vector<CellSpan> everywhere;
    for (int i = 0; i < 60; ++i)
        everywhere.push_back(frame.SpanOf({i * 20.0, i * 18.0, i * 20.0 + 30, i * 18.0 + 30}));
    grid.Build(frame, everywhere);
    const std::vector<CellSpan> band{frame.SpanOf({100, 330, 140, 360}), CellSpan{},
                                     frame.SpanOf({120, 400, 300, 450}),
                                     frame.SpanOf({1200, 330, 1279, 340})};
    grid.Build(frame, band);
    const auto shares = [](const CellSpan& a, const CellSpan& b) {
        return !a.Empty() && !b.Empty() && a.col0 <= b.col1 && b.col0 <= a.col1 &&
               a.row0 <= b.row1 && b.row0 <= a.row1;
    };
    std::vector<uint32_t> scratch;
    for (int row = 0; row < frame.Rows(); ++row) {
        for (int col = 0; col < frame.Cols(); col += 3) {
            const CellSpan q{col, std::min(col + 1, frame.Cols() - 1), row, row};
            std::vector<uint32_t> expected;
            for (uint32_t p = 0; p < band.size(); ++p)
                if (shares(q, band[p])) expected.push_back(p);
            const auto found = grid.Query(q, scratch);
            EXPECT_EQ(std::vector<uint32_t>(found.begin(), found.end()), expected)
                << "row " << row << " col " << col;
        }
    }
}

TEST(PlayContactsGrid, NanBoxIsFiledNowhereAndFindsNothing) {
    const GridFrame frame(640, 480);
    EXPECT_TRUE(frame.SpanOf({kNan, 0, 10, 10}).Empty());
    BoxGrid grid;
    const std::vector<CellSpan> spans{frame.SpanOf({0, 0, 10, 10})};
    grid.Build(frame, spans);
    std::vector<uint32_t> scratch;
    EXPECT_TRUE(grid.Query(frame.SpanOf({0, kNan, 10, 10}), scratch).empty());
    EXPECT_EQ(grid.Query(frame.SpanOf({-kInf, -kInf, kInf, kInf}), scratch).size(), 1u);
}

}  // namespace
