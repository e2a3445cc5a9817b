// The screen effects: the tween of each kind and its timing (run time, shake speed, modes,
// frozen frames), and what each kind does to the picture in every drawing mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/database/database.h"
#include "gfx/dd.h"
#include "play/screen_effect.h"
#include "play/screen_effect_draw.h"
#include "play_draw_fixture.h"

namespace {

using playdraw::DrawTest;

cDbScrEffect Entry(int kind, int tenths, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0) {
    cDbScrEffect e;
    e.nKind = kind;
    e.nParam = {tenths, p1, p2, p3, p4};
    return e;
}

// Entry 0 (none) and the given entry as number 1.
void UseEffect(const cDbScrEffect& e) {
    Database.ScrEffect = {cDbScrEffect(), e};
    Database.ScrEffectWork = Database.ScrEffect;
    InitDbWorkTableB();
}

// Frames until the effect ends (at most `limit`), stepping unfrozen.
int FramesToEnd(cScrEffectInst& fx, ScreenEffectView& view, int limit = 10000) {
    int frames = 0;
    while (fx.nEffect != 0 && frames < limit) {
        StepScreenEffect(fx, view, 0);
        ++frames;
    }
    return frames;
}

ScreenEffectView View() {
    ScreenEffectView v;
    v.target = &BackBuffer;
    return v;
}

class ScreenEffectDraw : public DrawTest {};

// A tween whose start equals its end just runs its time: D tenths are D x 6 frames.
TEST_P(ScreenEffectDraw, ZoomWithEqualEndsRunsItsTime) {
    UseEffect(Entry(SEFF_ZOOM, 10, 640, 640));
    cScrEffectInst fx;
    fx.Start(1, SEFF_MODE_NORMAL, 0);
    playdraw::PaintBands();
    ScreenEffectView view = View();
    const int frames = FramesToEnd(fx, view);
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    // z = 1 stretches the whole picture onto itself.
    EXPECT_EQ(At(10, 10), Colour(playdraw::BandIndex(10)));
    EXPECT_EQ(At(630, 470), Colour(playdraw::BandIndex(630)));
}

// 8 dots twice over one second: 8 x 2 x 4 / 60 dots a frame, right first, then back left.
TEST_P(ScreenEffectDraw, HorizontalShakeSwingsAtItsSpeed) {
    UseEffect(Entry(SEFF_SHAKE_H, 10, 8, 2));
    cScrEffectInst fx;
    fx.Start(1, SEFF_MODE_NORMAL, 0);
    ScreenEffectView view = View();
    const double c = 8.0 * 2 * 4 / 60;
    std::vector<double> offsets;
    for (int i = 0; i < 12; ++i) {
        playdraw::PaintBands();
        StepScreenEffect(fx, view, 0);
        offsets.push_back(fx.dValue2);
    }
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(offsets[static_cast<size_t>(i)], c * (i + 1), 1e-9);
    EXPECT_EQ(offsets[7], 8.0);  // stopped at the amplitude, direction turned
    EXPECT_NEAR(offsets[8], 8.0 - c, 1e-9);
    // The picture of the last frame sits at the truncated offset, the bare strip cleared.
    playdraw::PaintBands();
    const int s = static_cast<int>(fx.dValue2);
    StepScreenEffect(fx, view, 1);
    EXPECT_EQ(At(0, 100), Colour(16));
    EXPECT_EQ(At(s + 63, 100), Colour(playdraw::BandIndex(63)));
    EXPECT_EQ(At(s + 64, 100), Colour(playdraw::BandIndex(64)));
}

// Frozen frames (a wait, the pause menu) draw the effect but advance nothing.
TEST_P(ScreenEffectDraw, FrozenFramesAdvanceNothing) {
    UseEffect(Entry(SEFF_WAVE_H, 10, 2, 20, 3, 8));
    cScrEffectInst fx;
    fx.Start(1, SEFF_MODE_NORMAL, 0);
    ScreenEffectView view = View();
    StepScreenEffect(fx, view, 0);
    const cScrEffectInst before = fx;
    for (int i = 0; i < 30; ++i) StepScreenEffect(fx, view, 1);
    EXPECT_EQ(fx.dValue, before.dValue);
    EXPECT_EQ(fx.nWork1, before.nWork1);
    EXPECT_EQ(fx.nEffect, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenEffectDraw, ::testing::ValuesIn(playdraw::kAllModes),
                         playdraw::ModeName);

// ---- The tween alone (no pixels).

std::vector<double> Values(cScrEffectInst& fx, int limit) {
    std::vector<double> values;
    while (fx.nEffect != 0 && static_cast<int>(values.size()) < limit) {
        values.push_back(fx.dValue);
        if (fx.Step(fx.P(1), fx.P(2))) fx.nEffect = 0;
    }
    return values;
}

TEST(ScreenEffectTween, ThereAndBackPlaysForwardThenReversedThenEnds) {
    UseEffect(Entry(SEFF_MOSAIC, 1, 2, 8));
    cScrEffectInst fx;
    fx.Start(1, SEFF_MODE_BOTH_WAYS, 0);
    std::vector<double> v;
    while (fx.nEffect != 0 && v.size() < 100) {
        v.push_back(fx.dValue);
        if (fx.Step(fx.P(1), fx.P(2))) fx.nEffect = 0;
    }
    ASSERT_GT(v.size(), 10u);
    EXPECT_LT(v.size(), 20u);
    EXPECT_EQ(v.front(), 2.0);
    const auto peak = std::max_element(v.begin(), v.end());
    EXPECT_GE(*peak, 8.0);
    EXPECT_TRUE(std::is_sorted(v.begin(), peak));
    EXPECT_TRUE(std::is_sorted(peak, v.end(), std::greater<double>()));
    EXPECT_LE(v.back(), 3.0);
}

TEST(ScreenEffectTween, LoopingThereAndBackNeverEnds) {
    UseEffect(Entry(SEFF_MOSAIC, 1, 2, 8));
    cScrEffectInst fx;
    fx.Start(1, SEFF_MODE_BOTH_WAYS, 1);
    int turns = 0;
    int32_t pass = fx.bReversed;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(fx.Step(fx.P(1), fx.P(2)), 0);
        if (fx.bReversed != pass) ++turns;
        pass = fx.bReversed;
    }
    EXPECT_GE(turns, 10);
}

// The reversed table exchanges start and end exactly once, however often it is built.
TEST(ScreenEffectTween, ReversedModePlaysBackwards) {
    UseEffect(Entry(SEFF_ROTATE, 1, 0, 90));
    InitDbWorkTableB();
    cScrEffectInst fx;
    fx.Start(1, SEFF_MODE_REVERSED, 0);
    const std::vector<double> v = Values(fx, 100);
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v.front(), 90.0);
    EXPECT_LT(v.back(), v.front());
    EXPECT_EQ(Database.ScrEffectWork[1].nParam[1], 0);
    EXPECT_EQ(Database.ScrEffectWork[1].nParam[2], 90);
}

// A move exchanges its start and end points when reversed.
TEST(ScreenEffectTween, ReversedMoveStartsAtTheEndPoint) {
    UseEffect(Entry(SEFF_MOVE, 10, 1, 2, 30, 40));
    cScrEffectInst fx;
    fx.Start(1, SEFF_MODE_REVERSED, 0);
    EXPECT_EQ(fx.nWork1, 30);
    EXPECT_EQ(fx.nWork2, 40);
    fx.Start(1, SEFF_MODE_NORMAL, 0);
    EXPECT_EQ(fx.nWork1, 1);
    EXPECT_EQ(fx.nWork2, 2);
}

// Damaged entries: a run time of 0 or less ends after one frame instead of dividing by it.
TEST(ScreenEffectTween, NoRunTimeEndsAtOnce) {
    for (int kind = SEFF_MOVE; kind <= SEFF_MOSAIC; ++kind) {
        for (int tenths : {0, -5}) {
            UseEffect(Entry(kind, tenths, 1, 50, 0, 0));
            cScrEffectInst fx;
            fx.Start(1, SEFF_MODE_BOTH_WAYS, 0);
            int frames = 0;
            while (fx.nEffect != 0 && frames < 10) {
                if (fx.Step(fx.P(1), fx.P(2))) fx.nEffect = 0;
                ++frames;
            }
            EXPECT_LE(frames, 2) << "kind " << kind << " time " << tenths;
            EXPECT_TRUE(std::isfinite(fx.dValue));
        }
    }
}

}  // namespace

namespace {

// Every kind at the start, the middle and the end of its tween, on a picture of bands with a
// cross through the hero's place: each kind changes the middle frame, the same way every run,
// and leaves the picture as it found it once it has ended.
struct KindCase {
    const char* name;
    cDbScrEffect entry;
};

std::vector<KindCase> KindCases() {
    return {
        {"move", Entry(SEFF_MOVE, 2, 0, 0, 40, 30)},
        {"shake_h", Entry(SEFF_SHAKE_H, 2, 8, 2)},
        {"shake_v", Entry(SEFF_SHAKE_V, 2, 8, 2)},
        {"split_h", Entry(SEFF_SPLIT_H, 2, 0, 40, 6)},
        {"split_v", Entry(SEFF_SPLIT_V, 2, 0, 40, 6)},
        {"wave_h", Entry(SEFF_WAVE_H, 2, 0, 20, 3, 8)},
        {"wave_v", Entry(SEFF_WAVE_V, 2, 0, 20, 3, 10)},
        {"blink", Entry(SEFF_BLINK, 2, 3)},
        {"rotate", Entry(SEFF_ROTATE, 2, 0, 90)},
        {"circle", Entry(SEFF_CIRCLE, 2, 20, 300, 8)},
        {"zoom", Entry(SEFF_ZOOM, 2, 640, 1280)},
        {"lens", Entry(SEFF_LENS, 2, 0, 60, 0, 0)},
        {"mosaic", Entry(SEFF_MOSAIC, 2, 1, 16)},
    };
}

void PaintScene() {
    playdraw::PaintBands();
    DDFillRect(&BackBuffer, 300, 0, 40, 480, 200);
    DDFillRect(&BackBuffer, 0, 220, 640, 40, 201);
}

// Hashes of the middle frame and of the frame after the end.
std::pair<uint64_t, uint64_t> RunKind(const KindCase& k, const std::string& png) {
    UseEffect(k.entry);
    cScrEffectInst fx;
    fx.Start(1, SEFF_MODE_NORMAL, 0);
    ScreenEffectView view;
    view.target = &BackBuffer;
    view.drawBackgrounds = [] { DDClear(&BackBuffer, 90); };
    uint64_t middle = 0;
    for (int frame = 0; fx.nEffect != 0 && frame < 100; ++frame) {
        PaintScene();
        StepScreenEffect(fx, view, 0);
        if (frame == 6) {
            middle = playdraw::FrameHash();
            if (!png.empty()) playdraw::WritePng(png);
        }
    }
    PaintScene();
    StepScreenEffect(fx, view, 0);
    return {middle, playdraw::FrameHash()};
}

class ScreenEffectKinds : public DrawTest {};

TEST_P(ScreenEffectKinds, EachKindChangesThePictureAlikeEveryRunAndEnds) {
    PaintScene();
    const uint64_t plain = playdraw::FrameHash();
    for (const KindCase& k : KindCases()) {
        const auto first = RunKind(k, std::string("screen_effect_") + k.name + "_" + Mode().name);
        const auto second = RunKind(k, "");
        EXPECT_NE(first.first, plain) << k.name;
        EXPECT_EQ(first, second) << k.name;
        EXPECT_EQ(first.second, plain) << k.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenEffectKinds, ::testing::ValuesIn(playdraw::kAllModes),
                         playdraw::ModeName);

}  // namespace
