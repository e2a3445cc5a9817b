// Block, character and item definitions: palette inheritance, old layouts and the repairs
// made while they load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "stage_test_util.h"

using namespace stagetest;

namespace {

// A stage whose only interesting content is what the test places, read back.
cStageData ReadPlaced(const cStageData& s, const Refs& refs, int32_t version = DATA_VERSION) {
    return MustRead<cStageData>(RawBytes(s, version), refs.refs);
}

TEST(BlockDefinition, PlacedBlockTakesFlaggedGroupsFromTheStagePalette) {
    Refs refs(CommonFixture());
    cStageData s = SmallStage();
    s.paletteBlocks[3].conds.resize(2);
    cEdBlock placed = Block(9, "own");
    placed.nInheritSource = INHERIT_STAGE;
    placed.inheritFlags[0] = placed.inheritFlags[1] = placed.inheritFlags[8] = 1;
    struct Case {
        int16_t index;
        bool inherits;
        int8_t wantSource;
        int16_t wantIndex;
    };
    // Five palette blocks: index 5 is past the end; index 0 never inherits.
    for (const Case& c : {Case{3, true, INHERIT_STAGE, 3}, Case{5, false, INHERIT_NONE, 0},
                          Case{-1, false, INHERIT_NONE, 0}, Case{0, false, INHERIT_STAGE, 0}}) {
        SCOPED_TRACE(c.index);
        placed.nInheritIndex = c.index;
        s.blocks = {placed};
        const cEdBlock b = ReadPlaced(s, refs).blocks.at(0);
        EXPECT_EQ(b.strName, c.inherits ? "sb3" : "own");
        EXPECT_EQ(b.conds.size(), c.inherits ? 2u : 0u);
        EXPECT_EQ(b.nCondMode, c.inherits ? 1 : 0);
        EXPECT_EQ(b.nEffect, c.inherits ? 3 : 0);
        EXPECT_EQ(b.nEffectValue, c.inherits ? 150 : 0);
        EXPECT_EQ(b.nGraphic, 9);  // its own picture in every case
        EXPECT_EQ(b.nInheritSource, c.wantSource);
        EXPECT_EQ(b.nInheritIndex, c.wantIndex);
    }
}

TEST(BlockDefinition, CommonPaletteInheritanceAndAnUnknownSource) {
    Refs refs(CommonFixture());
    cStageData s = SmallStage();
    cEdBlock placed = Block(9, "own");
    placed.nInheritSource = INHERIT_COMMON;
    placed.nInheritIndex = 2;
    placed.inheritFlags[2] = 1;
    cEdBlock other = placed;
    other.nInheritSource = 7;  // names the definition itself: nothing changes
    s.blocks = {placed, other};
    const cStageData loaded = ReadPlaced(s, refs);
    EXPECT_EQ(loaded.blocks[0].nGraphic, 12);
    EXPECT_EQ(loaded.blocks[0].strName, "own");
    EXPECT_EQ(loaded.blocks[1].nGraphic, 9);
}

TEST(BlockDefinition, OldShotGraphicsAndEmptyBlocks) {
    Refs refs(CommonFixture());
    cStageData s = SmallStage();
    cEdBlock shot = Block(40);
    shot.nGraphicKind = 3;
    cEdBlock last = Block(119);
    last.nGraphicKind = 3;
    cEdBlock empty = Block(0);
    empty.bBlockFlag = 1;
    s.blocks = {shot, last, empty};
    for (int32_t v : {218, 219}) {
        const cStageData loaded = ReadPlaced(s, refs, v);
        EXPECT_EQ(loaded.blocks[0].nGraphic, v < 219 ? 41 : 40);
        EXPECT_EQ(loaded.blocks[1].nGraphic, 119);
        EXPECT_EQ(loaded.blocks[2].nHit, HIT_NONE);  // an empty block is never solid
        EXPECT_EQ(loaded.blocks[2].bBlockFlag, 0);
    }
}

TEST(BlockDefinition, HitFollowsConditionsAndThePassingSide) {
    cEdBlock b = Block(1);
    b.nHit = HIT_DEADLY;
    b.nPassSide = 2;
    EXPECT_EQ(b.GetHit(2, true), 0);
    EXPECT_EQ(b.GetHit(1, true), HIT_DEADLY);
    EXPECT_EQ(b.GetHit(1, false), HIT_DEADLY);  // no conditions: always on
    b.conds.resize(1);
    EXPECT_EQ(b.GetHit(1, false), 0);
    EXPECT_EQ(EmblemSourceCell(16).x, 32);
    EXPECT_EQ(EmblemSourceCell(16).y, 32);
    EXPECT_EQ(EmblemSourceCell(119).x, 7 * 32);
}

TEST(BlockDefinition, ExtraInheritFlagsAndBadIndicesAreHarmless) {
    Refs refs(CommonFixture());
    cStageData s = SmallStage();
    cEdBlock placed = Block(9);
    placed.inheritFlags.assign(255, 1);
    placed.nInheritSource = INHERIT_STAGE;
    placed.nInheritIndex = 2;
    placed.nEmblem = 500;
    placed.nGraphicKind = 9;
    s.blocks = {placed};
    const cEdBlock b = ReadPlaced(s, refs).blocks.at(0);
    EXPECT_EQ(b.inheritFlags.size(), kBlockInheritGroups);
    EXPECT_EQ(b.nGraphic, 2);  // every group taken from palette block 2
    EXPECT_EQ(b.strName, "sb2");
    EXPECT_EQ(b.nEmblem, 0);
}

// A character alone in a file of `version`, read back.
cEdChara ReadChara(const cEdChara& c, int32_t version, bool keepTestFlows = false) {
    ReadContext options;
    static const DataRefs unknown;
    options.refs = &unknown;
    options.bKeepTestFlows = keepTestFlows;
    cEdChara out;
    const std::vector<uint8_t> bytes = RawBytes(c, version);
    const LoadStatus status = ReadDataBytes(bytes.data(), bytes.size(), "c.dat", options,
                                            [&](DataReader& in) { rec::ReadRecord(in, out); });
    EXPECT_TRUE(status.Ok()) << status.detail;
    return out;
}

TEST(CharaDefinition, OldInheritFlagsGainTheGroupsAddedLater) {
    cEdChara c;
    c.inheritFlags.resize(34);
    for (size_t i = 0; i < 34; ++i) c.inheritFlags[i] = static_cast<uint8_t>(10 + i);
    const cEdChara loaded = ReadChara(c, 167);
    std::vector<uint8_t> want(37);
    for (int i = 0; i <= 20; ++i) want[i] = static_cast<uint8_t>(10 + i);
    want[21] = want[25] = want[29] = 1;
    for (int i = 21; i <= 23; ++i) want[i + 1] = static_cast<uint8_t>(10 + i);
    for (int i = 24; i <= 26; ++i) want[i + 2] = static_cast<uint8_t>(10 + i);
    for (int i = 27; i <= 33; ++i) want[i + 3] = static_cast<uint8_t>(10 + i);
    EXPECT_EQ(loaded.inheritFlags, want);
}

TEST(CharaDefinition, FieldUpgradesByVersion) {
    cEdChara c;
    c.nHitRange = 2;
    c.nGraphicKind = 3;
    c.nGraphic = 5;
    c.nEffectDir = 2;
    c.nDeathEffectDir = 1;
    c.nDefence = 70;
    c.bAutoScrollSync = 1;
    struct Case {
        int32_t version;
        int hitRange, graphic, effectDir, deathDir, defence, sync, invShow;
    };
    const Case cases[] = {
        {167, 0, 6, 0, 0, 0, 0, 1},  {195, 0, 6, 0, 0, 70, 0, 1}, {200, 0, 6, 2, 1, 70, 0, 1},
        {205, 3, 6, 2, 1, 70, 0, 1}, {206, 2, 6, 2, 1, 70, 0, 1}, {209, 2, 6, 2, 1, 70, 0, 1},
        {218, 2, 6, 2, 1, 70, 1, 1}, {219, 2, 5, 2, 1, 70, 1, 1}, {284, 2, 5, 2, 1, 70, 1, 1},
        {285, 2, 5, 2, 1, 70, 1, 0}, {842, 2, 5, 2, 1, 70, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.version);
        const cEdChara loaded = ReadChara(c, k.version);
        EXPECT_EQ(loaded.nHitRange, k.hitRange);
        EXPECT_EQ(loaded.nGraphic, k.graphic);
        EXPECT_EQ(loaded.nEffectDir, k.effectDir);
        EXPECT_EQ(loaded.nDeathEffectDir, k.deathDir);
        EXPECT_EQ(loaded.nDefence, k.defence);
        EXPECT_EQ(loaded.bAutoScrollSync, k.sync);
        EXPECT_EQ(loaded.nInvincibleShow, k.invShow);
        EXPECT_EQ(loaded.inheritFlags.size(), kCharaInheritGroups);
    }
    c.nGraphic = 119;
    EXPECT_EQ(ReadChara(c, 218).nGraphic, 119);
}

TEST(CharaDefinition, EmptyAndTestPlayFlowsAtLoad) {
    cEdChara c;
    cEdFlow named;
    named.strName = "only a name";
    cEdFlow test = Flow(1, 4);
    test.bTestPlay = 1;
    c.flows = {Flow(0, 0), named, Flow(2, 0), test, Flow(0, 3)};
    EXPECT_EQ(ReadChara(c, 842).flows.size(), 2u);
    EXPECT_EQ(ReadChara(c, 842, true).flows.size(), 3u);
}

TEST(CharaDefinition, PlayerCharactersHaveNoCopiesAndOffsetsMirror) {
    cEdChara c;
    c.nOperator = 0;
    c.nCopies = 3;
    c.bBlockChara = 1;
    c.nSize = -2;
    const cEdChara loaded = ReadChara(c, 842);
    EXPECT_EQ(loaded.nCopies, 0);
    EXPECT_EQ(loaded.bBlockChara, 0);
    EXPECT_EQ(loaded.nSize, 1);

    cEdChara o;
    o.nCopyXStart = 10;
    o.nCopyXStep = 20;
    o.bCopyXMirror = 1;
    EXPECT_EQ(o.GetOffsetX(2, 1), -50);
    EXPECT_EQ(o.GetOffsetX(2, 0), 50);
    o.bCopyXMirror = 0;
    EXPECT_EQ(o.GetOffsetX(2, 1), 50);
    o.nCopyYStart = -4;
    o.nCopyYStep = 3;
    o.bCopyYMirror = 1;
    EXPECT_EQ(o.GetOffsetY(1, 1), 1);
}

TEST(CharaDefinition, PlacedCharacterInheritanceFromBothPalettes) {
    Refs refs(CommonFixture());
    cStageData s = SmallStage();
    cEdChara fromCommon = Chara(0, 1, "mine");
    fromCommon.nInheritSource = INHERIT_COMMON;
    fromCommon.nInheritIndex = 2;
    fromCommon.inheritFlags[23] = fromCommon.inheritFlags[36] = 1;
    cEdChara pastEnd = fromCommon;
    pastEnd.nInheritSource = INHERIT_STAGE;
    pastEnd.nInheritIndex = 3;  // three stage palette characters
    cEdChara manyFlags = fromCommon;
    manyFlags.inheritFlags.assign(255, 1);
    s.charas.resize(1);
    s.charas.insert(s.charas.end(), {fromCommon, pastEnd, manyFlags});
    const cStageData loaded = ReadPlaced(s, refs);
    ASSERT_EQ(loaded.charas.size(), 4u);
    EXPECT_EQ(loaded.charas[1].nMaxHp, 222);
    EXPECT_EQ(loaded.charas[1].flows.size(), 2u);
    EXPECT_EQ(loaded.charas[1].strName, "mine");
    EXPECT_EQ(loaded.charas[2].nMaxHp, 10);
    EXPECT_EQ(loaded.charas[2].nInheritSource, INHERIT_NONE);
    EXPECT_EQ(loaded.charas[2].nInheritIndex, 0);
    EXPECT_EQ(loaded.charas[3].inheritFlags.size(), kCharaInheritGroups);
    EXPECT_EQ(loaded.charas[3].strName, "cc2");
    EXPECT_EQ(loaded.charas[3].nGraphic, 22);
}

TEST(ItemDefinition, InheritsOnlyTheFlaggedGroups) {
    Refs refs(CommonFixture());
    cStageData s = SmallStage();
    cEdItem placed = Item(4, "mine");
    placed.nSound = 2;
    placed.nInheritSource = INHERIT_COMMON;
    placed.nInheritIndex = 3;
    placed.inheritFlags[4] = placed.inheritFlags[9] = 1;
    cEdItem pastEnd = placed;
    pastEnd.nInheritIndex = 4;
    cEdItem oldShot = Item(5);
    oldShot.nGraphicKind = 3;
    cEdItem manyFlags = placed;
    manyFlags.inheritFlags.assign(200, 1);
    s.items = {placed, pastEnd, oldShot, manyFlags};
    for (int32_t v : {218, 842}) {
        SCOPED_TRACE(v);
        const cStageData loaded = ReadPlaced(s, refs, v);
        ASSERT_EQ(loaded.items.size(), 4u);
        const cEdItem& i = loaded.items[0];
        EXPECT_EQ(i.nGraphic, 33);
        EXPECT_EQ(i.nGraphicKind, 1);
        EXPECT_EQ(i.nPatternBase, 7);
        EXPECT_EQ(i.nTakeRule, TAKE_NEVER);
        EXPECT_EQ(i.nSound, 2);
        EXPECT_EQ(i.strName, "mine");
        EXPECT_TRUE(i.commands.empty());
        EXPECT_EQ(loaded.items[1].nGraphic, 4);
        EXPECT_EQ(loaded.items[1].nInheritSource, INHERIT_NONE);
        EXPECT_EQ(loaded.items[2].nGraphic, v < 219 ? 6 : 5);
        EXPECT_EQ(loaded.items[3].inheritFlags.size(), kItemInheritGroups);
        EXPECT_EQ(loaded.items[3].nSound, 5);
        EXPECT_EQ(loaded.items[3].commands.size(), 1u);
    }
}

TEST(ItemDefinition, PaletteItemLookUp) {
    Refs refs(CommonFixture());
    const cStageData s = SmallStage();
    DataRefs both = s.RefsAsStage(refs.refs);
    EXPECT_EQ(GetPaletteItem(1, -1, both), nullptr);
    EXPECT_EQ(GetPaletteItem(3, 0, both), nullptr);
    EXPECT_EQ(GetPaletteItem(1, 4, both), nullptr);
    ASSERT_NE(GetPaletteItem(1, 3, both), nullptr);
    EXPECT_EQ(GetPaletteItem(1, 3, both)->strName, "ci3");
    ASSERT_NE(GetPaletteItem(2, 2, both), nullptr);
    EXPECT_EQ(GetPaletteItem(2, 2, both)->strName, "key");
}

TEST(ItemDefinition, SaveRepairsSizeAndSound) {
    DataRefs refs;
    refs.db.bKnown = true;
    refs.db.nSound = 3;
    cEdItem i;
    i.nSound = -1;
    i.nSize = -3;
    WriteContext options;
    options.refs = &refs;
    i.ToFileBytes(options);
    EXPECT_EQ(i.nSound, 0);
    EXPECT_EQ(i.nSize, 1);
}

TEST(CharaDefinition, InheritedFlowsStaySharedWithThePaletteEntryUntilARepairChangesThem) {
    Refs refs(CommonFixture());
    cEdChara& entry = refs.common.charas[2];  // two flows without commands
    cStageData s = SmallStage();
    cEdChara placed = Chara(0, 1, "mine");
    placed.nInheritSource = INHERIT_COMMON;
    placed.nInheritIndex = 2;
    placed.inheritFlags[36] = 1;
    s.charas = {placed};
    {
        const cStageData loaded = ReadPlaced(s, refs);
        ASSERT_EQ(loaded.charas.size(), 1u);
        EXPECT_EQ(loaded.charas[0].flows.size(), 2u);
        EXPECT_TRUE(loaded.charas[0].flows.SharesWith(entry.flows)) << "nothing to repair";
    }
    // An animation past the database the stage is read with: the placed character gets a
    // repaired copy of its own, and the palette entry stays as it was.
    cEdCommand wait;
    wait.nKind = CCMD_WAIT;
    wait.nAnime = 5;
    entry.flows[0].commands.push_back(wait);
    refs.refs.db.bKnown = true;
    refs.refs.db.nAnime = 3;
    const cStageData loaded = ReadPlaced(s, refs);
    ASSERT_EQ(loaded.charas.size(), 1u);
    EXPECT_FALSE(loaded.charas[0].flows.SharesWith(entry.flows));
    ASSERT_EQ(loaded.charas[0].flows[0].commands.size(), 1u);
    EXPECT_EQ(loaded.charas[0].flows[0].commands[0].nAnime, 0);
    EXPECT_EQ(entry.flows[0].commands[0].nAnime, 5);
}

}  // namespace
