#include <gtest/gtest.h>

#include <vector>

#include "base/close_request.h"
#include "gfx/anime_player.h"

namespace {

std::vector<int32_t> Updates(cAnimePlayer& player, int n) {
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(player.Update());
    return out;
}

// Builds the null-terminated table form the frame tables use.
struct Table {
    std::vector<std::vector<AnimeFrameRecord>> rows;
    std::vector<const AnimeFrameRecord*> pointers;
    const AnimeFrameRecord* const* Get() {
        pointers.clear();
        for (auto& r : rows) pointers.push_back(r.data());
        pointers.push_back(nullptr);
        return pointers.data();
    }
};

}  // namespace

TEST(AnimePlayer, EndCodesHoldLoopAndContinue) {
    struct Case {
        const char* name;
        AnimeFrameRecord end;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"loop", {-2, 0, 0}, {5, 6, 6, 6, 5, 5, 6, 6, 6, 5}},
        {"hold", {-1, 0, 0}, {5, 6, 6, 6, 6, 6, 6, 6, 6, 6}},
        // Continue with pattern 1 on the same tick the last frame runs out.
        {"continue", {-3, 1, 0}, {5, 6, 6, 6, 9, 9, 9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.rows = {{{5, 2, 0}, {6, 3, 0}, c.end}, {{9, 4, 0}, {-1, 0, 0}}};
        cAnimePlayer player;
        player.SetPatternTable(t.Get());
        ASSERT_EQ(player.PatternCount(), 2u);
        ASSERT_EQ(player.SetPattern(0, 1), 1);
        EXPECT_EQ(Updates(player, 10), c.expected);
    }
}

TEST(AnimePlayer, ShortDurationsAndOneShotEnd) {
    // Durations 0 and 1 both show a frame for one update; a -4 row is returned like a frame.
    Table t;
    t.rows = {{{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {-4, 5, 0}}};
    cAnimePlayer player;
    player.SetPatternTable(t.Get());
    player.SetPattern(0, 1);
    EXPECT_EQ(Updates(player, 5), (std::vector<int32_t>{2, 3, 3, -4, -4}));
    EXPECT_EQ(player.GetFrameValue(), -4);
}

TEST(AnimePlayer, LockRefusesUnforcedSwitch) {
    Table t;
    // Lock field 256: only the low byte counts, so that frame is not locked.
    t.rows = {{{1, 10, 1}, {-2, 0, 0}}, {{2, 10, 256}, {-2, 0, 0}}, {{3, 10, 0}, {-2, 0, 0}}};
    cAnimePlayer player;
    player.SetPatternTable(t.Get());
    player.SetPattern(0, 1);
    player.Update();
    EXPECT_EQ(player.SetPattern(2, 0), 0);
    EXPECT_EQ(player.CurrentPattern(), 0);
    EXPECT_EQ(player.TickCount(), 1);
    // Changing to the current pattern keeps it running, locked or not.
    EXPECT_EQ(player.ChangePattern(0, 0), 1);
    EXPECT_EQ(player.TickCount(), 1);
    EXPECT_EQ(player.ChangePattern(1, 1), 1);
    EXPECT_EQ(player.GetFrameValue(), 2);
    EXPECT_EQ(player.SetPattern(2, 0), 1);
    EXPECT_EQ(player.GetFrameValue(), 3);
}

TEST(AnimePlayer, TablesAndClearing) {
    cAnimePlayer player;
    EXPECT_EQ(player.Update(), 0);  // no pattern
    Table t;
    t.rows = {{{7, 1, 0}, {-2, 0, 0}}};
    player.SetPatternTable(t.Get());
    player.SetPatternTable(static_cast<const AnimeFrameRecord* const*>(nullptr));
    EXPECT_EQ(player.PatternCount(), 1u);  // a null table changes nothing
    player.SetPattern(0, 1);
    EXPECT_EQ(player.Update(), 7);
    player.Clear();
    EXPECT_EQ(player.PatternCount(), 0u);
    EXPECT_EQ(player.CurrentPattern() + player.CurrentFrame() + player.TickCount(), 0);

    // Rows of known length: one without an end record holds its last frame; one with no
    // frame at all stays at 0 instead of stepping past its end.
    const AnimeFrameRecord open[] = {{4, 1, 0}, {8, 1, 0}};
    const AnimeFrameRecord bare[] = {{-2, 0, 0}};
    const std::span<const AnimeFrameRecord> rows[] = {open, bare};
    ResetAppCloseRequest();
    player.SetPatternTable(rows);
    player.SetPattern(0, 1);
    EXPECT_EQ(Updates(player, 4), (std::vector<int32_t>{8, 8, 8, 8}));
    player.SetPattern(1, 1);
    EXPECT_EQ(Updates(player, 3), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_FALSE(IsAppCloseRequested());
}

TEST(AnimePlayer, BadPatternNumberIsReportedAndClosesTheProgram) {
    Table t;
    t.rows = {{{3, 1, 0}, {-3, 5, 0}}};  // continues into a pattern that does not exist
    cAnimePlayer player;
    player.SetPatternTable(t.Get());
    player.SetPattern(0, 1);
    ResetAppCloseRequest();
    EXPECT_EQ(player.Update(), 3);  // falls back on pattern 0, frame 0
    EXPECT_TRUE(IsAppCloseRequested());
    ResetAppCloseRequest();
}
