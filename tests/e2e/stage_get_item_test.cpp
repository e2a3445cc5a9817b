// Items run on the hero as each way of taking them runs them, played by qvplay in copies of the
// default game's Meadow. "アイテムの取得" runs an item of a palette as the palette has it: a loop
// command there does nothing (no item object was made of it, so nothing expanded its loops),
// and what an arrangement in the item changes stays from one take to the next in the stage,
// while the palettes stay as loaded. An item object runs its own copy, its loops expanded when
// it was made.
//
// A Bat beside the hero's start sets stage variable 1 to 10, gets the item, waits a second,
// gets it again, waits a second and gets the Goal flag, whose stage clear ends the stage. The
// end screen is decided and the stage (named on the command line) is played again: the second
// lap must run as the first, from the palettes as loaded. The stage variable a shape counts into
// is read from every play frame of both laps: the values it takes, in order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "loop_stages.h"

namespace {

using loopstages::Commands;
using loopstages::json;

constexpr int kOneStepAFrame = 11;  // the Meadow's own
// S1: the arrangements' operand. S2: what the arranged status operation adds up. S5: the flows
// an item added to the hero (each adds 1 when it first runs).
constexpr int kOperandVar = 1;
constexpr int kOperand = 10;
constexpr int kArrangedVar = 2;
constexpr int kFlowsVar = 5;
constexpr int kStatusOpKind = 22;  // the arrangement names an item command by its character kind

// The items a shape puts in the palettes, the command by which the Bat gets its item (null:
// the Bat gets none) and the items placed on the stage.
struct Built {
    json get;
    std::vector<json> placed;
};

struct Shape {
    const char* name;
    int var;
    std::function<Built(const Commands&, json& palette, json& stage)> build;
    std::vector<int> values;  // the values `var` takes in each lap, in order
};

void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name;
}

// A copy of the Coin with `commands`, appended to `items`; its index there.
int AddItemDef(json& items, const json& coin, const json& commands) {
    json def = coin;
    def["commands"] = commands;
    items.push_back(def);
    return static_cast<int>(items.size()) - 1;
}
int AddCommonItem(json& palette, const json& commands) {
    json& items = palette["record"]["items"];
    return AddItemDef(items, items[loopstages::kCoinItem], commands);
}

// "ループ 2 x 1" over a flow change adding one flow, which adds 1 to S5 and then waits.
json LoopOverAFlowChange(const Commands& c) {
    const json added = c.Flow({c.AddToStageVar(kFlowsVar), c.Wait(30000)});
    return json::array({c.ItemLoop(2, 1), c.ItemAddFlows(json::array({added}))});
}

// Both bounds of a status operation "S2 + a random number from 1 to 1" + S1, then the status
// operation. From the list as loaded a take adds 1 + 10 = 11. The change is written into the
// item's command, so the next take starts from 11: 11 + 10 = 21, and S2 = 11 + 21 = 32 (a copy
// made afresh at each take would add 11 again: 22).
json ArrangedStatusOp(const Commands& c) {
    return json::array({c.ItemArrangeAdd(kStatusOpKind, 0, kOperandVar),
                        c.ItemArrangeAdd(kStatusOpKind, 1, kOperandVar),
                        c.ItemAddRandomToStageVar(kArrangedVar, 1, 1)});
}

const Shape kShapes[] = {
    // As written the loop does nothing: one flow a take (expanded it would add two).
    {"GetItemLoopOverAFlowChange",
     kFlowsVar,
     [](const Commands& c, json& palette, json&) {
         return Built{c.GetItem(AddCommonItem(palette, LoopOverAFlowChange(c))), {}};
     },
     {1, 2}},
    // The same list in an item object the hero stands on: taken at once, its loop expanded,
    // the flow added twice.
    {"ItemObjectLoopOverAFlowChange",
     kFlowsVar,
     [](const Commands& c, json& palette, json& stage) {
         const int def = AddCommonItem(palette, LoopOverAFlowChange(c));
         return Built{json(),
                      {loopstages::PlacedItem(stage, def, loopstages::kHeroCellX,
                                              loopstages::kGroundCellY)}};
     },
     {2}},
    {"ArrangedItemOfTheCommonPalette",
     kArrangedVar,
     [](const Commands& c, json& palette, json&) {
         return Built{c.GetItem(AddCommonItem(palette, ArrangedStatusOp(c))), {}};
     },
     {11, 32}},
    {"ArrangedItemOfTheStagePalette",
     kArrangedVar,
     [](const Commands& c, json& palette, json& stage) {
         const int def =
             AddItemDef(stage["record"]["paletteItems"],
                        palette["record"]["items"][loopstages::kCoinItem], ArrangedStatusOp(c));
         return Built{c.GetItem(def, 1), {}};
     },
     {11, 32}},
    // An item whose list gets the arranged item: the arranged item's list is the same one, so
    // the change carries as well.
    {"ArrangedItemGotByAnItem",
     kArrangedVar,
     [](const Commands& c, json& palette, json&) {
         const int arranged = AddCommonItem(palette, ArrangedStatusOp(c));
         return Built{c.GetItem(AddCommonItem(palette, json::array({c.ItemGetItem(arranged)}))),
                      {}};
     },
     {11, 32}},
};

// Decide on the end screen until the stage starts again, then wait for the second end.
std::string DecideTwoEnds() {
    std::string script = "wait scene 4 state 4 max 3000\n";
    for (int n = 0; n < 60; ++n) script += "9 -\n1 Z\n";
    return script + "wait scene 4 state 4 max 3000\n";
}

// The values stage variable `var` takes in the frames of a lap, in order.
std::vector<int> ValuesOf(const std::map<int64_t, json>& lap, int var) {
    std::vector<int> values;
    const std::string key = std::to_string(var);
    for (const auto& [frame, logic] : lap) {
        if (!logic.contains("stageVars") || !logic["stageVars"].contains(key)) continue;
        const int value = logic["stageVars"][key];
        if (values.empty() || values.back() != value) values.push_back(value);
    }
    return values;
}

class StageGetItem : public ::testing::TestWithParam<Shape> {};

TEST_P(StageGetItem, EachWayOfTakingRunsTheItemAsItsListStands) {
    const Shape& shape = GetParam();
    loopstages::MeadowGame m;
    ASSERT_TRUE(m.Read());
    const Commands& c = m.c;
    const Built built = shape.build(c, m.palette, m.stage);
    json commands = json::array({c.AddToStageVar(kOperandVar, kOperand)});
    if (!built.get.is_null()) commands.push_back(built.get);
    commands.push_back(c.Wait(10));
    if (!built.get.is_null()) commands.push_back(built.get);
    commands.push_back(c.Wait(10));
    commands.push_back(c.GetItem(loopstages::kGoalFlagItem));
    const int bat =
        loopstages::AddCharaDef(m.palette, loopstages::kBatDef, json::array({c.Flow(commands)}));
    loopstages::MakeQuiet(
        m.stage, kOneStepAFrame,
        {loopstages::Placed(m.stage, bat, loopstages::kHeroCellX + 5, loopstages::kGroundCellY)},
        built.placed);
    ASSERT_TRUE(m.Write());
    m.game.Dir().WriteFile("keys.txt", DecideTwoEnds());

    const loopstages::StageRun run = loopstages::PlayMeadow(m.game, 2000, {"--input", "keys.txt"});
    ASSERT_EQ(run.run.exitCode, 0) << run.run.stderrText;
    EXPECT_EQ(run.boxCount, 0) << run.boxes;
    const replaytest::PlayFrames frames = replaytest::PlayFramesOf(run.run.lines);
    ASSERT_GE(replaytest::LastLap(frames), 1) << "the stage was not played again";
    for (int lap = 0; lap <= 1; ++lap) {
        SCOPED_TRACE(testing::Message() << "lap " << lap);
        const std::map<int64_t, json> played = replaytest::Lap(frames, lap);
        EXPECT_EQ(ValuesOf(played, kOperandVar), std::vector<int>{kOperand});
        EXPECT_EQ(ValuesOf(played, shape.var), shape.values);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StageGetItem, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
