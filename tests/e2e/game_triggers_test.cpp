// The default game's first stage played headless with a key script: the placed characters'
// "常時" flows start by themselves, and the hero's key flows start from the keys: its repeat
// walk in every frame the key is held, its jump once per press.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "built_game.h"
#include "headless_game.h"
#include "play/play_scene.h"
#include "program/headless_run.h"
#include "program/wiring.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using quorvex::test::SplitLines;
using quorvex::test::TempDir;

constexpr int kHeroId = 0;
constexpr int kWalkRightFlow = 1;  // "常時", repeat, key step "→"
constexpr int kJumpFlow = 2;       // "常時", once per entry, key step Z

// Flow starts by (object id, flow index).
using FlowStarts = std::map<std::pair<int, int>, int>;

FlowStarts PlayMeadow(const std::string& keys) {
    TempDir game;
    builtgame::CopyGameFiles(game.Path());
    headless_game::PlayStage(game, "data/stg4/Meadow.stg4_000", keys, 200);
    FlowStarts starts;
    for (const std::string& line : SplitLines(game.ReadFile("trace.jsonl"))) {
        const nlohmann::json frame = nlohmann::json::parse(line);
        if (!frame.contains("events")) continue;
        for (const nlohmann::json& e : frame["events"]) {
            if (e["kind"] == "flowStarted") ++starts[{e["obj"], e["flow"]}];
        }
    }
    return starts;
}

TEST(GameTriggers, MeadowFlowsStartOnTheirTriggersAndKeys) {
    const FlowStarts s = PlayMeadow(
        "wait scene 4 state 2 max 300\n"
        "40 -\n"
        "tap Z\n"  // the guide's message of the controls
        "20 -\n"
        "30 Right\n"
        "5 -\n"
        "20 Z\n");
    int placedStarts = 0;
    for (const auto& [key, count] : s)
        if (key.first != kHeroId) placedStarts += count;
    EXPECT_GT(placedStarts, 0) << "a placed character's 常時 flow started";
    EXPECT_EQ(s.at({kHeroId, kWalkRightFlow}), 30) << "every frame the key is held";
    EXPECT_EQ(s.at({kHeroId, kJumpFlow}), 1) << "once for one press";
}

}  // namespace
