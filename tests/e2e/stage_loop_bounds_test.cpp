// Loops that a stage's items and characters expand into, played by qvplay in a copy of the
// default game with files made here: loops a hand-made file holds run whole with no box, however
// many characters run them; only loops that multiply past what one definition may expand to
// (4,194,304 commands) are cut, when the first item or character of them is made, with one box
// naming the file and the bound when the palette is read, and every item or character of the
// definition shares the cut list. Summons by the
// hundred of such a definition cost what each Bat runs. Memory stays near the default game's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "replay_tools.h"
#include "support/sanitized_build.h"

namespace {

using nlohmann::json;
using replaytest::BuildRecord;
using replaytest::DumpRecord;
using replaytest::GameCopy;
using replaytest::PeakChildMegabytes;
using replaytest::RunQvplay;

constexpr const char* kPalette = "data/CommonPalette.cplt4";
constexpr const char* kMeadow = "data/stg4/Meadow.stg4_000";
constexpr int kHero = 1;  // the common palette's characters
constexpr int kSlime = 2;
constexpr int kBat = 3;
constexpr int kCoin = 1;  // and items

// A loop command ("ループ": item kind 24, character kind 39) made from a command of the list.
json LoopLike(const json& model, int cmdSet, int kind, int repeat, int covered) {
    json loop = model;
    loop["cmdSet"] = cmdSet;
    loop["kind"] = kind;
    loop["params"] = {repeat, covered};
    loop["flows"] = json::array();
    return loop;
}

json WithTime(const json& model, int tenths) {
    json cmd = model;
    cmd["time"] = tenths;
    return cmd;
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
// The sanitizers reserve terabytes of address space for their shadow memory.
constexpr uint64_t kAddressSpace = 0;
#else
constexpr long kSanitizerFactor = 1;
// A generous bound on the player's address space: a stage that once passed it ended in an
// abort; now it must play on within it.
constexpr uint64_t kAddressSpace = uint64_t{3} << 30;
#endif

struct LoopBoxCase {
    bool english;
    const char* box;  // the transcript's line: caption, then text (UTF-8)
};

TEST(StageLoopBounds, AnItemsLoopIsCutWhenThePaletteIsReadAndItsItemsShareTheCutList) {
    // The box names the bound that cut the loop, in the game's language, caption included.
    const LoopBoxCase cases[] = {
        {true,
         "Error: The loops of data\\CommonPalette.cplt4 expand past the limit of 4194304 "
         "commands: they were cut there."},
        {false,
         "エラー: data\\CommonPalette.cplt4 のループはコマンド数の上限（4194304）を超えるため、"
         "上限で打ち切りました！"},
    };
    for (const LoopBoxCase& c : cases) {
        SCOPED_TRACE(c.english);
        const GameCopy game;
        ASSERT_TRUE(replaytest::SetEnglish(game, c.english));
        json palette = DumpRecord(game, kPalette);
        ASSERT_TRUE(palette.contains("record"));
        json& commands = palette["record"]["items"][kCoin]["commands"];
        ASSERT_EQ(commands.size(), 1u);
        // Two nested loops of 65,535 over the Coin's own command: 65,535 copies of the inner
        // loop and the command, each inner loop 65,535 copies of the command, 4,294,836,225
        // commands. Only a hostile file holds that: the box tells of it when the palette is
        // read, and the list is cut to 4,194,304 commands (16 MB of positions) when the first
        // coin is made, which every one of Meadow's 49 coins shares.
        commands.insert(commands.begin(), LoopLike(commands[0], 1, 24, 65535, 1));
        commands.insert(commands.begin(), LoopLike(commands[0], 1, 24, 65535, 2));
        ASSERT_TRUE(BuildRecord(game, palette, kPalette));

        const auto run = RunQvplay(game, {"--frames", "150", "--no-pix", kMeadow}, "trace.jsonl",
                                   "ok\nok\nok\n");
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.stderrText;
        EXPECT_GE(PlayFrames(run), 10);
        const std::string shown = game.Dir().ReadFile("trace.jsonl.answers.transcript");
        EXPECT_EQ(Count(shown, c.box), 1u) << shown;
        // The default game plays in well under 100 MB; the shared cut list adds 16 MB (a copy
        // for each of the 49 coins would be 784 MB).
        EXPECT_LT(PeakChildMegabytes(), 160 * kSanitizerFactor);
    }
}

TEST(StageLoopBounds, ManyCharactersOfALoopingDefinitionRunItWholeWithNoBox) {
    // 16,383 x 1 and 65,535 x 1 over the Slime's first command: what hand-made files hold, and
    // what was once cut at a bound of 16,384 commands a character and at 1,048,576 a stage.
    // Now each of 300 Slimes runs the whole expansion, shared, and holds the run state of the
    // command it runs: no box, no report line, and memory near the default game's.
    for (const int repeat : {16383, 65535}) {
        SCOPED_TRACE(repeat);
        const GameCopy game;
        json palette = DumpRecord(game, kPalette);
        ASSERT_TRUE(palette.contains("record"));
        json& flow = palette["record"]["charas"][kSlime]["flows"][0]["commands"];
        ASSERT_FALSE(flow.empty());
        flow.insert(flow.begin(), LoopLike(flow[0], 0, 39, repeat, 1));
        ASSERT_TRUE(BuildRecord(game, palette, kPalette));

        json stage = DumpRecord(game, kMeadow);
        ASSERT_TRUE(stage.contains("record"));
        json& s = stage["record"];
        json model;
        for (const json& chara : s["charas"])
            if (chara["inheritIndex"] == kSlime) model = chara;
        ASSERT_FALSE(model.is_null());
        // 300 Slimes (Meadow places 9): once 3 MB each of their own expanded commands, 915 MB
        // and 10 s to the first frame.
        const int width = s["width"];
        json placed = json::array();
        for (const json& chara : s["charas"])
            if (chara["inheritIndex"] != kSlime) placed.push_back(chara);
        for (int n = 0; n < 300; ++n) {
            json slime = model;
            slime["cellX"] = 8 + n % (width - 16);
            slime["cellY"] = 2 + n / (width - 16);
            placed.push_back(slime);
        }
        s["charas"] = placed;
        ASSERT_TRUE(BuildRecord(game, stage, kMeadow));

        const auto run = RunQvplay(game, {"--frames", "150", "--no-pix", kMeadow}, "trace.jsonl",
                                   "ok\nok\nok\nok\n", kAddressSpace);
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.stderrText;
        EXPECT_GE(PlayFrames(run), 10);
        const std::string shown = game.Dir().ReadFile("trace.jsonl.answers.transcript");
        EXPECT_EQ(Count(shown, "The loops of"), 0u) << shown;
        const std::string report = game.Dir().ReadFile("Report_Game.txt");
        EXPECT_EQ(Count(report, "Loop expansion stopped"), 0u) << report;
        EXPECT_EQ(Count(report, "bytes of flow state"), 0u) << report;
        EXPECT_LT(PeakChildMegabytes(), 160 * kSanitizerFactor);
    }
}

TEST(StageLoopBounds, SummonedCharactersOfACutDefinitionCostWhatTheyRun) {
    const GameCopy game;
    json palette = DumpRecord(game, kPalette);
    ASSERT_TRUE(palette.contains("record"));
    json& charas = palette["record"]["charas"];
    json& bat = charas[kBat];
    // The Bat's second flow waits, then shoots: models of a wait and of a command with a shot.
    const json wait = WithTime(bat["flows"][1]["commands"][0], 1);
    json summon = bat["flows"][1]["commands"][1];
    ASSERT_TRUE(summon.contains("shot"));
    // The Bat may be summoned, and loops: one flow 16,383 x 1 over a wait (16,383 commands),
    // one two nested loops of 65,535 over a wait (65,535 x 65,535 commands). The palette's
    // read tells of it, and the first Bat made cuts the definition at 4,194,304 commands: the
    // first flow whole, the second what is left, 4,194,304 - 16,383 = 4,177,921 commands.
    bat["settingB0"] = 1;
    json looping = bat["flows"][0];
    looping["commands"] = json::array({LoopLike(wait, 0, 39, 16383, 1), wait});
    json nested = bat["flows"][0];
    nested["commands"] =
        json::array({LoopLike(wait, 0, 39, 65535, 2), LoopLike(wait, 0, 39, 65535, 1), wait});
    bat["flows"] = json::array({looping, nested});
    // Every Slime summons 127 Bats at once ("爆発", all from its centre), then waits a tenth of
    // a second: once a Bat summoned 2.2 MB of run state that was never counted, and 300 frames
    // passed 3 GB and ended in an abort; later the first play frame built the whole bound of
    // run state in 1.5 s. Each Bat now holds two flows and the commands they run.
    summon["kind"] = 14;
    summon["sound"] = 0;
    summon["shot"]["count"] = 127;
    summon["shot"]["formation"] = 4;
    summon["shot"]["summonPalette"] = 0;
    summon["shot"]["summonIndex"] = kBat;
    json& slimeFlow = charas[kSlime]["flows"][0];
    slimeFlow["commands"] = json::array({WithTime(summon, 0), wait});
    ASSERT_TRUE(BuildRecord(game, palette, kPalette));
    // One more Slime four cells right of the hero's start, so that one acts from the first
    // frame on.
    json stage = DumpRecord(game, kMeadow);
    ASSERT_TRUE(stage.contains("record"));
    json& placed = stage["record"]["charas"];
    json hero;
    json slime;
    for (const json& chara : placed) {
        if (chara["inheritIndex"] == kHero) hero = chara;
        if (chara["inheritIndex"] == kSlime) slime = chara;
    }
    ASSERT_FALSE(hero.is_null());
    ASSERT_FALSE(slime.is_null());
    slime["cellX"] = hero["cellX"].get<int>() + 4;
    slime["cellY"] = hero["cellY"];
    placed.push_back(slime);
    ASSERT_TRUE(BuildRecord(game, stage, kMeadow));

    const auto run = RunQvplay(game, {"--frames", "300", "--no-pix", kMeadow}, "trace.jsonl",
                               "ok\nok\nok\nok\nok\nok\n", kAddressSpace);
    // Never an abort: the run ends as its frames run out (or at a wait the Bats' hits made).
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.stderrText;
    EXPECT_GE(PlayFrames(run), 10);
    const std::string shown = game.Dir().ReadFile("trace.jsonl.answers.transcript");
    EXPECT_EQ(Count(shown,
                    "The loops of data\\CommonPalette.cplt4 expand past the limit of "
                    "4194304 commands"),
              1u)
        << shown;
    const std::string report = game.Dir().ReadFile("Report_Game.txt");
    EXPECT_EQ(Count(report, "Loop expansion stopped at 4177921 commands"), 1u) << report;
    // The Bats' shared expansion (16 MB of positions) and a few hundred bytes of run state a
    // Bat beside the default game.
    EXPECT_LT(PeakChildMegabytes(), 200 * kSanitizerFactor);
}

}  // namespace
