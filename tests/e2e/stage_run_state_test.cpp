// What a character keeps of the commands it has run stays what its next runs read, however long
// it plays: qvplay plays stages made from the default game (tests/e2e/loop_stages.h) to two
// frames far apart, and the state dumps of both hold the same run state. And the stage's flow
// bound refuses growth, never the hero's walk.
//
// Worked out by hand: a finished move, jump or wait keeps nothing for its next run (its restart
// and its first step write every field it reads, set-up made the rest), so however many copies
// of a loop a character has run, it keeps no command state outside the live ones. An
// arrangement changes the record of the command it reaches, and that copy's record stays
// changed for the rest of the play: a character holds one record of its own for each arranged
// copy it has reached, and no more once its loop has run whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "loop_stages.h"

namespace {

using loopstages::Commands;
using loopstages::GameCopy;
using loopstages::json;

constexpr int kOneStepAFrame = 11;  // the Meadow's own hit level
constexpr int kLeft = 2;            // the Bat's move directions
constexpr int kRight = 3;
constexpr int kStraightMoveKind = 2;

// The run state every character (heroes included) holds at one frame.
struct Held {
    size_t kept = 0;   // command states outside the live lists
    size_t edits = 0;  // records of its own, the most one flow holds
    size_t flows = 0;
    std::string each;  // per character: kept/edits, for the failure's message
};

Held HeldIn(const json& dump) {
    Held held;
    for (const char* list : {"heroes", "charas"}) {
        for (const json& chara : dump[list]) {
            for (const json& flow : chara["flow"]["flowInsts"]) {
                held.kept += flow["kept"].size();
                held.edits = std::max(held.edits, flow["edits"].size());
                ++held.flows;
                held.each += " " + std::to_string(flow["kept"].size()) + "/" +
                             std::to_string(flow["edits"].size());
            }
        }
    }
    return held;
}

// Plays the game copy's Meadow to play frame `frames` and reads its dump then.
json DumpAt(const GameCopy& game, int frames) {
    const std::string file = "at" + std::to_string(frames) + ".json";
    const loopstages::StageRun run =
        loopstages::PlayMeadow(game, frames, {"--dump", std::to_string(frames) + "," + file});
    EXPECT_EQ(run.run.exitCode, 0) << run.run.stderrText;
    EXPECT_EQ(run.boxCount, 0) << run.boxes;
    std::ifstream in(game / file);
    if (!in) {
        ADD_FAILURE() << "no dump at frame " << frames;
        return json::object();
    }
    return json::parse(in);
}

struct Shape {
    const char* name;
    // Writes the palette's definitions and the stage's placements.
    std::function<void(const Commands&, json& palette, json& stage)> make;
    int early;  // frames
    int late;
    struct {
        size_t kept;
        size_t edits;  // the most one flow holds
    } want;            // at both frames
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

// `count` placed characters of a definition of `model` with one flow of `commands`.
void Placed(json& palette, json& stage, int model, const json& commands, int count,
            const Commands& c) {
    const int def = loopstages::AddCharaDef(palette, model, json::array({c.Flow(commands)}));
    std::vector<json> placed;
    for (int n = 0; n < count; ++n)
        placed.push_back(loopstages::Placed(stage, def, loopstages::kHeroCellX + 4 + n % 16,
                                            loopstages::kGroundCellY - 1 - 2 * (n / 16)));
    loopstages::MakeQuiet(stage, kOneStepAFrame, placed);
}

json Patrol(const Commands& c) {
    return json::array({c.Loop(9999, 2), c.Move(kRight, 1), c.Move(kLeft, 1)});
}

const Shape kShapes[] = {
    {"patrol_of_one_bat",
     [](const Commands& c, json& p, json& s) {
         Placed(p, s, loopstages::kBatDef, Patrol(c), 1, c);
     },
     120,
     1200,
     {0, 0}},
    {"patrols_of_twenty_bats",
     [](const Commands& c, json& p, json& s) {
         Placed(p, s, loopstages::kBatDef, Patrol(c), 20, c);
     },
     120,
     1200,
     {0, 0}},
    {"non_blocking_moves",
     [](const Commands& c, json& p, json& s) {
         Placed(p, s, loopstages::kBatDef,
                {c.Loop(999, 2), c.Move(kRight, 0, true), c.Move(kLeft, 0, true), c.Wait(1)}, 3, c);
     },
     60,
     600,
     {0, 0}},
    {"jumps_of_slimes",
     [](const Commands& c, json& p, json& s) {
         Placed(p, s, loopstages::kRedSlimeDef, {c.Loop(999, 2), c.Jump(4), c.Wait(2)}, 4, c);
     },
     120,
     1200,
     {0, 0}},
    // 50 arranged copies of a move of a tenth (7 steps each): a Bat's first run has arranged
    // them all by play step 350; no later run makes more.
    {"arranged_moves_with_text",
     [](const Commands& c, json& p, json& s) {
         json move = c.Move(kRight, 1);
         move["text"] = std::string(8192, 'x');
         Placed(p, s, loopstages::kBatDef,
                {c.Loop(50, 2), c.ArrangeToStageVar(kStraightMoveKind, 0, 1), move}, 2, c);
     },
     600,
     1800,
     {0, 50}},
    // A Slime takes the Coin once; the Coin's command gives it a patrol flow that runs always.
    {"patrol_given_by_an_item",
     [](const Commands& c, json& p, json& s) {
         p["record"]["items"][loopstages::kCoinItem]["commands"] =
             json::array({c.ItemAddFlows(json::array({c.Flow(Patrol(c))}))});
         Placed(p, s, loopstages::kSlimeDef, {c.GetItem(loopstages::kCoinItem), c.Wait(30000)}, 1,
                c);
     },
     120,
     1200,
     {0, 0}},
};

class StageRunState : public ::testing::TestWithParam<Shape> {};

TEST_P(StageRunState, StaysWhatLaterRunsReadAsPlayGoesOn) {
    const Shape& shape = GetParam();
    loopstages::MeadowGame m;
    ASSERT_TRUE(m.Read());
    shape.make(m.c, m.palette, m.stage);
    ASSERT_TRUE(m.Write());
    const Held early = HeldIn(DumpAt(m.game, shape.early));
    const Held late = HeldIn(DumpAt(m.game, shape.late));
    for (const Held& at : {early, late}) {
        EXPECT_EQ(at.kept, shape.want.kept) << at.each;
        EXPECT_EQ(at.edits, shape.want.edits) << at.each;
    }
    EXPECT_EQ(late.flows, early.flows);
    // No flow was ended by the stage's flow bound.
    std::ifstream report(m.game / "Report_Game.txt");
    const std::string lines((std::istreambuf_iterator<char>(report)), {});
    EXPECT_EQ(lines.find("flow state"), std::string::npos) << lines;
}

INSTANTIATE_TEST_SUITE_P(Shapes, StageRunState, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

// The hero's x in the trace at the last play frame of a run.
double HeroXAtEnd(const loopstages::StageRun& run) {
    double x = -1;
    for (const json& line : run.run.lines)
        if (line.contains("hero") && line["hero"].is_object()) x = line["hero"]["x"].get<double>();
    return x;
}

// The hero walks right for 100 frames beside characters whose flows ask more than the stage's
// bound holds: two Bats of a million non-blocking moves a step (each needs some 150 MB of live
// state: one fits, the other's flow ends), and 305 Bats arranging moves that carry 8 KB texts
// (2.4 GB of records, were they all kept). The crowd is refused; the hero's walk is the walk of
// the empty Meadow, to the dot.
TEST(StageRunState, PastTheBoundTheHeroStillWalks) {
    const auto walk = [](const std::function<void(const Commands&, json&, json&)>& make) {
        loopstages::MeadowGame m;
        EXPECT_TRUE(m.Read());
        make(m.c, m.palette, m.stage);
        EXPECT_TRUE(m.Write());
        m.game.Dir().WriteFile("keys.txt", "wait scene 4 state 2 max 400\n100 Right\n");
        const loopstages::StageRun run =
            loopstages::PlayMeadow(m.game, 110, {"--input", "keys.txt"});
        EXPECT_EQ(run.run.exitCode, 0) << run.run.stderrText;
        return HeroXAtEnd(run);
    };
    const double alone =
        walk([](const Commands&, json&, json& s) { loopstages::MakeQuiet(s, kOneStepAFrame, {}); });
    ASSERT_GT(alone, 300.0) << "the hero walked";
    struct Hostile {
        const char* name;
        std::function<void(const Commands&, json&, json&)> make;
    };
    const Hostile hostile[] = {
        {"two_million_move_bats",
         [](const Commands& c, json& p, json& s) {
             Placed(p, s, loopstages::kBatDef,
                    {c.Loop(1000, 2), c.Loop(1000, 1), c.Move(kRight, 0, true), c.Wait(1)}, 2, c);
         }},
        {"arranged_text_bats",
         [](const Commands& c, json& p, json& s) {
             json move = c.Move(kRight, 0);
             move["text"] = std::string(8192, 'x');
             Placed(p, s, loopstages::kBatDef,
                    {c.Loop(999, 2), c.ArrangeToStageVar(kStraightMoveKind, 0, 1), move}, 305, c);
         }},
    };
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.name);
        EXPECT_EQ(walk(h.make), alone);
        EXPECT_LT(loopstages::PeakChildMegabytes(), 700 * loopstages::SanitizerFactor());
    }
}

}  // namespace
