// Flows and key steps: trigger upgrades, names, test-play flows, key states, deep copies.
#include <gtest/gtest.h>

#include "behaviour_test_util.h"
#include "data/behaviour/flow.h"
#include "data_test_util.h"

using datatest::Bytes;
using datatest::ReadAt;
using datatest::ReadInto;

namespace {

TEST(Flow, TriggersOfOldFilesAreRenumbered) {
    struct Case {
        int32_t version;
        int trigger, group;
        int readTrigger, readGroup;
    } cases[] = {
        {131, 15, 0, 21, 0}, {131, 11, 0, 14, 0}, {131, 5, 0, 7, 0},   {131, 4, 0, 4, 0},
        {132, 15, 0, 17, 0}, {162, 0, 3, 0, 3},   {162, 3, 3, 3, 0},   {163, 3, 3, 3, 3},
        {163, 5, 0, 7, 0},   {164, 5, 0, 5, 0},   {761, 18, 0, 21, 0}, {762, 18, 0, 18, 0},
        {761, 17, 0, 17, 0}, {842, 21, 2, 21, 2},
    };
    for (const auto& c : cases) {
        cEdFlow f;
        f.nTrigger = c.trigger;
        f.nGroup = c.group;
        const cEdFlow r = ReadAt(f, c.version);
        EXPECT_EQ(r.nTrigger, c.readTrigger) << c.version << " trigger " << c.trigger;
        EXPECT_EQ(r.nGroup, c.readGroup) << c.version << " trigger " << c.trigger;
    }
}

TEST(Flow, LayoutsByVersionAndValuesOutOfRange) {
    cEdFlow f;
    f.strName = "named";
    f.bCauserAsTarget = 1;
    f.nCauserSlot = 2;
    f.nKeyTolerance = 9;
    EXPECT_EQ(rec::CountTexts<cEdFlow>(675), 0);
    EXPECT_EQ(rec::CountTexts<cEdFlow>(676), 1);
    struct Case {
        int32_t version;
        int causer, slot;
    } cases[] = {{761, 0, 0}, {762, 1, 0}, {766, 1, 0}, {767, 1, 2}, {842, 1, 2}};
    for (const auto& c : cases) {
        const cEdFlow r = ReadAt(f, c.version);
        EXPECT_EQ(r.strName, "") << c.version;  // names never survive a load
        EXPECT_EQ(r.bCauserAsTarget, c.causer) << c.version;
        EXPECT_EQ(r.nCauserSlot, c.slot) << c.version;
        EXPECT_EQ(r.nKeyTolerance, 9);
    }
    // Values the engine indexes with: a trigger 200 (never shifted by the signed tests) becomes
    // "none", an ID or group past Z / z and a slot past 4 become 0.
    f.nTrigger = 200;
    f.nFlowId = 27;
    f.nGroup = 255;
    f.nCauserSlot = 4;
    const cEdFlow r = ReadAt(f, 700);
    EXPECT_EQ(r.nTrigger, TRIG_FLOW_OP_ONLY);
    EXPECT_EQ(r.nFlowId, 0);
    EXPECT_EQ(r.nGroup, 0);
    EXPECT_EQ(r.nCauserSlot, 0);
}

TEST(Flow, KeyStepsHoldAsManyStatesAsStored) {
    EXPECT_EQ(cEdKeyStep().keyStates.size(), 19u);
    cEdKeyStep k;
    k.keyStates.assign(12, 1);
    k.nMinHold = -3;
    k.nKeyMode = 2;
    const cEdKeyStep r = ReadAt(k, 842);
    EXPECT_EQ(r.keyStates.size(), 12u);
    EXPECT_EQ(r.KeyState(11), 1);
    EXPECT_EQ(r.KeyState(18), 0);  // not stored: not tested
    EXPECT_EQ(r.KeyState(-1), 0);
    EXPECT_EQ(r.nMinHold, -3);
    EXPECT_EQ(r.nKeyMode, 2);

    // Hand-built: body, then the count and the states.
    const auto bytes = Bytes()
                           .I32(842)
                           .I32(5)
                           .U8(1)
                           .I16(2)
                           .I16(30)
                           .U8(0)
                           .U8(1)
                           .I32(0)
                           .I32(3)
                           .U8(2)
                           .U8(0)
                           .U8(1)
                           .data;
    cEdKeyStep h;
    ASSERT_TRUE(ReadInto(bytes, h).Ok());
    EXPECT_EQ(h.keyStates, (std::vector<uint8_t>{2, 0, 1}));
    EXPECT_EQ(h.nMaxHold, 30);
    // More than 256 states is damage.
    const auto many = Bytes().I32(842).I32(5).U8(1).I16(2).I16(30).U8(0).U8(1).I32(0).I32(300).data;
    EXPECT_EQ(ReadInto(many, h).result, LoadResult::Damaged);
}

TEST(Flow, TestPlayFlowsArePurgedUnlessKept) {
    cEdCommand command;
    command.nCmdSet = CMDSET_ITEM;
    command.nKind = ICMD_CHANGE_FLOW;
    for (int i = 0; i < 5; ++i) {
        cEdFlow f;
        f.nFlowId = i + 1;
        f.bTestPlay = (i == 1 || i == 3) ? 1 : 0;
        command.flows.push_back(f);
    }
    const cEdCommand purged = ReadAt(command, 842);
    ASSERT_EQ(purged.flows.size(), 3u);
    EXPECT_EQ(purged.flows[0].nFlowId, 1);
    EXPECT_EQ(purged.flows[1].nFlowId, 3);
    EXPECT_EQ(purged.flows[2].nFlowId, 5);

    ReadContext keep;
    keep.bKeepTestFlows = true;
    EXPECT_EQ(ReadAt(command, 842, keep).flows.size(), 5u);

    // The program's switch (started by the tool, or the project keeps them) is every load's
    // default.
    SetKeepTestFlows(true);
    EXPECT_EQ(ReadAt(command, 842).flows.size(), 5u);
    SetKeepTestFlows(false);
    EXPECT_EQ(ReadAt(command, 842).flows.size(), 3u);
}

TEST(Flow, CopiesAreDeep) {
    cEdFlow source;
    source.commands.resize(1);
    source.commands[0].shot.emplace();
    source.commands[0].shot->nPower = 5;
    source.commands[0].flows.resize(1);
    source.commands[0].flows[0].commands.resize(1);
    source.commands[0].flows[0].commands[0].nSound = 3;

    cEdFlow copy = source;
    copy.commands[0].shot->nPower = 9;
    copy.commands[0].flows[0].commands[0].nSound = 4;
    EXPECT_EQ(source.commands[0].shot->nPower, 5);
    EXPECT_EQ(source.commands[0].flows[0].commands[0].nSound, 3);
}

TEST(Flow, DeepNestingIsRefused) {
    // Flow -> command -> flow ... far deeper than any project.
    Bytes b;
    b.I32(842);
    const int levels = 200;
    for (int i = 0; i < levels; ++i) {
        // flow body (10 entries) + no name text... at 842 the flow has 10 plain and 1 text.
        b.I32(10).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(3).U8(0).I32(1).I32(1);
        b.I32(0).I32(0).I32(1);  // no conditions, no key steps, one command
        // command body: 8 entries and its text, no move, shot, condition list; one flow
        b.I32(8).U8(1).U8(1).I16(0).I16(0).U8(0).I16(0).U8(1).I16(0).I32(1).I32(1);
        b.I32(0).I32(0).I32(0).I32(1);
    }
    cEdFlow f;
    const LoadStatus status = ReadInto(b.data, f);
    EXPECT_EQ(status.result, LoadResult::Damaged);
    EXPECT_NE(status.detail.find("nested too deeply"), std::string::npos);
    EXPECT_NE(status.detail.find("commands[0].flows[0]"), std::string::npos);
}

}  // namespace
