// Loops as game makers write them run whole, with no box, and what a character costs does not
// grow with its loop counts or with flows it has not reached: qvplay plays stages made from the
// default game (tests/e2e/loop_stages.h) and the commands that ran are counted by hand.
//
// How the counts are worked out: every counted command is a status operation of no time, so a
// flow runs one command a logic step; a flow that runs always ("常時") starts again in the step
// after its last command, with no step between runs; a character on the first screen acts from
// the first play step; and at a hundred logic steps a frame, play frame p has run 100p steps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "loop_stages.h"

namespace {

using loopstages::Commands;
using loopstages::GameCopy;
using loopstages::json;
using loopstages::StageRun;

constexpr int kHundredStepsAFrame = 100;
constexpr int kOneStepAFrame = 11;  // the Meadow's own

// Stage variable `var` at play frame `frame` (0 when not counted yet).
int VarAt(const StageRun& run, int frame, int var) {
    for (const json& line : run.run.lines) {
        if (line.value("playFrames", -1) != frame || line.value("scene", -1) != 4) continue;
        const json& vars = line["stageVars"];
        const std::string key = std::to_string(var);
        return vars.contains(key) ? vars[key].get<int>() : 0;
    }
    ADD_FAILURE() << "no play frame " << frame;
    return -1;
}

TEST(StageLoopRuns, TheEndlessPatternIdiomRunsWholeToStep100000) {
    loopstages::MeadowGame m;
    ASSERT_TRUE(m.Read());
    const Commands& c = m.c;
    // "ループ 9999 × 2" over 1 and 2, then 3; "ループ 9999 × 8" over 11..18, then 19.
    json two =
        json::array({c.Loop(9999, 2), c.AddToStageVar(1), c.AddToStageVar(2), c.AddToStageVar(3)});
    json eight = json::array({c.Loop(9999, 8)});
    for (int var = 11; var <= 19; ++var) eight.push_back(c.AddToStageVar(var));
    const int twoDef =
        loopstages::AddCharaDef(m.palette, loopstages::kBatDef, json::array({c.Flow(two)}));
    const int eightDef =
        loopstages::AddCharaDef(m.palette, loopstages::kBatDef, json::array({c.Flow(eight)}));
    loopstages::MakeQuiet(m.stage, kHundredStepsAFrame,
                          {loopstages::Placed(m.stage, twoDef, loopstages::kHeroCellX + 5, 6),
                           loopstages::Placed(m.stage, eightDef, loopstages::kHeroCellX + 8, 6)});
    ASSERT_TRUE(m.Write());

    // Play frame 1,000 is step 100,000; the run presents some 90 frames before play.
    const StageRun run = loopstages::PlayMeadow(m.game, 1100);
    ASSERT_EQ(run.run.exitCode, 0) << run.run.stderrText;
    EXPECT_EQ(run.boxCount, 0) << run.boxes;
    ASSERT_GE(run.playFrames, 1000);

    // Step 19,000 (play frame 190), past 16,384 commands. 9999 x 2: a run is 19,998 + 1 =
    // 19,999 steps, so the first is still in its loop: 9,500 rounds of 1 2.
    EXPECT_EQ(VarAt(run, 190, 1), 9500);
    EXPECT_EQ(VarAt(run, 190, 2), 9500);
    EXPECT_EQ(VarAt(run, 190, 3), 0);
    // 9999 x 8: a run is 79,992 + 1 steps; 19,000 steps are 2,375 rounds of the eight.
    for (int var = 11; var <= 18; ++var) EXPECT_EQ(VarAt(run, 190, var), 2375) << var;
    EXPECT_EQ(VarAt(run, 190, 19), 0);

    // Step 100,000 (play frame 1,000). 9999 x 2: 100,000 = 5 x 19,999 + 5, five whole runs
    // and 1 2 1 2 1 of the sixth.
    EXPECT_EQ(VarAt(run, 1000, 1), 5 * 9999 + 3);
    EXPECT_EQ(VarAt(run, 1000, 2), 5 * 9999 + 2);
    EXPECT_EQ(VarAt(run, 1000, 3), 5);
    // 9999 x 8: 100,000 = 79,993 + 20,007, one whole run and 2,500 rounds and 11..17 of the
    // second.
    for (int var = 11; var <= 17; ++var) EXPECT_EQ(VarAt(run, 1000, var), 9999 + 2501) << var;
    EXPECT_EQ(VarAt(run, 1000, 18), 9999 + 2500);
    EXPECT_EQ(VarAt(run, 1000, 19), 1);
}

TEST(StageLoopRuns, TwentyDefinitionsOfTheIdiomEachRunWholeWithNoBox) {
    const GameCopy game;
    ASSERT_TRUE(loopstages::WriteStage(game, loopstages::Stage::TwentyLoopDefinitions,
                                       kHundredStepsAFrame));
    const StageRun run = loopstages::PlayMeadow(game, 300);
    ASSERT_EQ(run.run.exitCode, 0) << run.run.stderrText;
    EXPECT_EQ(run.boxCount, 0) << run.boxes;
    // Each definition d counts into 3d+1, 3d+2, then 3d+3. At step 19,000 (play frame 190)
    // each is in its first run's loop, 9,500 rounds of 3d+1 3d+2; at step 20,000 (play frame
    // 200) each has made one whole run of 19,999 steps and the first step of the second.
    for (int d = 0; d < 20; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(VarAt(run, 190, 3 * d + 1), 9500);
        EXPECT_EQ(VarAt(run, 190, 3 * d + 2), 9500);
        EXPECT_EQ(VarAt(run, 190, 3 * d + 3), 0);
        EXPECT_EQ(VarAt(run, 200, 3 * d + 1), 10000);
        EXPECT_EQ(VarAt(run, 200, 3 * d + 2), 9999);
        EXPECT_EQ(VarAt(run, 200, 3 * d + 3), 1);
    }
    // Twenty characters of 19,999 commands each, held at their own cost or not at all.
    EXPECT_LT(loopstages::PeakChildMegabytes(), 300 * loopstages::SanitizerFactor());
}

TEST(StageLoopRuns, AGamesWorthOfIdiomDefinitionsLoadWithNoBoxAndEachRunsWhole) {
    // The common palette holds 60 definitions of "ループ 9999 × 30" (d = 0..59: 30 commands
    // into stage variable 1 + d, then one into 101 + d), the stage's own palette 17 of
    // "ループ 9999 × 100" (s = 0..16: into 301 + s, then 401 + s): 17,998,260 and 16,998,317
    // commands expanded, each file once past a bound of 16,777,216 that cut its last
    // definitions to their commands as written. One character of each on the first screen.
    loopstages::MeadowGame m;
    ASSERT_TRUE(m.Read());
    const Commands& c = m.c;
    const auto idiom = [&](int covered, int var, int after) {
        json commands = json::array({c.Loop(9999, covered)});
        for (int n = 0; n < covered; ++n) commands.push_back(c.AddToStageVar(var));
        commands.push_back(c.AddToStageVar(after));
        return json::array({c.Flow(commands)});
    };
    std::vector<json> placed;
    const auto place = [&](int def, int source) {
        const int n = static_cast<int>(placed.size());
        json chara = loopstages::Placed(m.stage, def, 4 + n % 16, 2 + 2 * (n / 16));
        chara["inheritSource"] = source;
        placed.push_back(chara);
    };
    for (int d = 0; d < 60; ++d)
        place(loopstages::AddCharaDef(m.palette, loopstages::kBatDef, idiom(30, 1 + d, 101 + d)),
              1);
    json& stagePalette = m.stage["record"]["paletteCharas"];
    for (int s = 0; s < 17; ++s) {
        json def = m.palette["record"]["charas"][loopstages::kBatDef];
        def["flows"] = idiom(100, 301 + s, 401 + s);
        def["bodyPower"] = 0;
        stagePalette.push_back(def);
        place(static_cast<int>(stagePalette.size()) - 1, 2);
    }
    loopstages::MakeQuiet(m.stage, kHundredStepsAFrame, placed);
    ASSERT_TRUE(m.Write());

    const StageRun run = loopstages::PlayMeadow(m.game, 250);
    ASSERT_EQ(run.run.exitCode, 0) << run.run.stderrText;
    EXPECT_EQ(run.boxCount, 0) << run.boxes;
    const std::string report = m.game.Dir().ReadFile("Report_Game.txt");
    EXPECT_EQ(report.find("loops expand past"), std::string::npos) << report;
    EXPECT_EQ(report.find("values repaired"), std::string::npos) << report;
    EXPECT_EQ(report.find("Loop expansion stopped"), std::string::npos) << report;
    ASSERT_GE(run.playFrames, 100);
    // Play frame 100 is step 10,000: every character is in its loop, 10,000 commands into it,
    // none past it (a definition cut to its commands as written would have run its flow some
    // 300 times).
    for (int d = 0; d < 60; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(VarAt(run, 100, 1 + d), 10000);
        EXPECT_EQ(VarAt(run, 100, 101 + d), 0);
    }
    for (int s = 0; s < 17; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(VarAt(run, 100, 301 + s), 10000);
        EXPECT_EQ(VarAt(run, 100, 401 + s), 0);
    }
}

TEST(StageLoopRuns, ThreeHundredCharactersOfOneLoopDefinitionRunWholeWithNoBox) {
    const GameCopy game;
    ASSERT_TRUE(
        loopstages::WriteStage(game, loopstages::Stage::CrowdOfALoopDefinition, kOneStepAFrame));
    const StageRun run = loopstages::PlayMeadow(game, 250);
    ASSERT_EQ(run.run.exitCode, 0) << run.run.stderrText;
    EXPECT_EQ(run.boxCount, 0) << run.boxes;
    // 300 x (79,992 + 1) commands: once 300 copies of some 13 MB of run state each.
    EXPECT_LT(loopstages::PeakChildMegabytes(), 400 * loopstages::SanitizerFactor());
    // Every character that acts runs the same commands from the same step: at play frame 100,
    // step 100, each has run 12 rounds of the eight and 1..4 of the 13th, none past its loop.
    const int acting = VarAt(run, 100, 1) / 13;
    EXPECT_GE(acting, 1);
    for (int var = 1; var <= 4; ++var) EXPECT_EQ(VarAt(run, 100, var), 13 * acting) << var;
    for (int var = 5; var <= 8; ++var) EXPECT_EQ(VarAt(run, 100, var), 12 * acting) << var;
    EXPECT_EQ(VarAt(run, 100, 9), 0);
}

TEST(StageLoopRuns, LongLoopFreeFlowsCostWhatTheCharactersRun) {
    // 300 Bats of one flow of 16,000 waits: once some 2.6 MB of run state each for commands
    // that 150 frames never reach (891 MB in all).
    const GameCopy game;
    ASSERT_TRUE(loopstages::WriteStage(game, loopstages::Stage::LongFlowBats, kOneStepAFrame));
    const StageRun run = loopstages::PlayMeadow(game, 150);
    ASSERT_EQ(run.run.exitCode, 0) << run.run.stderrText;
    EXPECT_GE(run.playFrames, 60);
    EXPECT_LT(loopstages::PeakChildMegabytes(), 300 * loopstages::SanitizerFactor());
}

TEST(StageLoopRuns, FlowsThatItemsAddStayWithinTheStagesBound) {
    // Four Slimes take a Coin every other step, and each Coin adds a flow of 4,000 waits to the
    // hero: some 400 flows in 200 play frames, once 1.6 MB of commands and run state each (1 GB
    // then), without end.
    const GameCopy game;
    ASSERT_TRUE(loopstages::WriteStage(game, loopstages::Stage::CoinFlowChanges, kOneStepAFrame));
    const StageRun run = loopstages::PlayMeadow(game, 300);
    ASSERT_EQ(run.run.exitCode, 0) << run.run.stderrText;
    EXPECT_GE(run.playFrames, 200);
    EXPECT_LT(loopstages::PeakChildMegabytes(), 600 * loopstages::SanitizerFactor());
}

// The stages the figures play (scripts/loop_figures.sh) are what they are named for, as written
// (the player may cut what it reads). With QUORVEX_LOOP_STAGES_DIR set, each is also kept there
// as a game folder of its own.
TEST(StageLoopRuns, TheFiguresStagesHoldWhatTheyAreNamedFor) {
    const char* keep = std::getenv("QUORVEX_LOOP_STAGES_DIR");
    for (const loopstages::StageInfo& info : loopstages::AllStages()) {
        SCOPED_TRACE(info.name);
        const GameCopy game;
        json palette;
        json stage;
        ASSERT_TRUE(loopstages::WriteStage(game, info, &palette, &stage));
        std::map<int, int> placed;  // by definition
        for (const json& chara : stage["record"]["charas"]) ++placed[chara["inheritIndex"]];
        const json& charas = palette["record"]["charas"];
        const auto expanded = [&](int def) {
            int64_t n = 0;
            for (const json& flow : charas[def]["flows"])
                n += loopstages::ExpandedLength(flow["commands"]);
            return n;
        };
        const int last = static_cast<int>(charas.size()) - 1;
        // `count` placed of the last definition, whose flows expand to `length` commands.
        const auto crowdOfLast = [&](int count, int64_t length) {
            EXPECT_EQ(placed[last], count);
            EXPECT_EQ(expanded(last), length);
        };
        switch (info.stage) {
            case loopstages::Stage::TwentyLoopDefinitions:
                ASSERT_EQ(charas.size(), 8u + 20u);
                for (int def = 8; def <= last; ++def) {
                    EXPECT_EQ(placed[def], 1);
                    EXPECT_EQ(expanded(def), 19999);
                }
                break;
            case loopstages::Stage::CrowdOfALoopDefinition:
                crowdOfLast(300, 79993);
                break;
            case loopstages::Stage::LongFlowBats:
                crowdOfLast(300, 16000);
                break;
            case loopstages::Stage::CoinFlowChanges: {
                const json& coin = palette["record"]["items"][loopstages::kCoinItem]["commands"];
                ASSERT_EQ(coin.size(), 1u);
                EXPECT_EQ(loopstages::ExpandedLength(coin[0]["flows"][0]["commands"]), 4000);
                EXPECT_EQ(placed[last], 4);
                break;
            }
            case loopstages::Stage::SummonedLoopingBats:
                EXPECT_EQ(expanded(loopstages::kBatDef), 16383 + int64_t{65535} * 65535);
                EXPECT_EQ(placed[loopstages::kSlimeDef], 10);
                break;
            case loopstages::Stage::LoopingSlimes:
                EXPECT_EQ(placed[loopstages::kSlimeDef], 300);
                EXPECT_EQ(expanded(loopstages::kSlimeDef), 65535);
                break;
            case loopstages::Stage::SixNestedLoops:
                EXPECT_EQ(expanded(last), int64_t{1} << 62);  // past counting
                EXPECT_EQ(placed[last], 1);
                break;
            case loopstages::Stage::LoopingCoin: {
                const json& coin = palette["record"]["items"][loopstages::kCoinItem]["commands"];
                EXPECT_EQ(loopstages::ExpandedLength(coin), 65535);
                break;
            }
            case loopstages::Stage::TwentyPatrolBats:
            case loopstages::Stage::PatrolCrowd:
                crowdOfLast(info.stage == loopstages::Stage::PatrolCrowd ? 300 : 20, 19998);
                break;
            case loopstages::Stage::NonBlockingMoves9999:
                EXPECT_EQ(expanded(last), 9999 + 1);
                break;
            case loopstages::Stage::NonBlockingMoves19998:
                EXPECT_EQ(expanded(last), 19998 + 1);
                break;
            case loopstages::Stage::NonBlockingMoves99999:
                EXPECT_EQ(expanded(last), 99999 + 1);
                break;
            case loopstages::Stage::ArrangedTextBats:
            case loopstages::Stage::ArrangedTextBat:
            case loopstages::Stage::FortyArrangedTextBats:
                crowdOfLast(info.stage == loopstages::Stage::ArrangedTextBats  ? 305
                            : info.stage == loopstages::Stage::ArrangedTextBat ? 1
                                                                               : 40,
                            999 * 2);
                break;
            case loopstages::Stage::HomingPatrolCrowd:
                crowdOfLast(300, 9999);
                break;
            case loopstages::Stage::HomingTimeZeroCrowd:
                crowdOfLast(300, 2 * 9999);
                break;
            case loopstages::Stage::MillionMovesBat:
                EXPECT_EQ(expanded(last), 1000000 + 1);
                break;
            case loopstages::Stage::KindLooped: {
                // One flow "ループ 9999 × 1" over the row's command.
                crowdOfLast(300, 9999);
                const json& flows = charas[last]["flows"];
                ASSERT_EQ(flows.size(), 1u);
                ASSERT_EQ(flows[0]["commands"].size(), 2u);
                EXPECT_EQ(flows[0]["commands"][1], info.kind->command(Commands(palette)));
                break;
            }
        }
        if (keep && *keep) {
            const std::filesystem::path to = std::filesystem::path(keep) / info.name;
            std::filesystem::remove_all(to);
            std::filesystem::create_directories(to);
            std::filesystem::copy(game.Dir().Path(), to, std::filesystem::copy_options::recursive);
        }
    }
}

}  // namespace
