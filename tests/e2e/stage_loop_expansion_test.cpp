// A character's loops run as their literal expansion would: for each shape of loop, two copies
// of the default game's Meadow are played by qvplay, one whose flows hold the loops and one
// whose flows hold the expansion written out here as loop-free commands (the covered commands
// N times in the loop's place, first loop first, the covered count cut at the list's end).
// Every play frame must agree: the stage variables the commands count into (which command ran
// in which step), where the characters and the hero are, the generator; and at the end each
// flow's running state (its current command, its step count, its runs), however the player holds
// its commands' own run state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "loop_stages.h"

namespace {

using loopstages::Commands;
using loopstages::GameCopy;
using loopstages::json;

// A command of no time runs in each logic step: one step a frame compares every step, a
// hundred steps a frame reach the end of 9999 x 2 within a few hundred frames.
constexpr int kOneStepAFrame = 11;  // the Meadow's own
constexpr int kHundredStepsAFrame = 100;
// The frames the run presents before play (the start, the stage's banner).
constexpr int kBeforePlay = 100;

struct Shape {
    const char* name;
    int frames;  // play frames
    int hitLevel;
    int model;  // the definition copied: the Bat stays where it is placed, the Red slime jumps
    // The character's flows; may also change the palette's items.
    std::function<json(const Commands&, json& palette)> flows;
    // A Coin lies where the hero starts: the hero takes it at once.
    bool coinOnTheHero = false;
};

void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name;
}

json Counts(const Commands& c, std::initializer_list<int> vars) {
    json out = json::array();
    for (const int var : vars) out.push_back(c.AddToStageVar(var));
    return out;
}

// The commands of the parts in order: a part is a list of commands or one command. (Braces
// around one command make a list of it under one compiler and a copy of it under another, so
// a part is told by what it is, not by how it was written.)
json Cat(std::initializer_list<json> parts) {
    json out = json::array();
    for (const json& part : parts) {
        if (part.is_object()) {
            out.push_back(part);
            continue;
        }
        for (const json& cmd : part) out.push_back(cmd);
    }
    return out;
}

json OneFlow(const Commands& c, const json& commands) {
    return json::array({c.Flow(commands)});
}

json Parallel(json cmd, int tenths) {
    cmd["parallel"] = 1;
    cmd["time"] = tenths;
    return cmd;
}

json WithNestedFlow(json cmd, const json& flow) {
    cmd["flows"] = json::array({flow});
    return cmd;
}

const Shape kShapes[] = {
    // N of 1 only removes the loop: 1 2 3.
    {"RepeatOnce", 60, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return OneFlow(c, Cat({{c.Loop(1, 2)}, Counts(c, {1, 2, 3})}));
     }},
    // 1 2 1 2 3.
    {"RepeatTwice", 60, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return OneFlow(c, Cat({{c.Loop(2, 2)}, Counts(c, {1, 2, 3})}));
     }},
    // The endless-pattern idiom: 19,998 commands, then 3; one run is 19,999 steps, so the
    // second run starts in play frame 200.
    {"Repeat9999", 220, kHundredStepsAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return OneFlow(c, Cat({{c.Loop(9999, 2)}, Counts(c, {1, 2, 3})}));
     }},
    // Ten covered, two follow: 1 (2 3) x 3.
    {"CoversPastTheEnd", 60, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return OneFlow(c, Cat({Counts(c, {1}), {c.Loop(3, 10)}, Counts(c, {2, 3})}));
     }},
    // A loop as the last command, and one covering nothing: removed.
    {"LastOrCoveringNothing", 60, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return json::array({c.Flow(Cat({Counts(c, {1, 2}), {c.Loop(5, 2)}})),
                             c.Flow(Cat({{c.Loop(4, 0)}, Counts(c, {3, 4})}))});
     }},
    // 1 (2 3 3 4) x 3 5.
    {"NestedTwoDeep", 60, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return OneFlow(c, Cat({Counts(c, {1}),
                                {c.Loop(3, 4)},
                                Counts(c, {2}),
                                {c.Loop(2, 1)},
                                Counts(c, {3, 4, 5})}));
     }},
    // (1 (2 3 x 4) x 3) x 2 4.
    {"NestedThreeDeep", 100, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return OneFlow(c, Cat({{c.Loop(2, 5)},
                                Counts(c, {1}),
                                {c.Loop(3, 3)},
                                Counts(c, {2}),
                                {c.Loop(4, 1)},
                                Counts(c, {3, 4})}));
     }},
    // The inner loop of the first copy covers the next command, the second copy's 1:
    // 1 1 1 1 2 2 2, not (1 2 2 2) twice.
    {"InnerLoopCoversTheNextCopy", 60, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return OneFlow(c, Cat({{c.Loop(2, 2)}, Counts(c, {1}), {c.Loop(3, 1)}, Counts(c, {2})}));
     }},
    // Commands with time, and one that does not block: 1 counts in every step of its tenth
    // while 2 waits out its own.
    {"TimedAndParallel", 300, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return OneFlow(c, Cat({{c.Loop(3, 3)},
                                {Parallel(c.AddToStageVar(1), 1), c.Wait(1)},
                                Counts(c, {2, 3})}));
     }},
    // Two flows of one character, each with its loop.
    {"TwoFlows", 60, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return json::array({c.Flow(Cat({{c.Loop(3, 2)}, Counts(c, {1, 2})})),
                             c.Flow(Cat({{c.Loop(2, 3)}, Counts(c, {3, 4, 5}), Counts(c, {6})}))});
     }},
    // A covered command carries a flow with a loop of its own (a character never runs it):
    // copied with the command.
    {"CoversACommandWithNestedFlows", 60, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         const json nested = c.Flow(Cat({{c.Loop(5, 1)}, Counts(c, {9})}));
         return OneFlow(c, Cat({{c.Loop(3, 2)},
                                {WithNestedFlow(c.AddToStageVar(1), nested)},
                                Counts(c, {2, 3})}));
     }},
    // The arrangement before the loop reaches the first copy only: it adds stage variable 10
    // (how often 10 has counted), the two copies after it their own 1,000. The change stays
    // in that copy from run to run.
    {"ArrangedBeforeTheLoop", 100, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return OneFlow(c, Cat({{c.ArrangeToStageVar(22, 0, 10), c.ArrangeToStageVar(22, 1, 10),
                                 c.Loop(3, 2), c.AddRandomToStageVar(2, 1000, 1000)},
                                Counts(c, {10, 3})}));
     }},
    // The arrangement at the end of each copy reaches the next copy's first command, never the
    // first copy's.
    {"ArrangedByThePreviousCopy", 100, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json&) {
         return OneFlow(c, Cat({{c.Loop(3, 4), c.AddRandomToStageVar(2, 1000, 1000)},
                                Counts(c, {10}),
                                {c.ArrangeToStageVar(22, 0, 10), c.ArrangeToStageVar(22, 1, 10)},
                                Counts(c, {3})}));
     }},
    // Each copy of the jump takes off on its own (its time is set when the flow is set up).
    {"JumpInALoop", 300, kOneStepAFrame, loopstages::kRedSlimeDef,
     [](const Commands& c, json&) {
         return OneFlow(c, Cat({{c.Loop(3, 2), c.Jump(4), c.Wait(3)}, Counts(c, {1})}));
     }},
    // An item object's loop repeats its flow change: the Coin the hero touches adds three
    // flows, each with its own loop, which the hero runs from then on. ("アイテムの取得" runs
    // the palette's list as written, its loops not expanded: tests/e2e/stage_get_item_test.)
    {"ItemLoopOverAFlowChange", 100, kOneStepAFrame, loopstages::kBatDef,
     [](const Commands& c, json& palette) {
         const json added = c.Flow(Cat({{c.Loop(2, 2)}, Counts(c, {1, 2, 3})}));
         palette["record"]["items"][loopstages::kCoinItem]["commands"] =
             json::array({c.ItemLoop(3, 1), c.ItemAddFlows(json::array({added}))});
         return OneFlow(c, json::array({c.Wait(30000)}));
     },
     true},
};

struct Played {
    std::map<int64_t, json> frames;  // the logic of each play frame
    json flows;                      // each character's and the hero's flows at the end
    int boxes = 0;
};

// The flows' running state: the fields a flow runs by, not how its commands' run state is held.
json FlowsOf(const json& objects) {
    static const char* const kRunning[] = {
        "index", "serial",  "running",    "paused",  "stopForever", "delete",
        "cur",   "step",    "tested",     "started", "msgChain",    "break",
        "runs",  "changes", "condPassed", "seqHeld", "matchedLast"};
    json out = json::array();
    for (const json& object : objects) {
        json flows = json::array();
        for (const json& flow : object["flow"]["flowInsts"]) {
            json kept;
            for (const char* key : kRunning) kept[key] = flow.value(key, json());
            flows.push_back(kept);
        }
        out.push_back(flows);
    }
    return out;
}

Played Play(const Shape& shape, bool literal) {
    loopstages::MeadowGame m;
    EXPECT_TRUE(m.Read());
    json flows = shape.flows(m.c, m.palette);
    if (literal) {
        flows = loopstages::ExpandFlowsLiterally(flows);
        for (json& item : m.palette["record"]["items"])
            item["commands"] = loopstages::ExpandLoopsLiterally(item["commands"]);
    }
    const int def = loopstages::AddCharaDef(m.palette, shape.model, flows);
    std::vector<json> items;
    if (shape.coinOnTheHero)
        items.push_back(loopstages::PlacedItem(m.stage, loopstages::kCoinItem,
                                               loopstages::kHeroCellX, loopstages::kGroundCellY));
    loopstages::MakeQuiet(
        m.stage, shape.hitLevel,
        {loopstages::Placed(m.stage, def, loopstages::kHeroCellX + 5, loopstages::kGroundCellY)},
        items);
    EXPECT_TRUE(m.Write());

    const int frames = kBeforePlay + shape.frames;
    const loopstages::StageRun run =
        loopstages::PlayMeadow(m.game, frames, {"--dump", std::to_string(frames) + ",end.json"});
    EXPECT_EQ(run.run.exitCode, 0) << run.run.stderrText;
    Played out;
    out.frames = replaytest::Lap(replaytest::PlayFramesOf(run.run.lines), 0);
    out.boxes = run.boxCount;
    std::ifstream in(m.game / "end.json");
    if (in) {
        const json end = json::parse(in);
        out.flows = {FlowsOf(end["heroes"]), FlowsOf(end["charas"])};
    }
    return out;
}

class StageLoopExpansion : public ::testing::TestWithParam<Shape> {};

TEST_P(StageLoopExpansion, EveryFrameIsTheLiteralExpansions) {
    const Shape& shape = GetParam();
    const Played looped = Play(shape, false);
    const Played literal = Play(shape, true);
    EXPECT_EQ(looped.boxes, 0);
    EXPECT_EQ(literal.boxes, 0);
    ASSERT_GE(literal.frames.size(), static_cast<size_t>(shape.frames));
    ASSERT_EQ(looped.frames.size(), literal.frames.size());
    ASSERT_TRUE(literal.frames.rbegin()->second.contains("stageVars"));
    EXPECT_FALSE(literal.frames.rbegin()->second["stageVars"].empty()) << "nothing counted";
    for (const auto& [frame, logic] : literal.frames) {
        const auto other = looped.frames.find(frame);
        ASSERT_NE(other, looped.frames.end()) << "play frame " << frame;
        ASSERT_EQ(other->second, logic) << "play frame " << frame;
    }
    ASSERT_FALSE(literal.flows.is_null()) << "no dump at the last frame";
    EXPECT_EQ(looped.flows, literal.flows);
}

INSTANTIATE_TEST_SUITE_P(Shapes, StageLoopExpansion, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

// The literal expansion these tests compare with, on the cases worked out by hand.
TEST(StageLoopExpansion, TheLiteralExpansionIsWorkedOutByHand) {
    GameCopy game;
    const json palette = replaytest::DumpRecord(game, loopstages::kPalette);
    const Commands c(palette);
    const auto vars = [](const json& commands) {
        std::vector<int> out;
        for (const json& cmd : commands) out.push_back(cmd["params"][2]);
        return out;
    };
    using V = std::vector<int>;
    // N = 3, K = 2 before P Q R: P Q P Q P Q R.
    EXPECT_EQ(vars(loopstages::ExpandLoopsLiterally(Cat({{c.Loop(3, 2)}, Counts(c, {1, 2, 3})}))),
              (V{1, 2, 1, 2, 1, 2, 3}));
    // K past the end: what follows.
    EXPECT_EQ(vars(loopstages::ExpandLoopsLiterally(
                  Cat({Counts(c, {1}), {c.Loop(3, 10)}, Counts(c, {2, 3})}))),
              (V{1, 2, 3, 2, 3, 2, 3}));
    // The outer loop first, then each copy of the inner one.
    EXPECT_EQ(vars(loopstages::ExpandLoopsLiterally(
                  Cat({{c.Loop(2, 3)}, Counts(c, {1}), {c.Loop(2, 1)}, Counts(c, {2, 3})}))),
              (V{1, 2, 2, 1, 2, 2, 3}));
    EXPECT_EQ(vars(loopstages::ExpandLoopsLiterally(
                  Cat({{c.Loop(2, 2)}, Counts(c, {1}), {c.Loop(3, 1)}, Counts(c, {2})}))),
              (V{1, 1, 1, 1, 2, 2, 2}));
    // Last, N of 1, K of 0: removed.
    EXPECT_EQ(vars(loopstages::ExpandLoopsLiterally(Cat({Counts(c, {1}), {c.Loop(5, 2)}}))),
              (V{1}));
    EXPECT_EQ(vars(loopstages::ExpandLoopsLiterally(Cat({{c.Loop(1, 1)}, Counts(c, {1})}))),
              (V{1}));
    EXPECT_EQ(vars(loopstages::ExpandLoopsLiterally(Cat({{c.Loop(4, 0)}, Counts(c, {1})}))),
              (V{1}));
    // The length counted without the expansion: 9999 x 2 + 1; six nested 65,535 loops.
    EXPECT_EQ(loopstages::ExpandedLength(Cat({{c.Loop(9999, 2)}, Counts(c, {1, 2, 3})})), 19999);
    json six = json::array();
    for (int depth = 6; depth >= 1; --depth) six.push_back(c.Loop(65535, depth));
    six.push_back(c.AddToStageVar(1));
    EXPECT_EQ(loopstages::ExpandedLength(six), int64_t{1} << 62);  // saturated: 65,535^6
}

}  // namespace
