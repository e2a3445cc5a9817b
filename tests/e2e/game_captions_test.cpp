// The default game's texts against the room their screens give them. Text is laid out on a
// fixed grid: every character, half-width or full-width, takes one whole cell of its font (16
// dots in the first font, 32 in the second), so a caption written for another language can
// overprint its neighbour or run off its window. Each case below works out, from the screen's
// layout, how many cells a text may take so that it stays whole and keeps at least half a cell
// clear of the edge or the next thing drawn; a longer caption in game/ fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/cp932_text.h"
#include "data/project_data.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "platform/text_encoding.h"
#include "support/app_folder.h"

#ifndef QUORVEX_GAME_DIR
#error "QUORVEX_GAME_DIR names the built default game folder"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kCell = 16;       // first font
constexpr int kLargeCell = 32;  // second font
constexpr int kMargin = 8;      // least clear dots beside a text
// Values shown beside captions: totals and scores up to seven digits, the clear time as
// "MM:SS.hh".
constexpr int kTotalDigits = 7;
constexpr int kScoreDigits = 5;
constexpr int kTimeWidth = 8;

// Cells a text starting at `left` may take before `right` (the next thing drawn or the edge).
int CellsBetween(int left, int right, int cell = kCell) {
    return (right - kMargin - left) / cell;
}

// Cells of a text centred on `centre` inside [left, right).
int CellsCentred(int centre, int left, int right, int cell = kCell) {
    const int half = std::min(centre - left, right - centre) - kMargin;
    return 2 * half / cell;
}

struct Fit {
    std::string where;
    std::string text;  // CP932, as the screen draws it
    int room;          // cells
};

// The project files as the program loads them, from the built game.
class BuiltGame : public quorvex::test::AppFolder {
public:
    BuiltGame() {
        fs::create_directories(Path() / "data");
        for (const char* file : {"System.dat", "WorldMap.dat"})
            fs::copy_file(fs::path(QUORVEX_GAME_DIR) / "default" / file, Path() / "data" / file);
        EXPECT_TRUE(LoadProjectSystemData("data\\System.dat"));
        EXPECT_TRUE(LoadProjectWorldMap("data\\WorldMap.dat"));
    }
};

const std::string& Text(int n) {
    return SystemData.SystemTexts.at(static_cast<size_t>(n));
}

std::string Digits(int n) {
    return std::string(static_cast<size_t>(n), '9');
}

// Every text of the default game with the room its screen gives it.
std::vector<Fit> DefaultGameFits() {
    std::vector<Fit> fits;
    auto add = [&](std::string where, const std::string& text, int room) {
        fits.push_back({std::move(where), text, room});
    };

    // Options: captions at x 64 in front of the values at x 208; values up to the window's
    // inner edge (x 638); the heading (title entry 5) centred on 320 in the second font.
    for (size_t k = 0; k < SystemData.OptionMenu.size(); ++k)
        add("option caption " + std::to_string(k), SystemData.OptionMenu[k].strCaption,
            CellsBetween(64, 208));
    for (size_t m = 0; m < SystemData.RankModeNames.size(); ++m)
        add("ranking mode " + std::to_string(m), SystemData.RankModeNames[m],
            CellsBetween(208, 638));
    add("option heading", SystemData.TitleMenu.at(5).strCaption,
        CellsCentred(320, 2, 638, kLargeCell));

    // Ranking tables (world map and challenge list): a 270-dot framed window one dot in; the
    // heading "Ranking     " (or the Japanese one) and the genre's label on its top row; the
    // genre hint centred on 136 below the rows.
    const int tableCells = CellsBetween(0, 271);
    for (int g = 0; g < 5; ++g) {
        add("ranking heading, genre " + std::to_string(g), "Ranking     " + Text(5 + g),
            tableCells);
        add("Japanese ranking heading, genre " + std::to_string(g),
            platform::Utf8ToCp932("ランキング    ") + Text(5 + g), tableCells);
    }
    add("ranking genre hint", Text(25), CellsCentred(136, 1, 271));

    // End screen: the result panel at (336, 224), (value + label + 3) cells wide, must end
    // inside the screen; the clear time makes the value column at least eight cells. Its
    // window holds a cell for the rank icon, the label, a cell of gap and the value.
    const int panelCells = CellsBetween(336, 640) - 3 - kTimeWidth;
    for (int g = 0; g < 5; ++g)
        add("result panel label, genre " + std::to_string(g), Text(5 + g), panelCells);
    add("ranking entry hint", Text(28), CellsCentred(320, 0, 640));
    add("stage-file caption", Text(26), CellsCentred(320, 0, 640));
    add("stage-file caption", Text(27), CellsCentred(320, 0, 640));

    // Pause and continue menus: command windows centred on 320 with a cursor column.
    for (int t = 19; t <= 24; ++t)
        add("pause or continue row " + std::to_string(t), Text(t), CellsCentred(320, 0, 640) - 1);

    // World map: the entry's title and its best total centred on 304; the confirmation
    // window (cursor column and texts 10, 11) centred on 304.
    for (const cWorldMapNode& node : WorldMap.Nodes)
        for (const cWorldMapStage& entry : node.Stages)
            add("world map title", entry.strTitle, CellsCentred(304, 0, 640));
    add("world map best total", Text(2) + Digits(kTotalDigits), CellsCentred(304, 0, 640));
    for (int t = 10; t <= 11; ++t)
        add("stage confirmation " + std::to_string(t), Text(t), CellsCentred(304, 0, 640) - 1);

    // World-map menu: captions in a window at x 264 with a cursor column; the total line and
    // the confirmation windows centred on 320 (text 16 has no cursor).
    for (const cCmd& entry : SystemData.MapMenu)
        add("map menu caption", entry.strCaption, CellsBetween(264, 640) - 1);
    add("map menu total", Text(4) + Digits(kTotalDigits) + " ", CellsCentred(320, 0, 640));
    for (int t = 12; t <= 18; ++t)
        add("map menu window " + std::to_string(t), Text(t),
            CellsCentred(320, 0, 640) - (t == 16 ? 0 : 1));

    // Challenge list, inside the 638-dot window: the heading (title entry 2) centred on 320 in
    // the second font; the total centred on 320; "         %s" (nine cells) and the best-score
    // heading from x 32 in the second font; rows "%s%d" from x 64 that stay left of the ranking
    // overlay at x 292; the best score two cells after the clear mark at 32 x (label + 4).
    add("challenge heading", SystemData.TitleMenu.at(2).strCaption,
        CellsCentred(320, 2, 638, kLargeCell));
    add("challenge total", Text(4) + Digits(kTotalDigits), CellsCentred(320, 2, 638));
    add("challenge best heading", Text(3), CellsBetween(32 + 9 * kLargeCell, 638, kLargeCell));
    const std::string row = Text(0) + std::to_string(SystemData.nChallengeCount);
    add("challenge row", row, CellsBetween(64, 292, kLargeCell));
    add("challenge best score", Digits(kScoreDigits),
        CellsBetween(kLargeCell * (CountChars(Text(0)) + 4) + 64, 638, kLargeCell));
    return fits;
}

TEST(GameCaptions, EveryTextFitsItsScreensRoomWithAMargin) {
    BuiltGame game;
    const std::vector<Fit> fits = DefaultGameFits();
    ASSERT_GT(fits.size(), 60u);
    for (const Fit& fit : fits) {
        EXPECT_GT(fit.room, 0) << fit.where;
        EXPECT_LE(CountChars(fit.text), fit.room)
            << fit.where << ": \"" << platform::Cp932ToUtf8(fit.text) << "\"";
    }
    for (const std::string& line : game.ReportLines()) ADD_FAILURE() << "report: " << line;
}

TEST(GameCaptions, EveryOptionRowAndChallengeRowReads) {
    BuiltGame game;
    // The first option row (the window colour set) shows a number: it needs its caption.
    for (const cCmd& entry : SystemData.OptionMenu)
        if (entry.bEnabled) {
            EXPECT_FALSE(entry.strCaption.empty());
        }
    // Row labels and the totals run straight into their numbers ("%s%d"): each ends in a
    // space or a colon and space, so "Act 1" and "Total score: 120" read apart.
    for (int t : {0, 2, 4})
        EXPECT_TRUE(!Text(t).empty() && Text(t).back() == ' ') << "system text " << t;
    // The best-score heading stands over the best scores: the scores start two cells after the
    // clear mark at 32 x (label + 4), the heading nine cells after x 32.
    EXPECT_EQ(kLargeCell * (CountChars(Text(0)) + 4) + 64, 32 + 9 * kLargeCell);
}

// The rule above fails a caption one cell too long: the options' "Ranking entry" runs into its
// value and a five-letter genre label overflows the ranking window.
TEST(GameCaptions, TheRoomsRefuseTheOverflowsSeenOnScreen) {
    EXPECT_GT(CountChars("Ranking entry"), CellsBetween(64, 208));
    EXPECT_GT(CountChars("Ranking     Score"), CellsBetween(0, 271));
    EXPECT_GT(CountChars("Clear time"), CellsBetween(336, 640) - 3 - kTimeWidth);
    EXPECT_GT(CountChars("High score"), CellsBetween(32 + 9 * kLargeCell, 638, kLargeCell));
}

}  // namespace
