// Stage-start flows that start each other, on every Slime of the shipped Meadow, played by
// qvplay in a copy of the default game: the stage shows one box, however many characters pass
// the bound of nested starts, and the report log writes the repeated line a few times only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/behaviour/command_kinds.h"
#include "data/behaviour/trigger_kinds.h"
#include "replay_tools.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using replaytest::GameCopy;
using replaytest::Occurrences;
using replaytest::RunQvplay;

constexpr int kSlime = 2;
constexpr int kFlows = 40;
constexpr const char* kPalette = "data/CommonPalette.cplt4";
constexpr const char* kStage = "data/stg4/Meadow.stg4_000";
constexpr const char* kCutText = "ステージ開始前のフローが互いに開始し合い、その中での開始が上限";

// The Slime's flows become `kFlows` stage-start flows, each starting all the others at once
// ("フロー操作": start, every other flow of the character, parallel).
void GiveTheSlimeAStorm(const GameCopy& game) {
    json palette = replaytest::DumpRecord(game, kPalette);
    ASSERT_TRUE(palette.contains("record"));
    json& slime = palette["record"]["charas"][kSlime];
    json flow = slime["flows"][0];
    json start = flow["commands"][0];
    start["kind"] = CCMD_FLOW_OP;
    start["params"] = {0, 1};
    start["parallel"] = 1;
    start["time"] = 0;
    start["move"] = nullptr;
    start["shot"] = nullptr;
    start["text"] = "";
    start["anime"] = 0;
    start["flows"] = json::array();
    flow["trigger"] = TRIG_STAGE_START;
    flow["conds"] = json::array();
    flow["keySteps"] = json::array();
    flow["commands"] = json::array({start});
    slime["flows"] = json::array();
    for (int i = 0; i < kFlows; ++i) slime["flows"].push_back(flow);
    ASSERT_TRUE(replaytest::BuildRecord(game, palette, kPalette));
}

// The Slimes placed on the stage.
int PlacedSlimes(const GameCopy& game) {
    const json stage = replaytest::DumpRecord(game, kStage);
    int slimes = 0;
    for (const json& c : stage["record"]["charas"])
        if (c["inheritIndex"] == kSlime) ++slimes;
    return slimes;
}

}  // namespace

// Each Slime's start trigger starts its first flow from outside; that run makes the nested
// starts the bound allows and meets it once, so each placed Slime (9 on the Meadow) meets it
// once. They share one definition and run in the same order, so each passes it at the same
// command and the 9 report lines are the same: one box (the first), the line written 3 times
// in all, and "…ほか 6 回" after it when qvplay ends. Before, every Slime showed its own box.
TEST(StartFlowStorm, OneBoxAStageAndARepeatedReportLineCounted) {
    const GameCopy game;
    GiveTheSlimeAStorm(game);
    ASSERT_EQ(PlacedSlimes(game), 9);
    const auto run = RunQvplay(game, {"--frames", "60", "--no-pix", kStage}, "trace.jsonl",
                               std::string(20, '\n'));
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.stderrText;
    const std::string shown = game.Dir().ReadFile("trace.jsonl.answers.transcript");
    EXPECT_EQ(Occurrences(shown, "message-box"), 1) << shown;
    EXPECT_EQ(Occurrences(shown, kCutText), 1) << shown;
    const std::vector<std::string> report =
        quorvex::test::SplitLines(game.Dir().ReadFile("Report_Game.txt"));
    std::vector<std::string> cuts;
    for (const std::string& line : report)
        if (line.find(kCutText) != std::string::npos) cuts.push_back(line);
    ASSERT_EQ(cuts.size(), 4u) << ::testing::PrintToString(cuts);
    EXPECT_EQ(cuts[1], cuts[0]);
    EXPECT_EQ(cuts[2], cuts[0]);
    EXPECT_EQ(cuts[3], cuts[0] + " …ほか 6 回");
}
