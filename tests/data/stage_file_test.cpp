// Stage files: every old layout loads with its upgrades, the current one re-saves byte for
// byte, the normalisation and the physics of the hit-judge level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "stage_test_util.h"

using namespace stagetest;
using testing::HasSubstr;

namespace {

// The fixture with values that each version threshold changes.
cStageData VersionedStage() {
    cStageData s = SmallStage();
    s.geometry[0] = 99;   // entry 1 (from 200)
    s.geometry[4] = 77;   // entry 5
    s.geometry[5] = 78;   // entry 6
    s.geometry[6] = 66;   // entry 7 (from 155)
    s.geometry[14] = 9;   // entry 15 (from 155)
    s.geometry[20] = 9;   // entry 21 (from 200)
    s.geometry[28] = 55;  // entry 29
    s.geometry[29] = 56;  // entry 30
    s.screenOut[3].Set({0, 0, 0, 0}, {1, 1, 1, 1});
    return s;
}

TEST(StageFile, EveryVersionLoadsWithItsUpgrades) {
    Refs refs(CommonFixture());
    for (int32_t v : {60, 124, 154, 172, 173, 174, 180, 199, 224, 753, 842}) {
        SCOPED_TRACE(v);
        const std::vector<uint8_t> bytes = FileBytes(VersionedStage(), v, &refs.refs);
        const cStageData s = MustRead<cStageData>(bytes, refs.refs);

        // Header fields stored from a version, or set by the upgrade of older files.
        EXPECT_EQ(s.strHeaderText, "header");
        EXPECT_EQ(s.nWidth, 30);
        EXPECT_EQ(s.nTimeLimit, 300);
        EXPECT_EQ(s.nBgmOption, v < 166 ? 1 : 2);
        EXPECT_EQ(s.bKeepSameBgm, v < 199 ? 0 : 1);
        EXPECT_EQ(s.nPlayOption5, v < 183 ? 1 : 0);
        EXPECT_EQ(s.nPlayOption6, v < 184 ? 0 : 1);
        EXPECT_EQ(s.nStartBanner2, v < 225 ? 0 : 1);
        EXPECT_EQ(s.genres, v < 181 ? std::vector<int32_t>({1, 0, 1, 0, 0})
                                    : std::vector<int32_t>({1, 0, 1, 1, 1}));
        EXPECT_EQ(s.varNames.size(), v < 754 ? 1000u : 3u);
        EXPECT_EQ(s.varNames[2].strName, "keys");

        // Off-screen rules: before 125 only the first flag was stored.
        EXPECT_EQ(s.screenOut[0].flags, (v < 125 ? std::array<int32_t, 4>{1, 0, 0, 0}
                                                 : std::array<int32_t, 4>{1, 1, 1, 1}));
        EXPECT_EQ(s.screenOut[0].margins, (std::array<int32_t, 4>{2, 3, 4, 5}));
        EXPECT_EQ(s.screenOut[3].flags, (v < 125 ? std::array<int32_t, 4>{0, 1, 1, 1}
                                                 : std::array<int32_t, 4>{0, 0, 0, 0}));

        // Actor geometry.
        EXPECT_EQ(s.geometry[6], v < 155 ? 77 : 66);
        EXPECT_EQ(s.geometry[7], v < 155 ? 78 : 16);
        EXPECT_EQ(s.geometry[30], v < 155 ? 55 : 12);
        EXPECT_EQ(s.geometry[31], v < 155 ? 56 : 16);
        EXPECT_EQ(s.geometry[14], v < 155 ? 0 : 9);
        EXPECT_EQ(s.geometry[0], v < 200 ? 16 : 99);
        EXPECT_EQ(s.geometry[20], v < 200 ? 5 : 9);
        EXPECT_EQ(s.geometry[25], v < 200 ? 30 : 24);
        EXPECT_EQ(s.geometry[27], v < 200 ? 30 : 16);
        EXPECT_EQ(s.geometry[35], v < 200 ? 1 : 0);

        // Backgrounds: enabled and the auto offsets from 62, scrolling from 61.
        ASSERT_EQ(s.backgrounds.size(), 2u);
        EXPECT_EQ(s.backgrounds[0].strPicture, "sky.bmp");
        EXPECT_EQ(s.backgrounds[1].bEnabled, v < 62 ? 1 : 0);
        EXPECT_EQ(s.backgrounds[1].nFillColour, 40);
        EXPECT_EQ(s.backgrounds[0].dScrollX, v < 61 ? 0.1 : 0.25);
        EXPECT_EQ(s.backgrounds[0].bAutoScrollX, v < 61 ? 0 : 1);
        EXPECT_EQ(s.backgrounds[0].dAutoOffsetX, v < 62 ? 0.0 : 12.5);

        // The palette and placed objects, with the placed enemy's graphic from the stage palette.
        EXPECT_EQ(s.paletteBlocks.size(), 5u);
        EXPECT_EQ(s.blocks.size(), 30u);
        ASSERT_EQ(s.charas.size(), 2u);
        EXPECT_EQ(s.FindHero(), 0);
        EXPECT_EQ(s.charas[1].nGraphic, 5);
        ASSERT_EQ(s.items.size(), 1u);
        EXPECT_EQ(s.items[0].nGraphic, 7);
        EXPECT_EQ(s.items[0].commands.size(), 1u);

        // The physics of hit-judge level 12: 2 sub-steps, 60 dots per frame at most.
        EXPECT_EQ(s.StepsPerFrame, 2);
        EXPECT_DOUBLE_EQ(s.GravityPerStep, 0.5 / 4);

        // The trailer exists from 173.
        int32_t last;
        std::memcpy(&last, bytes.data() + bytes.size() - 4, 4);
        EXPECT_EQ(last == kStageTrailer, v >= 173);
    }
}

TEST(StageFile, CurrentVersionResavesByteForByte) {
    Refs refs(CommonFixture());
    // A file as the tool leaves it: placed definitions carry what they inherit.
    const std::vector<uint8_t> first = FileBytes(
        MustRead<cStageData>(FileBytes(SmallStage(), DATA_VERSION, &refs.refs), refs.refs),
        DATA_VERSION, &refs.refs);
    cStageData loaded = MustRead<cStageData>(first, refs.refs);
    EXPECT_EQ(loaded.charas[1].nMaxHp, 50);
    const std::vector<uint8_t> second = FileBytes(loaded, DATA_VERSION, &refs.refs);
    ASSERT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first);
    // An old file re-saves in the current layout and then stays put.
    cStageData old = MustRead<cStageData>(FileBytes(SmallStage(), 172, &refs.refs), refs.refs);
    const std::vector<uint8_t> upgraded = FileBytes(old, DATA_VERSION, &refs.refs);
    cStageData again = MustRead<cStageData>(upgraded, refs.refs);
    EXPECT_TRUE(FileBytes(again, DATA_VERSION, &refs.refs) == upgraded);
}

TEST(StageFile, PaletteListsAreCompletedAndEntryZeroReset) {
    Refs refs(CommonFixture());
    cStageData s = SmallStage();
    s.paletteBlocks.clear();
    s.paletteItems.clear();
    s.paletteCharas = {Chara(4, 0, "zero"), Chara(5, 1), Chara(6, 1), Chara(7, 1), Chara(8, 1)};
    s.paletteCharas[0].flows = {Flow(2, 3)};
    s.paletteCharas[0].nMaxHp = 50;
    s.charas[1].nInheritIndex = 0;  // the stage palette changes under it
    s.items.clear();
    const cStageData loaded = MustRead<cStageData>(FileBytes(s, 172, &refs.refs), refs.refs);
    EXPECT_EQ(loaded.paletteBlocks.size(), 2u);
    EXPECT_EQ(loaded.paletteItems.size(), 2u);
    ASSERT_EQ(loaded.paletteCharas.size(), 5u);
    // Entry 0 is the fixed default entry; its flows stay as stored.
    EXPECT_EQ(loaded.paletteCharas[0].nMaxHp, 10);
    EXPECT_EQ(loaded.paletteCharas[0].nGraphic, 0);
    EXPECT_TRUE(loaded.paletteCharas[0].strName.empty());
    EXPECT_EQ(loaded.paletteCharas[0].flows.size(), 1u);
}

TEST(StageFile, NormalizeKeepsScrollLimitsInsideTheStage) {
    struct Case {
        int32_t width, height, left, right, top, bottom;
        int32_t wantLeft, wantRight, wantTop, wantBottom;
    };
    const Case cases[] = {
        {100, 30, 90, 300, 20, 40, 80, 99, 15, 29},
        {10, 10, 5, 5, 5, 5, 0, 5, 0, 5},      // narrower than the screen: starts at 0
        {40, 20, -5, -5, -5, -5, 0, 0, 0, 0},  // never negative
    };
    for (const Case& c : cases) {
        cStageData s;
        s.nWidth = c.width;
        s.nHeight = c.height;
        s.nScrollLeft = c.left;
        s.nScrollRight = c.right;
        s.nScrollTop = c.top;
        s.nScrollBottom = c.bottom;
        s.Normalize(DataRefs{});
        EXPECT_EQ(s.nScrollLeft, c.wantLeft);
        EXPECT_EQ(s.nScrollRight, c.wantRight);
        EXPECT_EQ(s.nScrollTop, c.wantTop);
        EXPECT_EQ(s.nScrollBottom, c.wantBottom);
    }
}

TEST(StageFile, NormalizeDropsAnUnknownBgm) {
    cStageData s;
    s.nWidth = s.nHeight = 30;
    DataRefs refs;
    refs.db.bKnown = true;
    refs.db.nBgm = 4;
    for (const auto& [stored, want] : {std::pair{3, 3}, {4, 0}, {-1, 0}}) {
        s.nBgm = stored;
        s.Normalize(refs);
        EXPECT_EQ(s.nBgm, want) << stored;
    }
}

TEST(StageFile, HitJudgeLevelGivesTheSubStepsAndSpeedLimit) {
    struct Case {
        int level;
        int storedLevel;
        int steps;
        double perStep;  // dots per step at most
    };
    const Case cases[] = {
        {1, 1, 1, 6},
        {10, 10, 10, 6},
        {11, 11, 1, 60},
        {15, 15, 5, 12},
        {19, 19, 9, 60.0 / 9},
        {20, 20, 20, 6},
        // A damaged level never divides by zero nor runs forever.
        {0, 1, 1, 6},
        {-7, 1, 1, 6},
        {1'000'000, kMaxHitLevel, kMaxHitLevel, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        cStageData s;
        s.StageGravity = 0.4;
        SetSpeedLevel(s, c.level);
        EXPECT_EQ(s.nHitLevel, c.storedLevel);
        EXPECT_EQ(s.StepsPerFrame, c.steps);
        EXPECT_DOUBLE_EQ(s.StepsPerFrameReal, c.steps);
        EXPECT_DOUBLE_EQ(s.StepsPerFrameSquared, double(c.steps) * c.steps);
        EXPECT_DOUBLE_EQ(s.MaxSpeedPerStep, c.perStep);
        EXPECT_DOUBLE_EQ(s.GravityPerStep, 0.4 / (double(c.steps) * c.steps));
        EXPECT_EQ(s.EightFrameSteps, 8 * c.steps);
        EXPECT_EQ(s.StepsPerTenth, 6 * c.steps);
    }
}

TEST(StageFile, DamagedHitLevelAndFrameRateAreRepairedAtLoad) {
    Refs refs(CommonFixture());
    cStageData s = SmallStage();
    s.nHitLevel = 0;
    s.nFps = 0;
    const cStageData loaded = MustRead<cStageData>(RawBytes(s), refs.refs);
    EXPECT_EQ(loaded.nHitLevel, 1);
    EXPECT_EQ(loaded.StepsPerFrame, 1);
    EXPECT_EQ(loaded.nFps, 60);
}

TEST(StageFile, HeroIsTheFirstPlayerCharacterWithAPicture) {
    cStageData s;
    EXPECT_EQ(s.FindHero(), -1);
    s.charas = {Chara(3, 1), Chara(0, 0), Chara(4, 0), Chara(5, 0)};
    EXPECT_EQ(s.FindHero(), 2);
    s.charas[2].nOperator = 1;
    s.charas[3].nGraphic = 0;
    EXPECT_FALSE(s.HasHero());
}

TEST(StageFile, PlayCopyAndReplayHeaderTakeTheRightParts) {
    cStageData s = SmallStage();
    cStageData copy = SmallStage();
    copy.nWidth = 99;
    s.FillPlayCopy(copy);
    EXPECT_EQ(copy.nWidth, 30);
    EXPECT_EQ(copy.backgrounds.size(), 2u);
    EXPECT_EQ(copy.varNames.size(), 3u);
    EXPECT_EQ(copy.genres, s.genres);
    EXPECT_EQ(copy.screenOut[0].margins, s.screenOut[0].margins);
    EXPECT_TRUE(copy.paletteBlocks.empty() && copy.paletteCharas.empty() &&
                copy.paletteItems.empty());
    EXPECT_TRUE(copy.blocks.empty() && copy.charas.empty() && copy.items.empty());

    cStageData header = SmallStage();
    header.nTimeLimit = 5;
    header.varNames.clear();
    header.charas.clear();
    const cStageData both = s.WithHeaderOf(header);
    EXPECT_EQ(both.nTimeLimit, 5);
    EXPECT_TRUE(both.varNames.empty());
    EXPECT_EQ(both.charas.size(), 2u);
}

TEST(StageFile, OffScreenRulesHaveTheirDefaults) {
    const cStageData s;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.screenOut[i].flags, (std::array<int32_t, 4>{}));
        EXPECT_EQ(s.screenOut[i].margins, (std::array<int32_t, 4>{}));
    }
    EXPECT_EQ(s.screenOut[3].flags, (std::array<int32_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(s.screenOut[3].margins, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(s.screenOut[4].margins, (std::array<int32_t, 4>{10, 10, 10, 10}));
}

TEST(StageFile, PlacedObjectsOutsideTheMapAreDropped) {
    Refs refs(CommonFixture());
    cStageData s = SmallStage();
    s.blocks[0].nCellX = -11;      // beyond the left margin
    s.blocks[1].nCellX = 30 + 9;   // inside the right margin: kept
    s.blocks[2].nCellY = 20 + 10;  // beyond the bottom margin
    s.items[0].nCellX = 32000;
    s.charas[1].nCellY = -10;  // top margin: kept
    const cStageData loaded = MustRead<cStageData>(RawBytes(s), refs.refs);
    EXPECT_EQ(loaded.blocks.size(), 28u);
    EXPECT_TRUE(loaded.items.empty());
    EXPECT_EQ(loaded.charas.size(), 2u);
}

TEST(StageFile, ImpossibleStageSizesAreRefusedNamingTheFile) {
    Refs refs(CommonFixture());
    for (const auto& [w, h] : {std::pair{0, 20},
                               {30, 0},
                               {-5, 20},
                               {30, -1},
                               {16385, 20},
                               {16384, 16384},
                               {2'000'000'000, 2'000'000'000}}) {
        cStageData s = SmallStage();
        s.nWidth = w;
        s.nHeight = h;
        s.blocks.clear();
        s.charas.resize(1);
        s.charas[0].nCellX = s.charas[0].nCellY = 0;
        s.items.clear();
        cStageData out;
        const LoadStatus status = ReadBytes(RawBytes(s), out, refs.refs, "big.stg4");
        EXPECT_EQ(status.result, LoadResult::Damaged) << w << " x " << h;
        EXPECT_THAT(status.detail, HasSubstr("big.stg4"));
        EXPECT_THAT(status.detail, HasSubstr("stage size"));
    }
}

}  // namespace
