// A character's horizontal and vertical steps clamp it to the map once, in the move, and
// clamp again only when that clamp pushed it back. On random places (inside, at and past
// every map edge, far off, NaN), speeds and sizes, each step must leave the character, bit
// for bit, where the move followed by a second clamp leaves it, with the same answer.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "actors/chara.h"
#include "play_frame_fixture.h"

namespace {

// Everything a step and its clamps write, doubles as their bits so that NaN compares too.
std::vector<uint64_t> PlaceOf(const cCharaBase& c) {
    const auto bits = [](double d) { return std::bit_cast<uint64_t>(d); };
    const MoverState& m = c.mv;
    std::vector<uint64_t> out = {bits(m.dX),
                                 bits(m.dY),
                                 bits(m.dRight),
                                 bits(m.dBottom),
                                 bits(m.dVx),
                                 bits(m.dVy),
                                 static_cast<uint64_t>(m.nLeftCol),
                                 static_cast<uint64_t>(m.nRightCol),
                                 static_cast<uint64_t>(m.nTopRow),
                                 static_cast<uint64_t>(m.nBottomRow)};
    for (const CharaBox* box : {&c.body, &c.shot}) {
        for (const double d : {box->rect.left, box->rect.top, box->rect.right, box->rect.bottom})
            out.push_back(bits(d));
    }
    return out;
}

// The steps as a move and a second clamp every time.
int TwiceClampedStepX(cChara& c) {
    const int r = c.MoveX(CLAMP_MAP);
    c.ClampX(CLAMP_MAP);
    return r == CLAMP_MAP_EDGE ? CLAMP_CHARA_MAP_EDGE : r;
}
int TwiceClampedStepY(cChara& c) {
    c.ApplyVerticalSpeed();
    const int r = c.MoveY(CLAMP_MAP);
    c.ClampY(CLAMP_MAP);
    if (c.mv.bNoGravity) {
        if (r == CLAMP_MAP_EDGE || r == CLAMP_MAP_BOTTOM) return CLAMP_FLOAT_MAP_EDGE;
    } else if (r == CLAMP_BELOW_STAGE || r == CLAMP_MAP_BOTTOM) {
        return CLAMP_FELL_OFF;
    }
    return r;
}

class PlayCharaStepClamp : public PlayFrameTest {
protected:
    static double RandomPlace(std::mt19937& rng, int mapDots, int size) {
        switch (rng() % 10) {
            case 0:
                return std::numeric_limits<double>::quiet_NaN();
            case 1:
                return (rng() % 2 ? 1 : -1) * 1e18;
            case 2:  // just inside, on or just past the far edge
                return mapDots - size + std::uniform_real_distribution<double>(-3, 3)(rng);
            case 3:  // the same at the near edge
                return std::uniform_real_distribution<double>(-3, 3)(rng);
            default:
                return std::uniform_real_distribution<double>(-40, mapDots + 40)(rng);
        }
    }
};

TEST_F(PlayCharaStepClamp, OneClampPlacesAsTwoDo) {
    cPlayScene scene;
    Start(scene);
    cEdChara def = Placement(0, 0, 1);
    cChara& c = scene.Charas().Emplace<cChara>(99, 1);
    c.Init(99, def, nullptr, 0, 0, 0);
    const int w = scene.AxisX().nMapDots, h = scene.AxisY().nMapDots;
    std::mt19937 rng(31);
    int pushedBack[2] = {0, 0};
    for (int n = 0; n < 20000; ++n) {
        c.SetMoveType(static_cast<int>(rng() % 4));
        // Now and then wider than the map, which a second clamp moves again, or taller than
        // the map's margin, which the vertical clamp lets be.
        c.mv.nHitW = 1 + static_cast<int32_t>(rng() % (rng() % 8 == 0 ? 3000 : 96));
        c.mv.nHitH = 1 + static_cast<int32_t>(rng() % (rng() % 8 == 0 ? 800 : 96));
        c.ch.dKnockX = c.ch.dKnockY = 0;
        c.mv.dImpulseX = c.mv.dImpulseY = 0;
        c.mv.dX = RandomPlace(rng, w, c.mv.nHitW);
        c.mv.dY = RandomPlace(rng, h, c.mv.nHitH);
        c.mv.dVx = std::uniform_real_distribution<double>(-40, 40)(rng);
        c.mv.dVy = std::uniform_real_distribution<double>(-40, 40)(rng);
        c.ClampX(CLAMP_STAGE);  // a consistent start: right edge, columns and boxes
        c.ClampY(CLAMP_STAGE);
        c.mv.dX = RandomPlace(rng, w, c.mv.nHitW);
        c.mv.dY = RandomPlace(rng, h, c.mv.nHitH);
        const MoverState start = c.mv;

        const int once = c.StepX();
        const std::vector<uint64_t> afterOnce = PlaceOf(c);
        c.mv = start;
        const int twice = TwiceClampedStepX(c);
        ASSERT_EQ(once, twice) << "x, case " << n;
        ASSERT_EQ(afterOnce, PlaceOf(c)) << "x, case " << n;
        pushedBack[0] += once == CLAMP_CHARA_MAP_EDGE;

        const MoverState beforeY = c.mv;
        const int onceY = c.StepY();
        const std::vector<uint64_t> afterOnceY = PlaceOf(c);
        c.mv = beforeY;
        const int twiceY = TwiceClampedStepY(c);
        ASSERT_EQ(onceY, twiceY) << "y, case " << n;
        ASSERT_EQ(afterOnceY, PlaceOf(c)) << "y, case " << n;
        pushedBack[1] +=
            onceY == CLAMP_MAP_EDGE || onceY == CLAMP_FLOAT_MAP_EDGE || onceY == CLAMP_FELL_OFF;
    }
    EXPECT_GT(pushedBack[0], 2000);
    EXPECT_GT(pushedBack[1], 2000);
}

// A character the clamps leave far off the map (taller than the margin, so never pushed
// back) has its hit boxes at the truncated place plus their insets, not wrapped round the int
// range to the other side of the map.
TEST_F(PlayCharaStepClamp, BoxesFarOffTheMapStayOnTheirSide) {
    cPlayScene scene;
    Start(scene);
    cChara& c = scene.Charas().Emplace<cChara>(99, 1);
    c.Init(99, Placement(0, 0, 1), nullptr, 0, 0, 0);
    c.shot.nInsetX = c.shot.nInsetY = -7;
    c.mv.nHitH = 5000;
    for (const double far : {-1e18, 1e18}) {
        c.mv.dX = c.mv.dY = far;
        c.ClampY(CLAMP_MAP);
        c.UpdateHitBoxX();
        ASSERT_EQ(c.mv.dY, far) << "left where it is";
        const double end = far < 0 ? -2147483648.0 : 2147483647.0;
        EXPECT_EQ(c.shot.rect.top, end - 7) << far;
        EXPECT_EQ(c.shot.rect.left, end - 7) << far;
    }
}

}  // namespace
