// Skipping ahead and lengthening one frame, as command animations need.
#include <gtest/gtest.h>

#include <vector>

#include "base/close_request.h"
#include "gfx/anime_player.h"

namespace {

// Frames of 6 ticks, the third locked (an action frame), then the end record of a command
// animation (-4, not an end code of the sequencer).
cAnimePlayer Player() {
    static const std::vector<AnimeFrameRecord> row{
        {10, 6, 0}, {11, 6, 0}, {12, 6, 1}, {13, 6, 1}, {-4, 0, 0}};
    const std::span<const AnimeFrameRecord> rows[] = {row};
    cAnimePlayer p;
    p.SetPatternTable(std::span<const std::span<const AnimeFrameRecord>>(rows));
    p.SetPattern(0, 1);
    return p;
}

TEST(AnimePlayerSkip, AdvanceRunsTicksAcrossFramesAndStopsAtTheEnd) {
    cAnimePlayer p = Player();
    p.Advance(13);
    EXPECT_EQ(p.CurrentFrame(), 2);
    EXPECT_EQ(p.TickCount(), 1);
    p.Advance(1000);
    EXPECT_EQ(p.CurrentFrame(), 4) << "held on the end record, never past it";
    EXPECT_EQ(p.GetFrameValue(), -4);
}

// A command animation whose whole wind-up is skipped starts on its end record; the frames
// that follow keep it there instead of reading past the pattern.
TEST(AnimePlayerSkip, UpdatesAfterASkipToTheEndStayOnTheEndRecord) {
    ResetAppCloseRequest();
    cAnimePlayer p = Player();
    p.Advance(24);
    ASSERT_EQ(p.CurrentFrame(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.Update(), -4);
        EXPECT_EQ(p.CurrentFrame(), 4);
    }
    EXPECT_FALSE(IsAppCloseRequested()) << "no access outside the pattern";
}

TEST(AnimePlayerSkip, LengthenTheFirstLockedFrame) {
    cAnimePlayer p = Player();
    ASSERT_EQ(p.FirstLockedFrame(0), 2);
    EXPECT_EQ(p.FirstLockedFrame(3), -1);
    p.LengthenFrame(0, 2, 10);
    p.LengthenFrame(0, 9, 10);  // outside the pattern: nothing
    p.Advance(12 + 15);
    EXPECT_EQ(p.CurrentFrame(), 2) << "16 ticks now";
    p.Advance(1);
    EXPECT_EQ(p.CurrentFrame(), 3);
    cAnimePlayer fresh = Player();
    fresh.Advance(18);
    EXPECT_EQ(fresh.CurrentFrame(), 3) << "another player keeps its own frames";
}

}  // namespace
