// The logic that runs in the character draw: which animation request shows, how requests run
// out, the effect tween stepped by draws (blink, hold, there and back, equal values), that a
// frame without a target leaves the same state as a drawn one, and when a dying character
// may go.
#include <gtest/gtest.h>

#include <climits>

#include "actor_fakes.h"
#include "actors/chara_effect_draw.h"
#include "app/scene_manager.h"
#include "chara_draw_rig.h"
#include "data/database/frame_tables.h"
#include "engine/flow_ops.h"

using namespace charadraw;

namespace {

// A request showing `value` for `frames` frames, then the end of its animation.
cAnimeReq& AddRequest(cCharaBase& c, int32_t value, int32_t remaining, int32_t frames = 100,
                      int32_t serial = 1) {
    static std::vector<std::vector<AnimeFrameRecord>> rows;
    rows.push_back({{value, frames, 0}, {kFrameTableEnd, 0, 0}});
    cAnimeReq& r = c.flow.animeReqs.emplace_back();
    const std::span<const AnimeFrameRecord> row(rows.back());
    r.player.SetPatternTable(std::span<const std::span<const AnimeFrameRecord>>(&row, 1));
    r.player.SetPattern(0, 1);
    r.bTimed = 1;
    r.nRemaining = remaining;
    r.nFlowSerial = serial;
    return r;
}

struct RequestCase {
    std::vector<int32_t> remaining;  // queue order
    int32_t shown;                   // the remaining of the request whose frame shows
};

TEST(CharaAnimeRequests, ChoiceDoesNotDependOnQueueOrder) {
    FakeWorld world;
    const RequestCase cases[] = {
        {{10, 5}, 5},  {{5, 10}, 5}, {{-3, -1}, -1}, {{-1, -3}, -1},  {{5, -1}, -1},
        {{-1, 5}, -1}, {{0, 4}, 0},  {{7, 7, 3}, 3}, {{-2, 0, 9}, 0}, {{9, -2, 0}, 0},
    };
    for (const RequestCase& rc : cases) {
        TestChara c;
        // Each request shows its own remaining + 100 as frame value.
        for (int32_t r : rc.remaining) AddRequest(c, r + 100, r);
        EXPECT_EQ(c.UpdateAnimes(true), rc.shown + 100) << ::testing::PrintToString(rc.remaining);
    }
}

TEST(CharaAnimeRequests, TiesKeepTheEarlierAndPausedOnesAreSkipped) {
    FakeWorld world;
    TestChara c;
    AddRequest(c, 1, 4);
    AddRequest(c, 2, 4);
    EXPECT_EQ(c.UpdateAnimes(true), 1);
    c.flow.animeReqs.front().bPaused = 1;
    EXPECT_EQ(c.UpdateAnimes(true), 2);
    c.flow.animeReqs.back().bPaused = 1;
    // Only paused requests: the character's own animation (none here: 0).
    EXPECT_EQ(c.UpdateAnimes(true), 0);
}

TEST(CharaAnimeRequests, RequestsCountDownAndGoWhenTheirAnimationEnds) {
    FakeWorld world;
    TestChara c;
    AddRequest(c, 7, 2, 4);  // four frames of animation, two frames of set length
    cAnimeReq& paused = AddRequest(c, 8, 50, 1);
    paused.bPaused = 1;
    EXPECT_EQ(c.UpdateAnimes(false), 7);
    EXPECT_EQ(c.flow.animeReqs.front().nRemaining, 1);
    EXPECT_EQ(c.UpdateAnimes(false), 7);
    EXPECT_EQ(c.UpdateAnimes(false), 7);  // overdue (-1) while the animation runs
    EXPECT_EQ(c.flow.animeReqs.front().nRemaining, -1);
    c.UpdateAnimes(false);  // the animation reached its end: the request is gone
    ASSERT_EQ(c.flow.animeReqs.size(), 1u);
    EXPECT_EQ(c.flow.animeReqs.front().nRemaining, 50);  // paused: untouched
    // A held frame advances nothing.
    paused.bPaused = 0;
    c.UpdateAnimes(true);
    EXPECT_EQ(c.flow.animeReqs.front().nRemaining, 50);
}

TEST(CharaAnimeRequests, StopRemovesWhatHasNoTimeLeftAndPausesTheRest) {
    FakeWorld world;
    TestChara c;
    AddRequest(c, 1, 0).nHold = 0;   // removed
    AddRequest(c, 2, -3).nHold = 3;  // 0 < 1: removed
    AddRequest(c, 3, 0).nHold = 1;   // paused
    AddRequest(c, 4, 5, 100, 2);     // another flow
    StopFlowAnimes(c, 1);
    ASSERT_EQ(c.flow.animeReqs.size(), 2u);
    EXPECT_EQ(c.flow.animeReqs.front().bPaused, 1);
    EXPECT_EQ(c.flow.animeReqs.back().bPaused, 0);
    EXPECT_EQ(c.UpdateAnimes(true), 4);
    ResumeFlowAnimes(c, 1);
    EXPECT_EQ(c.UpdateAnimes(true), 3);  // overdue wins
}

// ---- The tween through draws.

class TweenDraws : public ::testing::Test {
protected:
    FakeWorld world;
    TestChara c;
};

TEST_F(TweenDraws, BlinkHidesThreeDrawsThenAlternatesByTwo) {
    EffectDb db({Entry(0, 0, 0, 0), Entry(CEFF_BLINK, 10, 2, 0)});
    c.effect.Start(1, 0, 0);
    std::string shown;
    for (int draw = 1; draw <= 13; ++draw) {
        shown += c.effect.nBlinkState ? 'S' : '-';
        EXPECT_EQ(c.DrawEffectOnly(false), 0);
    }
    EXPECT_EQ(shown, "---SS--SS--SS");
}

TEST_F(TweenDraws, HoldNeitherStepsNorCounts) {
    EffectDb db(OneEntryPerKind());
    for (int kind : {CEFF_WAVE_H, CEFF_BLINK, CEFF_ZOOM}) {
        c.effect.Start(static_cast<int16_t>(kind), 0, 0);
        for (int i = 0; i < 5; ++i) c.DrawEffectOnly(false);
        const cCharaEffectInst before = c.effect;
        for (int i = 0; i < 7; ++i) EXPECT_EQ(c.DrawEffectOnly(true), 0);
        EXPECT_EQ(c.effect.dCurrent, before.dCurrent) << kind;
        EXPECT_EQ(c.effect.dCounter, before.dCounter) << kind;
        EXPECT_EQ(c.effect.nPhase, before.nPhase) << kind;
    }
}

TEST_F(TweenDraws, WavePhaseTurnsOncePerDrawAndWraps) {
    EffectDb db({Entry(0, 0, 0, 0), Entry(CEFF_WAVE_V, 9999, 0, 32, 2, 2)});
    c.effect.Start(1, 0, 0);
    for (int i = 0; i < 359; ++i) c.DrawEffectOnly(false);
    EXPECT_EQ(c.effect.nPhase, 359);
    c.DrawEffectOnly(false);
    EXPECT_EQ(c.effect.nPhase, 0);
}

int DrawsToEnd(cCharaBase& c, int limit = 2000) {
    for (int i = 1; i <= limit; ++i)
        if (c.DrawEffectOnly(false)) return i;
    return -1;
}

TEST_F(TweenDraws, ThereAndBackEndsOnceAndForEverWithLoop) {
    EffectDb db({Entry(0, 0, 0, 0), Entry(CEFF_BURST, 1, 0, 32), Entry(CEFF_ZOOM, 5, 40, 40)});
    c.effect.Start(1, CEFF_MODE_NORMAL, 0);
    const int once = DrawsToEnd(c);
    EXPECT_EQ(c.effect.nEffect, 0);  // the draw reports the end by clearing the number
    c.effect.Start(1, CEFF_MODE_BOTH_WAYS, 0);
    double highest = 0;
    int draws = 0;
    while (c.DrawEffectOnly(false) == 0 && draws < 1000) {
        highest = std::max(highest, c.effect.dCurrent);
        ++draws;
    }
    EXPECT_EQ(draws + 1, 2 * once);
    EXPECT_GT(highest, 31);
    c.effect.Start(1, CEFF_MODE_BOTH_WAYS, 1);
    EXPECT_EQ(DrawsToEnd(c, 500), -1);
    // Equal values: time 5 runs 30 frames of 1/6, summed; the sum passes 5 on the 31st.
    c.effect.Start(2, CEFF_MODE_NORMAL, 0);
    EXPECT_EQ(DrawsToEnd(c), 31);
}

TEST_F(TweenDraws, DamagedParametersStillEnd) {
    // Time 0, zero counts and roughness: the draws clamp them and the effect ends at once.
    EffectDb db({Entry(0, 0, 0, 0), Entry(CEFF_WAVE_H, 0, 0, 32, 0, 0), Entry(CEFF_BLINK, 1, 0, 0),
                 Entry(99, 2, 0, 0)});
    c.effect.Start(1, 0, 0);
    EXPECT_EQ(DrawsToEnd(c), 1);
    EXPECT_EQ(CharaEffectValuesOf(c).waves, 2);
    c.effect.Start(2, 0, 0);
    EXPECT_EQ(CharaEffectValuesOf(c).interval, 1);
    EXPECT_EQ(DrawsToEnd(c), 7);
    // A kind no table entry knows runs for its time, drawn plainly.
    c.effect.Start(3, 0, 0);
    EXPECT_EQ(DrawsToEnd(c), 13);
}

// A character drawn into a picture and one run without a target, frame after frame, keep the
// same animation, requests and effect state.
class HeadlessEqualsDrawn : public CharaDraw {};

TEST_P(HeadlessEqualsDrawn, EveryKind) {
    EffectDb db(OneEntryPerKind());
    DDSURFACEDATA canvas;
    MakeCanvas(&canvas);
    for (int kind = 0; kind < kCharaEffectDrawCount; ++kind) {
        TestChara drawn, headless;
        for (TestChara* c : {&drawn, &headless}) {
            Place(*c, kind % 2 + 1);
            c->effect.Start(static_cast<int16_t>(kind), CEFF_MODE_BOTH_WAYS, 0);
            AddRequest(*c, 3, 4, 2);
            AddRequest(*c, 4, 9, 20);
        }
        for (int frame = 0; frame < 90; ++frame) {
            const bool hold = frame % 7 == 3;
            drawn.Draw(&canvas, hold);
            headless.Draw(nullptr, hold);
            ASSERT_EQ(drawn.effect.nEffect, headless.effect.nEffect) << kind << " " << frame;
            ASSERT_EQ(drawn.effect.dCurrent, headless.effect.dCurrent) << kind << " " << frame;
            ASSERT_EQ(drawn.effect.dCounter, headless.effect.dCounter) << kind << " " << frame;
            ASSERT_EQ(drawn.effect.nPhase, headless.effect.nPhase) << kind << " " << frame;
            ASSERT_EQ(drawn.effect.nBlinkState, headless.effect.nBlinkState) << kind;
            ASSERT_EQ(drawn.effect.bReversed, headless.effect.bReversed) << kind;
            ASSERT_EQ(drawn.flow.animeReqs.size(), headless.flow.animeReqs.size()) << kind;
            ASSERT_EQ(drawn.mv.nScrLeft, headless.mv.nScrLeft);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HeadlessEqualsDrawn, ::testing::ValuesIn(gfxtest::kAllModes),
                         gfxtest::ModeName);

// ---- Dying.

struct DyingCase {
    const char* name;
    int op;           // 0 player-operated, 1 computer-operated
    bool effect;      // a death effect runs
    int removableAt;  // the draw that first reports removal (0: the first)
};

TEST(CharaDying, RemovableAfterTheEffectOrTheSecond) {
    FakeWorld world;
    EffectDb db({Entry(0, 0, 0, 0), Entry(CEFF_BURST, 1, 0, 32)});  // 6 draws
    const int32_t savedFps = SceneManager.m_nFps;
    SceneManager.m_nFps = 60;
    const DyingCase cases[] = {
        {"computer, no effect", 1, false, 1},
        {"computer, effect", 1, true, 7},
        {"hero, no effect", 0, false, 61},
        {"hero, effect", 0, true, 7 + 61},
    };
    for (const DyingCase& dc : cases) {
        SCOPED_TRACE(dc.name);
        TestChara c;
        c.mv.nOperator = dc.op;
        c.ch.bDying = 1;
        if (dc.effect) c.effect.Start(1, 0, 0);
        int first = 0;
        for (int draw = 1; draw <= 200 && first == 0; ++draw) {
            // Held frames between the running ones never report removal and count nothing.
            for (int h = 0; h < 2; ++h) EXPECT_EQ(c.DrawDying(nullptr, true), 0);
            if (c.DrawDying(nullptr, false) == 1) first = draw;
        }
        EXPECT_EQ(first, dc.removableAt);
    }
    SceneManager.m_nFps = savedFps;
}

TEST(CharaDying, TransparentCharacterStillRunsItsEffectToTheEnd) {
    FakeWorld world;
    EffectDb db({Entry(0, 0, 0, 0), Entry(CEFF_BURST, 1, 0, 32)});
    TestChara c;
    c.def.bTransparent = 1;
    c.effect.Start(1, 0, 0);
    for (int i = 0; i < 6; ++i) c.Draw(nullptr, false);
    EXPECT_EQ(c.effect.nEffect, 1);
    c.Draw(nullptr, false);
    EXPECT_EQ(c.effect.nEffect, 0);
}

}  // namespace
