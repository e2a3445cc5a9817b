// Every stage of the built default game loads and plays 600 frames headless, with a player who
// runs right, shoots, jumps and closes messages, without one report-log line that tells of a
// failure or a repair.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "built_game.h"
#include "program/headless_run.h"
#include "program/wiring.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using quorvex::test::SplitLines;
using quorvex::test::TempDir;

constexpr uint64_t kFrames = 600;

// Runs right shooting and jumps every 40 frames, for longer than the run lasts; the decide
// key alone, as a message waits for it, closes the guide's message after every miss too.
std::string RunnerScript() {
    std::string script = "wait scene 4 state 2 max 400\n";
    for (int i = 0; i < 500; ++i) script += "30 Right+X\n5 -\ntap Z\n4 Right+Z\n";
    return script;
}

// Words of the report lines the player writes when something fails or is mended.
bool TellsOfAFault(const std::string& line) {
    for (const char* word : {"err", "Err", "ERR", "fail", "Fail", "repair", "エラー", "失敗"})
        if (line.find(word) != std::string::npos) return true;
    return false;
}

class GameStagesPlay : public ::testing::TestWithParam<const char*> {};

TEST_P(GameStagesPlay, PlaysSixHundredFramesWithoutAFaultInTheReport) {
    TempDir game;
    builtgame::CopyGameFiles(game.Path());
    ASSERT_TRUE(fs::exists(game.Path() / "data" / (std::string(GetParam()) + "_000")))
        << "the built game carries its data folder";
    game.WriteFile("keys.txt", RunnerScript());
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
    ::setenv("QUORVEX_FRAME_CLOCK", "fast", 1);
    ::setenv("QUORVEX_INPUT_SCRIPT", (game / "keys.txt").c_str(), 1);
    ::unsetenv("QUORVEX_TRACE");
    InstallWiring();
    const HeadlessResult result =
        RunPlayerHeadless(std::string("data/") + GetParam() + "_000", kFrames);
    EXPECT_FALSE(result.closed) << "the stage closed the player after " << result.presented;
    // Every presented frame counts, those of the guide's messages too.
    EXPECT_EQ(result.presented, kFrames);
    const std::vector<std::string> report = SplitLines(game.ReadFile("Report_Game.txt"));
    EXPECT_GT(report.size(), 8u) << "the report log was written";
    for (const std::string& line : report) EXPECT_FALSE(TellsOfAFault(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, GameStagesPlay,
                         ::testing::Values("stg4/Meadow.stg4", "stg4/Cave.stg4",
                                           "stg4/SkyTower.stg4", "stg4/c01-1.stg4",
                                           "stg4/c02-1.stg4", "stg4/c03-1.stg4"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
