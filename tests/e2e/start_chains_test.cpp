// Stage-start flows called as subroutines, played by qvplay in the Meadow of a copy of the
// default game (tests/e2e/loop_stages.h): chains, call trees and loops of starts run whole with
// no box, and only a runaway (a cycle of flows that start each other, or starts that fan out
// level after level) meets the bound of nested starts, with one box that says which it was.
//
// How the counts are worked out. A start of a stage-start flow ("開始" of "フローの操作") runs
// its non-blocking commands of kind "フローの操作" and after at once and ends it; a "開始"
// among them runs the started flow's the same way before the next command. A flow is not
// started again while it runs further up that path. The start trigger fires on the hero, then
// on each placed character in order, starting each of its stage-start flows in list order
// unless it was started in this frame already (a flow started within another's run was). Each
// counted command adds 1 to a stage variable; the counts are read from the trace at play
// frame 5, after the set-up and the first steps of play.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "data/behaviour/command_kinds.h"
#include "data/behaviour/flow_limits.h"
#include "data/behaviour/trigger_kinds.h"
#include "loop_stages.h"
#include "replay_tools.h"

namespace {

using loopstages::Commands;
using loopstages::json;

constexpr int kCheckFrame = 5;
constexpr int kTotalVar = 999;  // every run of the shape counted once more

// The commands a shape is made of, non-blocking and of no time.
class Parts {
public:
    explicit Parts(const Commands& c) : c_(c) {}

    json Count(int var) const { return NonBlocking(c_.AddToStageVar(var)); }
    // "開始" of the flows of ID `id` on the character itself (`target` 0) or target 1..4.
    json StartId(int id, int target = 0) const { return FlowOp({0, 2, id, target}); }
    // "開始" of every other flow of the character.
    json StartOthers() const { return FlowOp({0, 1, 0, 0}); }
    // "ターゲットの設定": target 1 = the character whose definition's ID is `charaId`, searched
    // on every side.
    json TargetChara(int charaId) const {
        json cmd = NonBlocking(c_.Wait(0));
        cmd["kind"] = CCMD_SET_TARGET;
        std::vector<int> params(16, 0);
        params[1] = 3;  // by the criteria
        params[3] = 1;  // every side
        params[9] = 1;  // filtered by the ID
        params[10] = charaId;
        cmd["params"] = params;
        return cmd;
    }
    json StageStartFlow(int id, const json& commands) const {
        json flow = Always(commands);
        flow["trigger"] = TRIG_STAGE_START;
        flow["flowId"] = id;
        return flow;
    }
    // A flow that runs always ("常時"), of no ID and no group.
    json Always(const json& commands) const {
        json flow = c_.Flow(commands);
        flow["flowId"] = 0;
        flow["group"] = 0;
        flow["conds"] = json::array();
        flow["keySteps"] = json::array();
        return flow;
    }
    const Commands& Base() const { return c_; }

private:
    static json NonBlocking(json cmd) {
        cmd["parallel"] = 1;
        cmd["time"] = 0;
        return cmd;
    }
    json FlowOp(const std::vector<int>& params) const {
        json cmd = NonBlocking(c_.Wait(0));
        cmd["kind"] = CCMD_FLOW_OP;
        cmd["params"] = params;
        return cmd;
    }
    const Commands& c_;
};

// The box of the bound met, if any, and what it says of a cycle and of a fan-out.
enum class Box { kNone, kCycle, kFanOut };
constexpr const char* kBoundText = "上限（1048576 回）";
constexpr const char* kCycleText = "互いに開始し合い";
constexpr const char* kFanOutText = "枝分かれして増え続け";

struct Shape {
    const char* name;
    // Builds the definitions into the palette and places them; the placed characters.
    std::function<std::vector<json>(const Parts&, json& palette, const json& stage)> build;
    std::map<int, int> counts;  // stage variable -> its count at kCheckFrame (0: bounded)
    Box box;
};

void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name;
}

// Characters of these flow lists (definition IDs 1, 2, ...) on the first screen, in order.
std::vector<json> PlaceDefinitions(json& palette, const json& stage,
                                   const std::vector<json>& flowLists) {
    std::vector<json> placed;
    for (size_t k = 0; k < flowLists.size(); ++k) {
        const int def = loopstages::AddCharaDef(palette, loopstages::kBatDef, flowLists[k]);
        palette["record"]["charas"][def]["charaId"] = static_cast<int>(k) + 1;
        placed.push_back(loopstages::Placed(stage, def,
                                            loopstages::kHeroCellX + 4 + static_cast<int>(k),
                                            loopstages::kGroundCellY - 6));
    }
    return placed;
}

// 75 flows, 15 (IDs 1..15) on each of 5 characters: flow j counts in variable 15(k-1) + j and
// starts ID j+1; the 15th of character k targets character k+1 and starts its ID 1. The
// trigger starts character 1's ID 1, whose run runs the whole chain, one run each; every other
// flow was started within it and is passed over. Each of the 75 variables counts 1.
std::vector<json> ChainAcrossFiveCharacters(const Parts& p, json& palette, const json& stage) {
    std::vector<json> lists;
    for (int k = 1; k <= 5; ++k) {
        json flows = json::array();
        for (int j = 1; j <= 15; ++j) {
            json commands = json::array({p.Count(15 * (k - 1) + j), p.Count(kTotalVar)});
            if (j < 15) {
                commands.push_back(p.StartId(j + 1));
            } else if (k < 5) {
                commands.push_back(p.TargetChara(k + 1));
                commands.push_back(p.StartId(1, 1));
            }
            flows.push_back(p.StageStartFlow(j, commands));
        }
        lists.push_back(flows);
    }
    return PlaceDefinitions(palette, stage, lists);
}

// Two flows of each ID 1..7, listed by ID; a flow of ID L counts in variable L and starts both
// flows of ID L+1. The trigger starts both ID-1 flows (nothing started the second); a run of
// an ID-L flow runs each ID-(L+1) flow once, so the flows of ID L run 2^L times: 2, 4, ...,
// 128, 254 in all.
std::vector<json> CallTreeOfDepthSeven(const Parts& p, json& palette, const json& stage) {
    json flows = json::array();
    for (int id = 1; id <= 7; ++id) {
        json commands = json::array({p.Count(id), p.Count(kTotalVar)});
        if (id < 7) commands.push_back(p.StartId(id + 1));
        flows.push_back(p.StageStartFlow(id, commands));
        flows.push_back(p.StageStartFlow(id, commands));
    }
    return PlaceDefinitions(palette, stage, {flows});
}

// An always-running flow "ループ 400 × [開始 ID 1]" then a minute's wait, beside a stage-start
// flow of ID 1 that counts in variable 1 and starts the three of ID 2, which count in 2, 3 and
// 4. The trigger runs the ID-1 flow once (and the three within it); the first play step runs
// the 400 starts from outside, each running it and the three again: 401 each.
std::vector<json> LoopOfFourHundredStarts(const Parts& p, json& palette, const json& stage) {
    const Commands& c = p.Base();
    json loop = p.Always(json::array({c.Loop(400, 1), p.StartId(1), c.Wait(600)}));
    json flows = json::array({loop});
    flows.push_back(p.StageStartFlow(1, json::array({p.Count(1), p.StartId(2)})));
    for (int var = 2; var <= 4; ++var)
        flows.push_back(p.StageStartFlow(2, json::array({p.Count(var)})));
    return PlaceDefinitions(palette, stage, {flows});
}

// n stage-start flows that each count in variable 1 and start all the others: the first runs
// once, each of the n-1 others within it, each of the n-2 left within each of those, ...:
// 1 + (n-1) + (n-1)(n-2) + ... + (n-1)! runs. 8 flows: 1 + 7 + 42 + 210 + 840 + 2,520 + 5,040
// + 5,040 = 13,700, making 13,700 x 7 = 95,900 nested starts, whole. 20 flows would take
// years: a real cycle, bounded.
std::function<std::vector<json>(const Parts&, json&, const json&)> EachStartingAllOthers(int n) {
    return [n](const Parts& p, json& palette, const json& stage) {
        json flows = json::array();
        for (int i = 0; i < n; ++i)
            flows.push_back(p.StageStartFlow(1, json::array({p.Count(1), p.StartOthers()})));
        return PlaceDefinitions(palette, stage, {flows});
    };
}

// Two flows of each ID 1..21 starting both of the next ID, as the call tree but 21 deep: no
// flow is ever started again along a path, but one start from outside would make 2 + 4 + ...
// + 2^21 nested runs. Each of the two ID-1 flows the trigger starts makes the bound's
// 1,048,576 nested runs in the order of calls: both flows of ID 2 and the whole tree under the
// first (2^(L-2) runs of ID L for L = 3..21, half by each of its two flows), 2 + 2^20 - 2. Each
// flow counts in a variable of its own (a variable holds at most 999,999): the flows of ID 1
// once each, of ID 2 twice, of ID L >= 3 2 x 2^(L-3) = 2^(L-2) times, 2,097,154 runs in all.
std::vector<json> FanOutOf21Levels(const Parts& p, json& palette, const json& stage) {
    json flows = json::array();
    for (int id = 1; id <= 21; ++id) {
        for (int copy = 0; copy < 2; ++copy) {
            json commands = json::array({p.Count(2 * (id - 1) + copy + 1)});
            if (id < 21) commands.push_back(p.StartId(id + 1));
            flows.push_back(p.StageStartFlow(id, commands));
        }
    }
    return PlaceDefinitions(palette, stage, {flows});
}

std::map<int, int> FanOutCounts() {
    std::map<int, int> counts;
    for (int id = 1; id <= 21; ++id)
        for (int copy = 0; copy < 2; ++copy)
            counts[2 * (id - 1) + copy + 1] = id == 1 ? 1 : id == 2 ? 2 : 1 << (id - 2);
    return counts;
}

std::map<int, int> ChainCounts() {
    std::map<int, int> counts;
    for (int var = 1; var <= 75; ++var) counts[var] = 1;
    counts[kTotalVar] = 75;
    return counts;
}

const Shape kShapes[] = {
    {"ChainOf75AcrossFiveCharacters", ChainAcrossFiveCharacters, ChainCounts(), Box::kNone},
    {"CallTreeOfDepth7",
     CallTreeOfDepthSeven,
     {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 128}, {kTotalVar, 254}},
     Box::kNone},
    {"LoopOf400StartsOfAFlowStartingThree",
     LoopOfFourHundredStarts,
     {{1, 401}, {2, 401}, {3, 401}, {4, 401}},
     Box::kNone},
    {"EightFlowsStartingEachOther", EachStartingAllOthers(8), {{1, 13700}}, Box::kNone},
    {"TwentyFlowsStartingEachOther", EachStartingAllOthers(20), {{1, 0}}, Box::kCycle},
    {"FanOutOf21Levels", FanOutOf21Levels, FanOutCounts(), Box::kFanOut},
};

class StartChains : public ::testing::TestWithParam<Shape> {};

TEST_P(StartChains, RunWholeUnlessARunawayMeetsTheBound) {
    const Shape& shape = GetParam();
    loopstages::MeadowGame meadow;
    ASSERT_TRUE(meadow.Read());
    const std::vector<json> placed = shape.build(Parts(meadow.c), meadow.palette, meadow.stage);
    loopstages::MakeQuiet(meadow.stage, 11, placed);
    ASSERT_TRUE(meadow.Write());

    const loopstages::StageRun run = loopstages::PlayMeadow(meadow.game, 250);
    ASSERT_TRUE(run.run.exitCode == 0 || run.run.exitCode == 3)
        << run.run.exitCode << run.run.stderrText;
    EXPECT_GE(run.playFrames, 20) << "the stage plays on";

    const json* vars = nullptr;
    for (const json& line : run.run.lines)
        if (line.value("playFrames", -1) == kCheckFrame && line.value("scene", -1) == 4)
            vars = &line["stageVars"];
    ASSERT_NE(vars, nullptr);
    for (const auto& [var, count] : shape.counts) {
        SCOPED_TRACE(var);
        const std::string key = std::to_string(var);
        const int got = vars->contains(key) ? (*vars)[key].get<int>() : 0;
        if (count != 0) {
            EXPECT_EQ(got, count);
            continue;
        }
        // Bounded: more than a run for each 19 nested starts (each run starts 19 flows),
        // never more than a run for each.
        EXPECT_GT(got, kMaxNestedStarts / 19);
        EXPECT_LE(got, 1 + kMaxNestedStarts);
    }

    const std::string& boxes = run.boxes;
    switch (shape.box) {
        case Box::kNone:
            EXPECT_EQ(run.boxCount, 0) << boxes;
            break;
        case Box::kCycle:
        case Box::kFanOut:
            EXPECT_EQ(run.boxCount, 1) << boxes;
            EXPECT_EQ(replaytest::Occurrences(boxes, kBoundText), 1) << boxes;
            EXPECT_EQ(replaytest::Occurrences(boxes, kCycleText), shape.box == Box::kCycle ? 1 : 0)
                << boxes;
            EXPECT_EQ(replaytest::Occurrences(boxes, kFanOutText),
                      shape.box == Box::kFanOut ? 1 : 0)
                << boxes;
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StartChains, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
