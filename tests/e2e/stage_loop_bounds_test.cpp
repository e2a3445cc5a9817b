// Loops that a stage's items and characters expand into, played by qvplay in a copy of the
// default game with hostile files made here: an item's loop is cut when the palette is read,
// with the box naming the file, and every item of the definition shares the cut list; many
// characters of one looping definition share its expansion, and past the stage's bound the
// later ones lose their loops, with one box. Memory stays near the default game's.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include <string>

#include "replay_tools.h"
#include "support/sanitized_build.h"

namespace {

using nlohmann::json;
using replaytest::BuildRecord;
using replaytest::DumpRecord;
using replaytest::GameCopy;
using replaytest::RunQvplay;

constexpr const char* kPalette = "data/CommonPalette.cplt4";
constexpr const char* kMeadow = "data/stg4/Meadow.stg4_000";
constexpr int kSlime = 2;  // the common palette's characters
constexpr int kCoin = 1;   // and items

// The largest resident size of any program this test process has waited for, in MB.
long PeakChildMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;  // Linux counts kilobytes
}

// A loop command ("ループ": item kind 24, character kind 39) made from a command of the list.
json LoopLike(const json& model, int cmdSet, int kind, int repeat, int covered) {
    json loop = model;
    loop["cmdSet"] = cmdSet;
    loop["kind"] = kind;
    loop["params"] = {repeat, covered};
    loop["flows"] = json::array();
    return loop;
}

int PlayFrames(const replaytest::ToolRun& run) {
    int frames = 0;
    for (const auto& line : run.lines)
        if (line.contains("playFrames")) frames = std::max(frames, line["playFrames"].get<int>());
    return frames;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

#if QUORVEX_SANITIZED_BUILD
constexpr long kSanitizerFactor = 4;
#else
constexpr long kSanitizerFactor = 1;
#endif

TEST(StageLoopBounds, AnItemsLoopIsCutWhenThePaletteIsReadAndItsItemsShareTheCutList) {
    const GameCopy game;
    json palette = DumpRecord(game, kPalette);
    ASSERT_TRUE(palette.contains("record"));
    json& commands = palette["record"]["items"][kCoin]["commands"];
    ASSERT_EQ(commands.size(), 1u);
    // 65,535 x 1 before the Coin's own command: 65,536 commands, within the bound of one flow,
    // once went whole into each of Meadow's 49 coins (26 MB each). Counted as one character's
    // flows together, the list is cut at read to floor((16,384 - 2) / 1) = 16,382 copies beside
    // the command, 16,383 commands, which every coin shares.
    commands.insert(commands.begin(), LoopLike(commands[0], 1, 24, 65535, 1));
    ASSERT_TRUE(BuildRecord(game, palette, kPalette));

    const auto run =
        RunQvplay(game, {"--frames", "150", "--no-pix", kMeadow}, "trace.jsonl", "ok\nok\nok\n");
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.stderrText;
    EXPECT_GE(PlayFrames(run), 10);
    const std::string shown = game.Dir().ReadFile("trace.jsonl.answers.transcript");
    EXPECT_EQ(Count(shown, "data\\CommonPalette.cplt4 のループはコマンド数の上限"), 1u) << shown;
    // The default game plays in well under 100 MB; the shared list adds some 6 MB.
    EXPECT_LT(PeakChildMegabytes(), 160 * kSanitizerFactor);
}

TEST(StageLoopBounds, ManyCharactersOfALoopingDefinitionStayUnderTheStagesBound) {
    const GameCopy game;
    json palette = DumpRecord(game, kPalette);
    ASSERT_TRUE(palette.contains("record"));
    json& flow = palette["record"]["charas"][kSlime]["flows"][0]["commands"];
    ASSERT_FALSE(flow.empty());
    // 16,383 x 1 before the Slime's command: 16,383 commands, within the bound of one
    // character, so the palette is not cut and every Slime shares the expansion.
    flow.insert(flow.begin(), LoopLike(flow[0], 0, 39, 16383, 1));
    ASSERT_TRUE(BuildRecord(game, palette, kPalette));

    json stage = DumpRecord(game, kMeadow);
    ASSERT_TRUE(stage.contains("record"));
    json& s = stage["record"];
    json model;
    for (const json& c : s["charas"])
        if (c["inheritIndex"] == kSlime) model = c;
    ASSERT_FALSE(model.is_null());
    // 300 Slimes (Meadow places 9): once 3 MB each of their own expanded commands, 915 MB and
    // 10 s to the first frame. Each keeps run state for its 16,383 commands: the stage's bound
    // of 1,048,576 lets 64 of them hold them all (1,048,512), the next one 63 and the others
    // their command alone.
    const int width = s["width"];
    json placed = json::array();
    for (const json& c : s["charas"])
        if (c["inheritIndex"] != kSlime) placed.push_back(c);
    for (int n = 0; n < 300; ++n) {
        json slime = model;
        slime["cellX"] = 8 + n % (width - 16);
        slime["cellY"] = 2 + n / (width - 16);
        placed.push_back(slime);
    }
    s["charas"] = placed;
    ASSERT_TRUE(BuildRecord(game, stage, kMeadow));

    const auto run = RunQvplay(game, {"--frames", "150", "--no-pix", kMeadow}, "trace.jsonl",
                               "ok\nok\nok\nok\n");
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.stderrText;
    EXPECT_GE(PlayFrames(run), 10);
    const std::string shown = game.Dir().ReadFile("trace.jsonl.answers.transcript");
    EXPECT_EQ(Count(shown, "のループは、ステージ全体のコマンド数の上限（1048576）"), 1u) << shown;
    EXPECT_EQ(Count(shown, "のループはコマンド数の上限"), 0u) << "the palette is within bounds";
    // 64 x 16,383 commands of run state (some 150 bytes each) and one shared expansion beside
    // the default game.
    EXPECT_LT(PeakChildMegabytes(), 400 * kSanitizerFactor);
}

}  // namespace
