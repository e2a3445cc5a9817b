// Key sequences on pad 0's event lists: gaps between steps, the one-frame-later attempt and
// its look-ahead, facing-relative steps, repeat and once-per-entry flows, the hold of a group,
// histories longer than the 32 runs kept, and the hold lengths of the three key modes.
#include "engine/key_sequence.h"
#include "actors/flow_runner.h"
#include "data/behaviour/command_kinds.h"
#include "engine/trigger.h"
#include "logic_fixture.h"

namespace {

constexpr int kDown = 4, kRight = 2, kLeft = 1;
constexpr int kButton1 = 11, kButton2 = 12, kButton3 = 13;  // button bits 0, 1, 2
constexpr int16_t kZ = 1, kX = 2;

cEdKeyStep Press(int channel, int minHold = 1, int maxHold = 99) {
    cEdKeyStep s;
    s.keyStates[static_cast<size_t>(channel)] = 1;
    s.nMinHold = static_cast<int16_t>(minHold);
    s.nMaxHold = static_cast<int16_t>(maxHold);
    return s;
}
cEdKeyStep PressAnyLength(int channel) {
    cEdKeyStep s = Press(channel);
    s.bAnyHold = 1;
    return s;
}
cEdKeyStep Release(int channel) {
    cEdKeyStep s;
    s.keyStates[static_cast<size_t>(channel)] = 2;
    return s;
}

class KeySequenceTest : public LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        Pad(0, 0, 5);  // a quiet pad before anything is typed
    }
    // A flow of trigger "常時" with these steps and gap, one zero-time command.
    void Give(std::vector<cEdKeyStep> steps, int gap = 3, bool repeat = false, int group = 0,
              int extraFlowSteps = 0) {
        cEdFlow f = FlowOf({Cmd(CCMD_WAIT)}, TRIG_ALWAYS, group);
        f.keySteps = std::move(steps);
        f.nKeyTolerance = static_cast<uint8_t>(static_cast<int8_t>(gap));
        f.bKeyRepeat = repeat ? 1 : 0;
        self.flow = {};
        std::vector<cEdFlow> flows{f};
        if (extraFlowSteps > 0) {
            std::vector<cEdCommand> cmds(static_cast<size_t>(extraFlowSteps), Cmd(CCMD_WAIT));
            flows.push_back(FlowOf(cmds, TRIG_ALWAYS, group));
        }
        SetupFlows(self, cFlowList(std::move(flows)), 0, -1);
    }
    bool Matches() {
        cFlowInst& f = self.flow.vFlowInsts[0];
        return MatchKeySequenceSteps(self, f, f.pFlow->keySteps,
                                     static_cast<int8_t>(f.pFlow->nKeyTolerance), world.pad);
    }
    // A frame of one logic step on the pad state: flags cleared, "常時" fired, the flow pass.
    void Frame(int16_t dir, int16_t buttons) {
        Pad(dir, buttons);
        ClearFlowFlags(self);
        FireTrigger(self, TRIG_ALWAYS);
        RunFlowPass(self, 0);
    }
    int Starts(int flow) const {
        int n = 0;
        for (const EngineEvent& e : host.events)
            if (e.kind == EngineEvent::kFlowStart && e.nFlow == flow) ++n;
        return n;
    }
};

TEST_F(KeySequenceTest, GapBetweenSteps) {
    struct Case {
        int neutralFrames, gap;
        bool expected;
    } cases[] = {{0, 0, true},  {1, 0, false}, {1, 1, true},  {1, 2, true}, {1, -1, false},
                 {2, 1, false}, {2, 2, true},  {0, -1, true}, {3, 2, false}};
    for (const Case& k : cases) {
        world.pad.ResetKeyEvents();
        Pad(0, 0, 5);
        Pad(KEY_DOWN, 0, 3);
        Pad(0, 0, k.neutralFrames);
        Pad(KEY_RIGHT, 0, 2);
        Give({PressAnyLength(kDown), Press(kRight)}, k.gap);
        EXPECT_EQ(Matches(), k.expected) << k.neutralFrames << " neutral, gap " << k.gap;
    }
}

TEST_F(KeySequenceTest, PressedTogetherCountsAsInOrderOnlyWithoutTheLookAhead) {
    Pad(0, kZ | kX, 2);  // both pressed in the same frame
    struct Case {
        int gap, noLookahead, secondMinHold;
        bool expected;
    } cases[] = {
        {-1, 0, 1, false},  // the later step matches one frame in as well: one press, not two
        {-1, 1, 1, true},   // older projects do not look
        {0, 1, 1, false},   // no gap: no attempt at all
        {-1, 0, 2, true},   // the later step needs 2 frames, so one frame in it does not match
        {2, 0, 1, false},
    };
    for (const Case& k : cases) {
        SystemData.bCompat669 = k.noLookahead;
        Give({PressAnyLength(kButton1), Press(kButton2, k.secondMinHold)}, k.gap);
        EXPECT_EQ(Matches(), k.expected) << k.gap << " " << k.noLookahead << " " << k.secondMinHold;
    }
}

TEST_F(KeySequenceTest, FacingRelativeStepsMirrorLeftAndRight) {
    cEdKeyStep forward = PressAnyLength(kRight);
    forward.bFacingRelative = 1;
    Give({forward});
    Pad(KEY_LEFT);
    self.mv.nFacing = 0;
    EXPECT_TRUE(Matches()) << "facing left, forward is left";
    self.mv.nFacing = 1;
    EXPECT_FALSE(Matches());
    Pad(0);
    Pad(KEY_RIGHT);
    EXPECT_TRUE(Matches());
    self.mv.nFacing = 0;
    EXPECT_FALSE(Matches());
    Give({PressAnyLength(kRight)});
    EXPECT_TRUE(Matches()) << "a step that is not facing-relative is not mirrored";
    (void)kLeft;
}

TEST_F(KeySequenceTest, RepeatFlowsRestartWhileHeldOthersOncePerEntry) {
    host.recordEvents = true;
    for (bool repeat : {false, true}) {
        host.events.clear();
        Give({PressAnyLength(kButton1)}, 3, repeat);
        for (int i = 0; i < 4; ++i) Frame(0, kZ);
        Frame(0, 0);
        Frame(0, kZ);
        EXPECT_EQ(Starts(0), repeat ? 5 : 2) << repeat;
    }
}

TEST_F(KeySequenceTest, AnEntryStillHeldHoldsItsGroup) {
    host.recordEvents = true;
    // Flow 0: the key flow of group 2; flow 1: a long flow of the same group without keys.
    Give({PressAnyLength(kButton1)}, 3, false, 2, 30);
    Frame(0, kZ);
    EXPECT_EQ(Starts(0), 1);
    EXPECT_EQ(Starts(1), 0);
    for (int i = 0; i < 3; ++i) Frame(0, kZ);
    EXPECT_EQ(Starts(0), 1);
    EXPECT_EQ(Starts(1), 0) << "the held entry keeps the group taken";
    Frame(0, 0);
    EXPECT_EQ(Starts(1), 1);
}

TEST_F(KeySequenceTest, HistoriesLongerThanTheRunsKept) {
    for (int i = 0; i < 40; ++i) {
        Pad(0, kZ);
        Pad(0, 0);
    }
    for (int pairs : {15, 16, 17, 20}) {
        std::vector<cEdKeyStep> steps;
        for (int i = 0; i < pairs; ++i) {
            steps.push_back(Press(kButton1, 1, 1));
            steps.push_back(Release(kButton1));
        }
        Give(steps);
        EXPECT_EQ(Matches(), pairs <= 16) << pairs << " presses need " << 2 * pairs << " runs";
    }
    KeyCursors cursors = KeyCursorsAtPresent(world.pad);
    ShiftKeyCursor(cursors, -100000, world.pad);
    EXPECT_EQ(cursors[kButton1].x, cInput::kEventRuns - 1);
    ShiftKeyCursor(cursors, 200000, world.pad);
    EXPECT_EQ(cursors[kButton1].x, 0);
}

TEST_F(KeySequenceTest, HoldLengthOfEachKeyMode) {
    Pad(0, kZ, 3);
    Pad(0, kZ | kX, 2);
    cEdKeyStep both = PressAnyLength(kButton1);
    both.keyStates[kButton2] = 1;
    const KeyCursors at = KeyCursorsAtPresent(world.pad);
    struct Case {
        int mode;
        bool expected;
        int64_t held;
    } cases[] = {{0, true, 2}, {1, true, 5}, {2, false, 2}, {9, true, 5}};
    for (const Case& k : cases) {
        both.nKeyMode = static_cast<uint8_t>(k.mode);
        int64_t held = -1;
        EXPECT_EQ(MatchKeyStepAt(self, both, at, world.pad, held), k.expected) << k.mode;
        EXPECT_EQ(held, k.held) << k.mode;
    }
    cEdKeyStep oneOf = both;
    oneOf.keyStates[kButton3] = 1;
    oneOf.keyStates[kButton2] = 0;
    oneOf.nKeyMode = 2;
    int64_t held = 0;
    EXPECT_TRUE(MatchKeyStepAt(self, oneOf, at, world.pad, held));
    EXPECT_EQ(held, 5);
    cEdKeyStep nothing;
    EXPECT_TRUE(MatchKeyStepAt(self, nothing, at, world.pad, held));
    EXPECT_EQ(held, 0);
}

TEST_F(KeySequenceTest, CurrentDirectionChannel) {
    EXPECT_EQ(GetInputDirChannel(world.pad), 0);
    Pad(KEY_LEFT | KEY_UP);
    EXPECT_EQ(GetInputDirChannel(world.pad), 5);
    Pad(KEY_DOWN);
    EXPECT_EQ(GetInputDirChannel(world.pad), 4);
}

}  // namespace
