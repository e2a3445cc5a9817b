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
#include "support/sanitized_build.h"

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
    size_t kept = 0;     // command states outside the live lists
    size_t carried = 0;  // stretches of copies that left a carried value, all flows together
    size_t edits = 0;    // records of its own, the most one flow holds
    size_t flows = 0;
    std::string each;  // per character: kept/carried/edits, for the failure's message
};

Held HeldIn(const json& dump) {
    Held held;
    for (const char* list : {"heroes", "charas"}) {
        for (const json& chara : dump[list]) {
            for (const json& flow : chara["flow"]["flowInsts"]) {
                const size_t carried = flow["carried"]["runs"].size();
                held.kept += flow["kept"].size();
                held.carried += carried;
                held.edits = std::max(held.edits, flow["edits"].size());
                ++held.flows;
                held.each += " " + std::to_string(flow["kept"].size()) + "/" +
                             std::to_string(carried) + "/" + std::to_string(flow["edits"].size());
            }
        }
    }
    return held;
}

// Plays the game copy's Meadow to play frame `frames` and reads its dump then.
json DumpAt(const GameCopy& game, int frames) {
    const std::string file = "at" + std::to_string(frames) + ".json";
    const loopstages::StageRun run =
        loopstages::PlayMeadow(game, frames, {"--dump", std::to_string(frames) + "," + file},
                               replaytest::TraceLines::kTextOnly);
    EXPECT_EQ(run.run.exitCode, 0) << run.run.stderrText;
    EXPECT_EQ(run.boxCount, 0) << run.boxes;
    std::ifstream in(game / file);
    if (!in) {
        ADD_FAILURE() << "no dump at frame " << frames;
        return json::object();
    }
    return json::parse(in);
}

// No flow was ended by the stage's flow bound.
void ExpectNoFlowEnded(const GameCopy& game) {
    std::ifstream report(game / "Report_Game.txt");
    const std::string lines((std::istreambuf_iterator<char>(report)), {});
    EXPECT_EQ(lines.find("flow state"), std::string::npos) << lines;
}

// A case of a table is named by its row.
template <class Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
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
    ExpectNoFlowEnded(m.game);
}

INSTANTIATE_TEST_SUITE_P(Shapes, StageRunState, ::testing::ValuesIn(kShapes), RowName<Shape>);

// Every command kind a crowd can loop for ever (loopstages::KindLoops(), the figures' stages
// "kind_*"): 300 Bats each "ループ 9999 × [the command, 0.2 s]", played to play frames 240 and
// 1,800 (20 and 150 copies run). Worked out by hand: a finished command of these kinds keeps
// nothing of its state (its next run writes all it reads), but the homing move, whose facing
// request is kept where it is not set-up's 0; a Bat after the hero asks to face the hero's side
// at every step, the same side for a stretch of copies while it does not pass the hero, so a Bat
// keeps a few stretches whatever the number of copies run. No flow ends at the stage's bound.
// Under the sanitizers, which run the 300 Bats some four times slower, the second look is at
// play frame 600 (50 copies): what is kept is the same at any number of copies.
constexpr int kKindLateFrame = QUORVEX_SANITIZED_BUILD ? 600 : 1800;

class EveryKindLooped : public ::testing::TestWithParam<loopstages::KindLoop> {};

TEST_P(EveryKindLooped, KeepsAFewStretchesAtMostOverPlay) {
    const loopstages::KindLoop& k = GetParam();
    const GameCopy game;
    ASSERT_TRUE(loopstages::WriteStage(game, {.stage = loopstages::Stage::KindLooped,
                                              .name = k.name,
                                              .hitLevel = kOneStepAFrame,
                                              .kind = &k}));
    const Held early = HeldIn(DumpAt(game, 240));
    const Held late = HeldIn(DumpAt(game, kKindLateFrame));
    for (const Held& at : {early, late}) {
        EXPECT_EQ(at.kept, 0u) << at.each;
        EXPECT_EQ(at.edits, 0u) << at.each;
        if (k.carries)
            EXPECT_LE(at.carried, 4 * at.flows) << at.each;
        else
            EXPECT_EQ(at.carried, 0u) << at.each;
    }
    EXPECT_EQ(late.flows, early.flows);
    ExpectNoFlowEnded(game);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKindLooped, ::testing::ValuesIn(loopstages::KindLoops()),
                         RowName<loopstages::KindLoop>);

// Bats each "ループ 999 × [アレンジ, 移動 carrying an 8 KB text]", both non-blocking, the move's
// target X of 5 blocks arranged to stage variable 1 (0: nothing sets it). Worked out by hand:
// a Bat's first step runs all 999 copies; each arrangement changes the move after it, so each
// Bat holds 999 records of its own, each with target X 0 and the 8 KB text of the record as
// written, which it shares: 305 Bats hold 304,695 records and stay well inside the stage's
// bound (256 MB), where copies of the text would take 2.4 GB. No flow ends there.
struct ArrangedCrowd {
    const char* name;
    loopstages::Stage stage;
    int bats;
    bool dump;  // the dump of 305 Bats' records would be some 300 MB: the report tells for them
};

void PrintTo(const ArrangedCrowd& a, std::ostream* os) {
    *os << a.name;
}

const ArrangedCrowd kArrangedCrowds[] = {
    {"one_bat", loopstages::Stage::ArrangedTextBat, 1, true},
    {"forty_bats", loopstages::Stage::FortyArrangedTextBats, 40, true},
    {"three_hundred_five_bats", loopstages::Stage::ArrangedTextBats, 305, false},
};

class ArrangedTextCrowd : public ::testing::TestWithParam<ArrangedCrowd> {};

TEST_P(ArrangedTextCrowd, HoldsTheChangedNumbersAndSharesTheText) {
    const ArrangedCrowd& a = GetParam();
    const GameCopy game;
    ASSERT_TRUE(loopstages::WriteStage(game, a.stage, kOneStepAFrame));
    constexpr int kFrames = 120;
    const loopstages::StageRun run = loopstages::PlayMeadow(
        game, kFrames,
        a.dump ? std::vector<std::string>{"--dump", std::to_string(kFrames) + ",at.json"}
               : std::vector<std::string>{},
        replaytest::TraceLines::kTextOnly);
    ASSERT_EQ(run.run.exitCode, 0) << run.run.stderrText;
    EXPECT_EQ(run.boxCount, 0) << run.boxes;
    ExpectNoFlowEnded(game);
    if (!a.dump) return;
    std::ifstream in(game / "at.json");
    ASSERT_TRUE(in) << "no dump";
    const json dump = json::parse(in);
    // A Bat placed beyond the activation range has not run yet at this frame: it holds nothing.
    int bats = 0;
    int awake = 0;
    for (const json& chara : dump["charas"]) {
        for (const json& flow : chara["flow"]["flowInsts"]) {
            ++bats;
            if (flow["edits"].empty()) continue;
            ++awake;
            ASSERT_EQ(flow["edits"].size(), 999u);
            for (const json& edit : flow["edits"]) {
                const json record = json::parse(edit["record"].get<std::string>());
                ASSERT_EQ(record["move"]["targetXBlocks"], 0);
                ASSERT_EQ(record["text"]["bytes"], 8192);
            }
        }
    }
    EXPECT_EQ(bats, a.bats);
    EXPECT_GE(awake, 1);
}

INSTANTIATE_TEST_SUITE_P(Crowds, ArrangedTextCrowd, ::testing::ValuesIn(kArrangedCrowds),
                         RowName<ArrangedCrowd>);

// The hero's x in the trace at the last play frame of a run.
double HeroXAtEnd(const loopstages::StageRun& run) {
    double x = -1;
    for (const json& line : run.run.lines)
        if (line.contains("hero") && line["hero"].is_object()) x = line["hero"]["x"].get<double>();
    return x;
}

// The hero walks right for 100 frames beside crowds whose flows ask much of the stage's bound:
// two Bats of a million non-blocking moves a step (each needs some 150 MB of live state: one
// fits, the other's flow ends), and 305 Bats arranging moves that carry 8 KB texts (2.4 GB of
// records, were the texts copied). Whatever the bound refuses the crowd, the hero's walk is the
// walk of the empty Meadow, to the dot.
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
