// What a finished command keeps for its next run is all that run reads of it. For every kind
// that uses its state, on real characters of a small stage: a command runs to its end, then
// runs again either from the state it was left in or from that state with every field its kind
// does not carry (CharaCmdRow::carried) scrambled, and the two second runs move the character
// and the command alike, step by step. The fields set-up makes (time, speeds, direction,
// radius, angles) are the same after a run as set-up made them, so a finished command that
// carries nothing differs from set-up in nothing, and a loop of it keeps nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/state_compare.h"
#include "engine/cmd_table.h"
#include "engine/flow_cmds.h"
#include "engine/flow_step.h"
#include "move_rig.h"

namespace {

// The fields the start handlers make from the record and the set-up's facts.
constexpr std::array<std::string_view, 7> kMadeAtSetUp = {"time",   "speed",     "speed2", "dir",
                                                          "radius", "angleFrom", "angleTo"};

bool Listed(std::string_view name, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Every field a run of `kind` may not read from an earlier run, set to values no run makes;
// its time left stays 0, which makes it finished.
void Scramble(cCmdInst& cmd, int kind) {
    const std::span<const std::string_view> carried = FindCharaCmd(kind)->carried;
    state::ForEachMember(cmd, [&](const char* name, auto& member) {
        const std::string_view n(name);
        if (n == "index" || n == "done" || n == "rest" || Listed(n, carried) ||
            Listed(n, kMadeAtSetUp))
            return;
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, std::vector<cHomingPoint>>)
            member = {{-999, 777}, {31337, -5}, {4, 4}};
        else if constexpr (std::is_floating_point_v<T>)
            member = -1234.5;
        else
            member = static_cast<T>(97);
    });
}

struct KeptCase {
    const char* name;
    int kind;
    int flight;  // 1 floats
    bool fixedFacing;
    std::function<void(cEdCommand&)> record;
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

// Where the character is and how long the command has left, after each step of a run, and
// what the command keeps at its end.
struct Seen {
    double x, y;
    int facing;
    int32_t rest;
    cCmdInst kept;
};

// Runs the case's command twice on a fresh stage; `between` may change the state the first
// run left. What the second run saw, step by step.
std::vector<Seen> SecondRun(const KeptCase& k, const std::function<void(cCmdInst&)>& between,
                            cCmdInst* afterFirst = nullptr, cCmdInst* setUp = nullptr) {
    MoveRig rig(24, 12);
    rig.FloorRow(9, 0, 23);
    const int self = rig.Place(6, 8, k.flight, 1, 1, k.fixedFacing);
    rig.Place(14, 6, 1, 0, 0);  // the target, across the stage and higher
    rig.Start();
    cChara& c = rig.Chara(self);
    c.SetTarget(0, &rig.Chara(self + 1));
    cEdCommand cmd = MoveCmd(k.kind, 6, 25);
    if (k.record) k.record(cmd);
    rig.Give(c, cmd);
    EXPECT_GT(rig.RunToEnd(c, 400), 0);
    cFlowInst& flow = c.flow.vFlowInsts[0];
    cCmdInst& live = *LiveCmd(flow, 0);
    if (afterFirst) *afterFirst = live;
    if (setUp) *setUp = SetUpCmd(flow, 0);
    between(live);
    std::vector<Seen> seen;
    for (int step = 0; step < 400; ++step) {
        const bool done = rig.Step(c);
        const cCmdInst& now = *LiveCmd(flow, 0);
        seen.push_back({c.mv.dX, c.mv.dY, c.mv.nFacing, now.nRest, KeptState(flow, now)});
        if (done) break;
    }
    return seen;
}

class FinishedCommandKeeps : public testing::TestWithParam<KeptCase> {};

TEST_P(FinishedCommandKeeps, AllItsNextRunReads) {
    const KeptCase& k = GetParam();
    cCmdInst afterFirst, setUp;
    const std::vector<Seen> whole = SecondRun(
        k, [](cCmdInst&) {}, &afterFirst, &setUp);
    const std::vector<Seen> scrambled = SecondRun(k, [&](cCmdInst& cmd) { Scramble(cmd, k.kind); });
    ASSERT_EQ(whole.size(), scrambled.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(whole[i].x, scrambled[i].x);
        EXPECT_EQ(whole[i].y, scrambled[i].y);
        EXPECT_EQ(whole[i].facing, scrambled[i].facing);
        EXPECT_EQ(whole[i].rest, scrambled[i].rest);
        // Once finished, both keep the same.
        if (whole[i].rest == 0) {
            EXPECT_TRUE(SameCmdState(whole[i].kept, scrambled[i].kept));
        }
    }
    // A run leaves what set-up made as it was.
    EXPECT_TRUE(state::SameMembers(
        afterFirst, setUp, [](std::string_view name) { return !Listed(name, kMadeAtSetUp); }));
}

cEdMove& Move(cEdCommand& cmd) {
    return *cmd.move;
}

// Each move and the kinds with a per-run counter, in the situations that reach their state.
const KeptCase kCases[] = {
    {"wait", CCMD_WAIT, 1, false, nullptr},
    {"straight_floating", CCMD_STRAIGHT_MOVE, 1, false,
     [](cEdCommand& c) { Move(c).nDirection = 3; }},
    {"straight_angled_walker", CCMD_STRAIGHT_MOVE, 0, false,
     [](cEdCommand& c) { Move(c).nAngle = 30; }},
    {"straight_to_point", CCMD_STRAIGHT_MOVE, 1, false,
     [](cEdCommand& c) {
         Move(c).nMoveMode = 1;
         Move(c).nTargetXBlocks = 3;
         Move(c).nTargetYBlocks = -2;
     }},
    {"straight_reversed_on_turn", CCMD_STRAIGHT_MOVE, 1, true,
     [](cEdCommand& c) { Move(c).bReverseWithFacing = 1; }},
    {"ground_turn", CCMD_GROUND_TURN_MOVE, 0, false, nullptr},
    {"circle", CCMD_CIRCLE_MOVE, 1, false,
     [](cEdCommand& c) {
         Move(c).nHoming = 3;
         Move(c).nEndAngle = 270;
     }},
    {"charge_floating", CCMD_CHARGE_MOVE, 1, false, nullptr},
    {"charge_walker_angled", CCMD_CHARGE_MOVE, 0, false,
     [](cEdCommand& c) { Move(c).nAngle = 45; }},
    {"homing_every_step", CCMD_HOMING_MOVE, 1, false, nullptr},
    {"homing_delayed", CCMD_HOMING_MOVE, 1, false, [](cEdCommand& c) { Move(c).nHoming = 3; }},
    {"homing_walker", CCMD_HOMING_MOVE, 0, false, [](cEdCommand& c) { Move(c).nHoming = 2; }},
    {"avoid_edges", CCMD_OFFSCREEN_AVOID_MOVE, 1, false, nullptr},
    {"cancel_move", CCMD_CANCEL_MOVE, 1, false, nullptr},
    {"turn_to_target", CCMD_TURN, 0, true, [](cEdCommand& c) { c.params[0] = 2; }},
    {"jump", CCMD_JUMP, 0, false, [](cEdCommand& c) { c.params[2] = 4; }},
};

INSTANTIATE_TEST_SUITE_P(EveryKindWithState, FinishedCommandKeeps, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every name a row says its kind carries is a field of the command's state.
TEST(FinishedCommandKeeps, CarriedNamesAreFieldsOfTheState) {
    std::vector<std::string> fields;
    cCmdInst any;
    state::ForEachMember(any, [&](const char* name, auto&) { fields.emplace_back(name); });
    for (const CharaCmdRow& row : kCharaCmds)
        for (std::string_view name : row.carried)
            EXPECT_NE(std::find(fields.begin(), fields.end(), name), fields.end())
                << row.label << ": " << name;
}

}  // namespace
