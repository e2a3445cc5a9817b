// `qvplay --dump` on the default game's Sky Tower: the JSON of one frame holds every logic
// block of the play scene and of each object, and it is the state the trace line of that frame
// shows (the two are written from the same state, one after the other).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <initializer_list>
#include <string>

#include "replay_tools.h"

namespace {

using nlohmann::json;
using replaytest::GameCopy;
using replaytest::RunQvplay;
using replaytest::ToolRun;

const char kWalkRight[] =
    "wait scene 4 state 2 max 400\n"
    "80 Right\n";

void ExpectKeys(const json& object, std::initializer_list<const char*> keys, const char* where) {
    ASSERT_TRUE(object.is_object()) << where;
    for (const char* key : keys) EXPECT_TRUE(object.contains(key)) << where << " has no " << key;
}

TEST(StateDump, AFrameOfSkyTowerHoldsEveryLogicBlock) {
    GameCopy game;
    game.Dir().WriteFile("keys.txt", kWalkRight);
    const ToolRun run = RunQvplay(game,
                                  {"--frames", "150", "--input", "keys.txt", "--no-pix", "--dump",
                                   "120,frame120.json", "data/stg4/SkyTower.stg4_000"},
                                  "trace.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::ifstream in(game / "frame120.json");
    ASSERT_TRUE(in) << "no dump written";
    const json dump = json::parse(in);

    ExpectKeys(dump, {"control",      "timers",     "banners",       "vars",
                      "takenItems",   "ids",        "culling",       "map",
                      "heroBlocks",   "axisX",      "axisY",         "heroes",
                      "charas",       "items",      "attacks",       "itemMessageOpen",
                      "endedAtSetUp", "messages",   "nextStageFile", "lives",
                      "stageScore",   "totalScore", "commonVars",    "rng"},
               "the scene");
    ExpectKeys(dump["control"], {"end", "sub", "nextStage", "seed", "waitFrames"}, "control");
    ExpectKeys(dump["map"], {"cellsInPlay", "shift", "toggled", "attackTests"}, "map");
    EXPECT_FALSE(dump["map"]["cellsInPlay"].empty());
    ExpectKeys(dump["messages"], {"list"}, "messages");

    ASSERT_EQ(dump["heroes"].size(), 1u);
    const json& hero = dump["heroes"][0];
    ExpectKeys(hero,
               {"mv", "anime", "defInPlay", "ch", "targets", "parent", "flow", "vars", "immunity",
                "effect", "body", "shot", "hs", "extra", "contacts", "pendingItems"},
               "the hero");
    ExpectKeys(hero["flow"],
               {"flowKinds", "flowInsts", "flowSerial", "groupRunning", "groupEnded",
                "groupStarted", "animeReqs", "itemChanges"},
               "the hero's flows");
    ASSERT_FALSE(hero["flow"]["flowInsts"].empty());
    ExpectKeys(hero["flow"]["flowInsts"][0],
               {"facts", "live", "kept", "edits", "cues", "changes", "running", "runs"}, "a flow");
    ASSERT_FALSE(dump["charas"].empty());
    ExpectKeys(dump["charas"][0], {"mv", "ch", "flow", "pc", "item"}, "a character");
    ASSERT_FALSE(dump["items"].empty());
    ExpectKeys(dump["items"][0], {"mv", "graphic", "it", "cmdEdits"}, "an item");

    // The trace line of the same frame shows the same hero, to the last digit.
    const json* line = nullptr;
    for (const json& l : run.lines)
        if (l.value("frame", 0) == 120) line = &l;
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE((*line).contains("hero"));
    EXPECT_EQ(hero["mv"]["x"], (*line)["hero"]["x"]);
    EXPECT_EQ(hero["mv"]["y"], (*line)["hero"]["y"]);
    EXPECT_EQ(hero["ch"]["hp"], (*line)["hero"]["hp"]);
    EXPECT_EQ(dump["timers"]["playFrames"], (*line)["playFrames"]);
    EXPECT_EQ(dump["charas"].size(), (*line)["charas"].size());
}

// A frame past the run's last is a wrong command line: refused before the run, nothing written.
TEST(StateDump, AFrameTheRunDoesNotReachWritesNothing) {
    GameCopy game;
    const ToolRun run = RunQvplay(
        game,
        {"--frames", "20", "--no-pix", "--dump", "500,late.json", "data/stg4/Meadow.stg4_000"},
        "trace.jsonl");
    EXPECT_EQ(run.exitCode, 2) << run.stderrText;
    EXPECT_NE(run.stderrText.find("qvplay: --dump 500 is past the run's last frame (--frames 20)"),
              std::string::npos)
        << run.stderrText;
    EXPECT_FALSE(std::ifstream(game / "late.json"));
}

}  // namespace
