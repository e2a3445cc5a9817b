// Strips, waves, the turning card and the burst, in every mode: which source pixel lands where.
#include <gtest/gtest.h>

#include <cmath>

#include "dd_effect_fixture.h"

using namespace gfxtest;

namespace {

class StripTest : public EffectTest {};

// Odd-column holes show that keyed strips leave the destination underneath.
bool OddColumns(int x, int) {
    return x % 2 == 1;
}

TEST_P(StripTest, StripShift) {
    struct Case {
        const char* name;
        int size, offset, vertical, key;
    };
    const Case cases[] = {
        {"size 0 is a plain blit", 0, 3, 1, 0},
        {"rows with offset 0 are unchanged", 4, 0, 0, 0},
        {"rows of 4 slide apart by 2", 4, 2, 0, 0},
        {"columns of 6: the last strip is 4 wide and moves like the first", 6, 3, 1, 0},
        {"columns of 5 with the key", 5, 1, 1, 1},
        {"a strip wider than the picture", 40, 2, 1, 0},
        {"a negative strip size draws nothing", -3, 2, 0, 0},
    };
    DDSURFACEDATA picture, keyed;
    MakeTagged(&picture, 16, 12);
    MakeTagged(&keyed, 16, 12, OddColumns);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 24, 20);
        const int x = 4, y = 4;
        DDBltStripShift(&dst, x, y, 16, 12, c.size, c.offset, c.key ? &keyed : &picture, 0, 0,
                        c.key, c.vertical);
        TagCanvas want(24, 20);
        auto hole = c.key ? std::function<bool(int, int)>(OddColumns) : nullptr;
        if (c.size == 0) {
            want.Paint(x, y, 16, 12, 0, 0, 16, 12, hole);
        } else if (c.size > 0) {
            const int extent = c.vertical ? 16 : 12;
            for (int parity : {1, 0}) {
                for (int at = parity * c.size; at < extent; at += 2 * c.size) {
                    const int n = std::min(c.size, extent - at);
                    const int shift = parity ? -c.offset : c.offset;
                    if (c.vertical)
                        want.Paint(x + at, y + shift, n, 12, at, 0, 16, 12, hole);
                    else
                        want.Paint(x + shift, y + at, 16, n, 0, at, 16, 12, hole);
                }
            }
        }
        EXPECT_TRUE(SameImage(Tags(&dst), want.tags, 24));
    }
    // The third of three strips of 6 (4 wide) sits as low as the first.
    DDSURFACEDATA dst;
    MakeTarget(&dst, 24, 20);
    DDBltStripShift(&dst, 0, 4, 16, 12, 6, 3, &picture, 0, 0, 0, 1);
    const std::vector<int> tags = Tags(&dst);
    EXPECT_EQ(tags[static_cast<size_t>(7 * 24 + 15)], 15);
    EXPECT_EQ(tags[static_cast<size_t>(7 * 24 + 0)], 0);
    EXPECT_EQ(tags[static_cast<size_t>(1 * 24 + 6)], 6);
}

TEST_P(StripTest, Wave) {
    struct Case {
        const char* name;
        int waves;
        double amplitude;
        int phase, lines, vertical;
    };
    const Case cases[] = {
        {"no lines per strip draws nothing", 1, 3.0, 0, 0, 0},
        {"amplitude 0 is unchanged", 2, 0.0, 40, 1, 0},
        {"rows, one line each", 1, 3.7, 0, 1, 0},
        {"rows in strips of 5, the last cut to 2", 2, 2.5, 90, 5, 0},
        {"columns, two periods and a phase", 2, 3.0, 30, 1, 1},
        {"columns in strips of 3", 1, -2.9, 359, 3, 1},
    };
    DDSURFACEDATA picture;
    MakeTagged(&picture, 16, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDATA dst;
        MakeTarget(&dst, 24, 20);
        const int x = 4, y = 4;
        DDBltWave(&dst, x, y, 16, 12, c.waves, c.amplitude, c.phase, c.lines, &picture, 0, 0, 0,
                  c.vertical);
        TagCanvas want(24, 20);
        const int n = c.vertical ? 16 : 12;
        for (int k = 0; c.lines > 0 && k * c.lines < n; ++k) {
            const int size = std::min(c.lines, n - k * c.lines);
            const double degrees = c.waves * (c.phase + (k + 1) * c.lines * (360.0 / n));
            const int shift = static_cast<int>(c.amplitude * std::sin(degrees * M_PI / 180.0));
            if (c.vertical)
                want.Paint(x + k * c.lines, y + shift, size, 12, k * c.lines, 0, 16, 12);
            else
                want.Paint(x + shift, y + k * c.lines, 16, size, 0, k * c.lines, 16, 12);
        }
        EXPECT_TRUE(SameImage(Tags(&dst), want.tags, 24));
    }
    // With N = 360 and one line per strip, strip 89 stands at the crest: the whole amplitude.
    DDSURFACEDATA tall, dst;
    MakePicture(&tall, 1, 360, [](int, int y) { return y == 89 ? 7 : 9; });
    MakeTarget(&dst, 16, 360);
    DDBltWave(&dst, 4, 0, 1, 360, 1, 4.9, 0, 1, &tall, 0, 0, 0, 0);
    EXPECT_EQ(Rgb(&dst, 8, 89), Shown(7));
    EXPECT_EQ(Rgb(&dst, 4, 89), Shown(255));
}

TEST_P(StripTest, TurnOverSqueezesAndFlipsTheCard) {
    // Front: index 20, back: index 60, both 16 x 8.
    DDSURFACEDATA front, back;
    MakePicture(&front, 16, 8, [](int, int) { return 20; });
    MakePicture(&back, 16, 8, [](int, int) { return 60; });
    struct Case {
        int counter, mode;
        int from, to;  // drawn span along the turning axis (relative), empty when from == to
        int face;      // 20 front, 60 back
    };
    // w = 16: u = 8; mode 1 turns the 8 rows: u = 4.
    const Case cases[] = {
        {0, 0, 0, 16, 20},  {7, 0, 7, 9, 20},  {8, 0, 7, 9, 60},  {15, 0, 0, 16, 60},
        {16, 0, 0, 16, 60}, {24, 0, 7, 9, 20}, {3, 0, 3, 13, 20}, {0, 1, 0, 8, 20},
        {3, 1, 3, 5, 20},   {4, 1, 3, 5, 60},  {9, 2, 0, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counter) + " mode " + std::to_string(c.mode));
        DDSURFACEDATA dst;
        MakeTarget(&dst, 20, 10);
        DDBltTurnOver(&dst, 2, 1, 16, 8, &front, 0, 0, &back, 0, 0, 16, 8, 1, c.counter, c.mode);
        for (int k = -1; k <= (c.mode == 1 ? 8 : 16); ++k) {
            const int px = c.mode == 1 ? 2 + 5 : 2 + k, py = c.mode == 1 ? 1 + k : 1 + 3;
            const bool drawn = k >= c.from && k < c.to;
            EXPECT_EQ(Rgb(&dst, px, py), Shown(drawn ? c.face : 255)) << k;
        }
    }
    // A card one pixel wide has no half to squeeze: its front is drawn, whatever the counter.
    DDSURFACEDATA dst;
    MakeTarget(&dst, 4, 10);
    EXPECT_EQ(DDBltTurnOver(&dst, 1, 1, 1, 8, &front, 0, 0, &back, 0, 0, 1, 8, 1, 5, 0), 0);
    EXPECT_EQ(Rgb(&dst, 1, 4), Shown(20));
    EXPECT_EQ(Rgb(&dst, 2, 4), Shown(255));
    MakeTarget(&dst, 20, 4);
    DDBltTurnOver(&dst, 0, 0, 16, 1, &front, 0, 0, &back, 0, 0, 16, 1, 1, 3, 1);
    EXPECT_EQ(Rgb(&dst, 8, 0), Shown(20));
}

TEST_P(StripTest, SplitIntoFourQuarters) {
    DDSURFACEDATA picture, keyed;
    MakeTagged(&picture, 16, 12);
    MakeTagged(&keyed, 16, 12, OddColumns);
    for (int offset : {0, 3, -1}) {
        for (int key : {0, 1}) {
            SCOPED_TRACE("offset " + std::to_string(offset) + " key " + std::to_string(key));
            DDSURFACEDATA dst;
            MakeTarget(&dst, 26, 22);
            DDBltSplit4(&dst, 5, 5, 16, 12, key ? &keyed : &picture, 0, 0, offset, key);
            TagCanvas want(26, 22);
            auto hole = key ? std::function<bool(int, int)>(OddColumns) : nullptr;
            want.Paint(5 - offset, 5 - offset, 8, 6, 0, 0, 16, 12, hole);
            want.Paint(5 + 8 + offset, 5 - offset, 8, 6, 8, 0, 16, 12, hole);
            want.Paint(5 - offset, 5 + 6 + offset, 8, 6, 0, 6, 16, 12, hole);
            want.Paint(5 + 8 + offset, 5 + 6 + offset, 8, 6, 8, 6, 16, 12, hole);
            EXPECT_TRUE(SameImage(Tags(&dst), want.tags, 26));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, StripTest, ::testing::ValuesIn(kAllModes), ModeName);

}  // namespace
