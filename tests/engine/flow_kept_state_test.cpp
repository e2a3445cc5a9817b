// What a finished command keeps for its next run is all that run reads of it. For every kind
// that uses its state, on real characters of a small stage: a command runs to its end, then
// runs again either from the state it was left in or from that state with every field but the
// one its kind carries (CharaCmdRow::carried) scrambled, and the two second runs move the character
// and the command alike, step by step. The fields set-up makes (time, speeds, direction,
// radius, angles) are the same after a run as set-up made them, so a finished command that
// carries nothing differs from set-up in nothing, and a loop of it keeps nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/state_compare.h"
#include "cmd_state_compare.h"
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
    int32_t cCmdInst::*const carried = FindCharaCmd(kind)->carried;
    const void* kept = carried ? &(cmd.*carried) : nullptr;
    state::ForEachMember(cmd, [&](const char* name, auto& member) {
        const std::string_view n(name);
        if (n == "index" || n == "done" || n == "rest" || &member == kept ||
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

// A homing move on a floating Bat, with the target to its right, left or held on both axes: a
// run's last step asks to face the target's side, 2 right or 1 left (both axes held: 0, no
// request, which set-up gives too). Once the command leaves the live list its flow keeps that
// one value and nothing else; the command made again for its next run starts from it, as the
// command that never left does.
struct CarriedCase {
    const char* name;
    int targetColumn;
    bool holdBothAxes;
    int32_t facingReq;  // the request the run leaves, and its next run starts from
};

void PrintTo(const CarriedCase& c, std::ostream* os) {
    *os << c.name;
}

class FacingRequestCarried : public testing::TestWithParam<CarriedCase> {};

TEST_P(FacingRequestCarried, ToTheNextRunAndNothingElse) {
    const CarriedCase& k = GetParam();
    MoveRig rig(24, 12);
    const int self = rig.Place(8, 6, 1, 1);
    rig.Place(k.targetColumn, 6, 1, 0, 0);
    rig.Start();
    cChara& c = rig.Chara(self);
    c.SetTarget(0, &rig.Chara(self + 1));
    cEdCommand cmd = MoveCmd(CCMD_HOMING_MOVE, 2, 10);
    cmd.move->bHoldX = k.holdBothAxes ? 1 : 0;
    cmd.move->bHoldY = k.holdBothAxes ? 1 : 0;
    rig.Give(c, cmd);
    ASSERT_GT(rig.RunToEnd(c, 400), 0);
    cFlowInst& flow = c.flow.vFlowInsts[0];
    const cCmdInst left = *LiveCmd(flow, 0);
    EXPECT_EQ(left.nFacingReq, k.facingReq);
    // The walk passes the finished command: it leaves the live list.
    flow.nCur = 1;
    ASSERT_TRUE(SettleLastLive(flow));
    EXPECT_TRUE(flow.vLive.empty());
    EXPECT_TRUE(flow.vKept.empty());
    if (k.facingReq == 0) {
        EXPECT_TRUE(flow.vCarried.Empty());
    } else {
        ASSERT_EQ(flow.vCarried.Runs().size(), 1u);
        EXPECT_EQ(flow.vCarried.Runs()[0].nFrom, 0);
        EXPECT_EQ(flow.vCarried.Runs()[0].nTo, 1);
        EXPECT_EQ(flow.vCarried.Runs()[0].nValue, k.facingReq);
    }
    EXPECT_EQ(flow.held.Held(), HolderBytes(flow));
    // Made again for its next run: what set-up gives, with the request carried.
    flow.nCur = 0;
    const cCmdInst again = *LiveCmd(flow, 0);
    EXPECT_EQ(again.nFacingReq, k.facingReq);
    EXPECT_TRUE(SameCmdState(again, KeptState(flow, left)));
}

const CarriedCase kCarriedCases[] = {
    {"target_right", 16, false, 2},
    {"target_left", 2, false, 1},
    {"both_axes_held", 16, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Homing, FacingRequestCarried, testing::ValuesIn(kCarriedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stretches of places that left the same value cost one entry; a value set-up gives costs none.
TEST(CarriedValues, KeepStretchesOfTheSameValue) {
    cCarriedValues values;
    for (int32_t place = 0; place < 9999; ++place) values.Put(place, 2);
    ASSERT_EQ(values.Runs().size(), 1u);
    // The walk meets the places again in order with another value: the stretch of the new
    // value grows as the old one shrinks.
    for (int32_t place = 0; place < 5000; ++place) values.Put(place, 1);
    ASSERT_EQ(values.Runs().size(), 2u);
    EXPECT_EQ(values.Find(4999).value_or(-1), 1);
    EXPECT_EQ(values.Find(5000).value_or(-1), 2);
    EXPECT_FALSE(values.Find(9999).has_value());
    // A place in the middle set apart, then joined back.
    values.Put(7000, 1);
    EXPECT_EQ(values.Runs().size(), 4u);
    values.Put(7000, 2);
    EXPECT_EQ(values.Runs().size(), 2u);
    // Places going back to set-up are forgotten.
    EXPECT_TRUE(values.Erase(0));
    EXPECT_FALSE(values.Find(0).has_value());
    EXPECT_TRUE(values.Erase(6000));
    EXPECT_EQ(values.Runs().size(), 3u);
    EXPECT_FALSE(values.Erase(6000));
    for (int32_t place = 0; place < 9999; ++place) values.Erase(place);
    EXPECT_TRUE(values.Empty());
    EXPECT_EQ(values.HeldBytes(), 0);
}

}  // namespace
