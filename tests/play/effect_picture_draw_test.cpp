// Effect and picture objects without a screen: where a hit effect lands, how big it is, and a
// picture's size, time and followed position.
#include <gtest/gtest.h>

#include "base/game_random.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "play/effect_obj.h"
#include "play/picture_obj.h"

namespace {

void UseEffect(int w, int h, int scalable) {
    cDbEffect e;
    e.nCellWidth = w;
    e.nCellHeight = h;
    e.bScalable = scalable;
    Database.Effect = {cDbEffect(), e};
    BuildEffectFrameTables(EffectFrameTables, Database.Effect);
}

cDRect Box(double l, double t, double r, double b) {
    return cDRect{l, t, r, b};
}

// Boxes that do not meet put the effect on the stage origin, jittered as usual.
TEST(EffectObjDraw, HitEffectOfApartBoxesCentresOnTheOrigin) {
    UseEffect(16, 16, 0);
    GameSrand(77);
    const int jx = GetRand(-4, 4), jy = GetRand(-4, 4);
    GameSrand(77);
    cEffectObj fx(1, Box(0, 0, 9, 9), Box(100, 100, 109, 109), 3);
    EXPECT_EQ(fx.dX, -8 + jx);
    EXPECT_EQ(fx.dY, -8 + jy);
    EXPECT_EQ(fx.nWidth, 16);
    EXPECT_EQ(fx.bScaled, 0);
}

// A scalable effect grows with the hit's size factor and jitters by up to 4 dots per step.
TEST(EffectObjDraw, ScalableHitEffectGrowsWithTheFactor) {
    UseEffect(16, 16, 1);
    int largest = 0;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        GameSrand(seed);
        cEffectObj fx(1, Box(0, 0, 99, 99), Box(50, 50, 149, 149), 3);
        EXPECT_EQ(fx.nWidth, 48);
        EXPECT_EQ(fx.nHeight, 48);
        EXPECT_EQ(fx.bScaled, 1);
        // Overlap 50..99: centre 50 + 25 = 75, less half the size.
        const int dx = static_cast<int>(fx.dX) - (75 - 24);
        EXPECT_LE(std::abs(dx), 12);
        largest = std::max(largest, std::abs(dx));
    }
    EXPECT_EQ(largest, 12);
}

TEST(EffectObjDraw, OnlyEffectsWithSurfacesAreDrawable) {
    UseEffect(16, 16, 0);
    EXPECT_FALSE(IsDrawableEffect(0));
    EXPECT_TRUE(IsDrawableEffect(1));
    EXPECT_FALSE(IsDrawableEffect(2));
    EXPECT_FALSE(IsDrawableEffect(-1));
}

PictureInit Timed(int frames, int wait) {
    PictureInit in;
    in.nPicture = 1;
    in.nSurfaceWidth = 33;
    in.nSurfaceHeight = 20;
    in.nTimeMode = PICTIME_FRAMES;
    in.nFrames = frames;
    in.bWait = wait;
    return in;
}

// The drawn size is the surface's x the scale / 100, rounded half away from zero, for every
// scale whose size an int holds; a size that would pass INT32_MAX stays there (for the largest
// bitmap side, 8192 dots: 8192 x 26214400 / 100 = 2^31, one past it).
TEST(PictureObjDraw, ScaleRoundsHalfAwayUpToTheLargestSize) {
    struct Case {
        int32_t surfaceWidth, surfaceHeight, scale, width, height, scaled;
    };
    for (const Case& c : {
             Case{33, 20, 50, 17, 10, 1},
             Case{33, 20, 100, 33, 20, 0},
             Case{33, 20, 0, 0, 0, 1},
             Case{33, 20, -50, 0, 0, 1},
             Case{33, 20, 10001, 3300, 2000, 1},  // 3300.33 and 2000.2
             Case{33, 20, 10002, 3301, 2000, 1},  // 3300.66 and 2000.4
             Case{33, 20, 1'000'000, 330000, 200000, 1},
             // 708669603.51 and 429496729.4
             Case{33, 20, 2147483647, 708669604, 429496729, 1},
             Case{8192, 1, 26214399, 2147483566, 262144, 1},  // 2147483566.58
             Case{8192, 1, 26214400, 2147483647, 262144, 1},
             Case{8192, 8192, 2147483647, 2147483647, 2147483647, 1},
         }) {
        PictureInit in = Timed(1, 0);
        in.nSurfaceWidth = c.surfaceWidth;
        in.nSurfaceHeight = c.surfaceHeight;
        in.nScale = c.scale;
        cPictureObj p;
        p.Init(in);
        EXPECT_EQ(p.nWidth, c.width) << c.scale;
        EXPECT_EQ(p.nHeight, c.height) << c.scale;
        EXPECT_EQ(p.bScaled, c.scaled) << c.scale;
    }
}

// Frozen frames keep a timed picture's time unless it was shown with a wait.
TEST(PictureObjDraw, FrozenFramesKeepTheTimeOfPicturesWithoutWait) {
    PictureView view;
    cPictureObj plain, waited;
    plain.Init(Timed(3, 0));
    waited.Init(Timed(3, 1));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plain.Draw(nullptr, view, 1), 0);
        EXPECT_EQ(waited.Draw(nullptr, view, 1), 0);
    }
    EXPECT_EQ(plain.nRemaining, 3);
    EXPECT_EQ(waited.Draw(nullptr, view, 1), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plain.Draw(nullptr, view, 0), 0);
    EXPECT_EQ(plain.Draw(nullptr, view, 0), 1);
}

// A followed character that is gone leaves the picture at its last known centre.
TEST(PictureObjDraw, GoneCharacterLeavesThePictureAtItsLastCentre) {
    PictureInit in = Timed(10, 0);
    in.nPosition = SHOWPOS_CHARA;
    in.nOffsetX = 3;
    in.nOffsetY = 4;
    in.nFollowObjId = 12345;
    cPictureObj p;
    p.Init(in);
    p.dLastX = 100;
    p.dLastY = 50;
    int32_t x = 0, y = 0;
    p.GetPos(x, y);
    EXPECT_EQ(x, 100 - 16 + 3);
    EXPECT_EQ(y, 50 - 10 + 4);
}

}  // namespace
