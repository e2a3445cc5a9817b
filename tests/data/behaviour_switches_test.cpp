// Every behaviour switch read through its accessor after a System.dat of a given version went
// through the record reader and its upgrade: each row stores one field, writes the file at a
// version and checks what the behaviour sees.
#include <gtest/gtest.h>

#include "data/record/data_file.h"
#include "data/system/behaviour_switches.h"

namespace {

using Accessor = bool (*)(const cSystemData&);
using Field = int32_t cSystemData::*;

struct Row {
    const char* name;
    Accessor read;
    Field stored;     // the field the row writes into the file
    int32_t value;    // ... with this value
    int32_t version;  // the file's data version
    bool expected;
};

#define SW(fn) #fn, &fn

// For a switch turned on for old files: below its version it is on whatever was stored, from
// its version on it is what the file holds.
#define ON_BELOW(fn, field, since)                                     \
    Row{SW(fn), &cSystemData::field, 0, since - 1, true},              \
        Row{SW(fn), &cSystemData::field, 0, since, false},             \
        Row{SW(fn), &cSystemData::field, 1, since, true},              \
        Row{SW(fn), &cSystemData::field, 1, DATA_VERSION, true}, Row { \
        SW(fn), &cSystemData::field, 0, DATA_VERSION, false            \
    }
// For a switch turned off for old files.
#define OFF_BELOW(fn, field, since)                             \
    Row{SW(fn), &cSystemData::field, 1, since - 1, false},      \
        Row{SW(fn), &cSystemData::field, 1, since, true}, Row { \
        SW(fn), &cSystemData::field, 0, since, false            \
    }

const Row kRows[] = {
    ON_BELOW(CompatTriggerFree, bCompat525, 525),
    ON_BELOW(CompatKeyNoLookahead, bCompat669, 669),
    ON_BELOW(CompatNegativeTime, bCompat695, 695),
    ON_BELOW(CompatWarpVerticalFlyingOnly, bCompat721, 721),
    ON_BELOW(CompatTurnAngleLegacy, bCompat728, 728),
    ON_BELOW(CompatTestBeforeGates, bCompat744, 744),
    ON_BELOW(CompatCodeLegacy, bCompat752, 752),
    ON_BELOW(CompatMoveAxisLocksIgnored, bCompat773, 773),
    ON_BELOW(CompatFacingReverseBothModes, bCompat783, 783),
    ON_BELOW(CompatGroundTurn, bCompat805, 805),
    ON_BELOW(CompatUnlimitedLives, bCompat819, 819),
    ON_BELOW(CompatWarpCellPlacement, bCompat822, 822),
    ON_BELOW(CompatResizeNoRequest, bCompat831, 831),
    ON_BELOW(SysAutoScrollCarry, bCompat214, 214),
    ON_BELOW(SysResizeByHitBox, bCompat261, 261),
    ON_BELOW(SysResizeKeepFeet, bCompat831, 831),
    ON_BELOW(SysThunderNoInterval, bCompat555, 555),
    ON_BELOW(SysAreaTrimAlways, bCompat733, 733),
    ON_BELOW(SysJumpAnytime, bCompat749, 749),
    ON_BELOW(SysCeilingKeepsKnockY, bCompat781, 781),
    ON_BELOW(SysKeepOldAreaRect, bCompat782, 782),
    ON_BELOW(SysFloatNotFalling, bCompat818b, 818),
    ON_BELOW(SysVerticalKnockFree, bCompat841, 841),
    ON_BELOW(LandWhileRising, bCompat677, 677),
    ON_BELOW(NotifyRightAfterDamage, bCompat763a, 763),
    ON_BELOW(AttackAlwaysReinvincible, bCompat763b, 763),
    ON_BELOW(OldStartPointRule, bCompat768, 768),
    ON_BELOW(OldGroundStick, bCompat793, 793),
    ON_BELOW(KeepKnockOnCarrier, bCompat808, 808),
    ON_BELOW(UnstickByHitFlags, bCompat818a, 818),
    ON_BELOW(OldBlockHitsRule, bCompat837, 837),
    ON_BELOW(CarrierEdgeRule, bCompat839, 839),
    ON_BELOW(PauseAllowed, bPauseKey, 838),
    ON_BELOW(RecordReplay, bReplays, 184),
    ON_BELOW(KeepPlacedHero, bCompat827, 827),
    ON_BELOW(StartTriggerFirst, bCompat697, 697),

    OFF_BELOW(KeepDefeatedInLists, bDefeatMode, 272),
    OFF_BELOW(SysInvincibleColour, bColorCycle, 287),
    OFF_BELOW(RetryInStory, bStoryRetry, 224),
    OFF_BELOW(RetryInChallenge, bChallengeRetry, 224),
    OFF_BELOW(BackToMapInStory, bStoryPauseToMap, 757),
    OFF_BELOW(ContinueInStory, bStoryContinue, 191),
    // The sight mask follows the colour mode, which files before 187 did not store.
    OFF_BELOW(SightMaskTransmitFill, nColorMode, 187),

    // Not every switch is simply on below its version.
    {SW(OldBlockSummonRule), &cSystemData::bCompat637, 0, 616, true},
    {SW(OldBlockSummonRule), &cSystemData::bCompat637, 0, 600, true},
    {SW(OldBlockSummonRule), &cSystemData::bCompat637, 1, 617, false},
    {SW(OldBlockSummonRule), &cSystemData::bCompat637, 1, 620, false},
    {SW(OldBlockSummonRule), &cSystemData::bCompat637, 1, 636, false},
    {SW(OldBlockSummonRule), &cSystemData::bCompat637, 0, 637, false},
    {SW(OldBlockSummonRule), &cSystemData::bCompat637, 1, 637, true},
    {SW(CompatPictureFollows), &cSystemData::bCompat833, 1, 816, false},
    {SW(CompatPictureFollows), &cSystemData::bCompat833, 0, 817, true},
    {SW(CompatPictureFollows), &cSystemData::bCompat833, 0, 830, true},
    {SW(CompatPictureFollows), &cSystemData::bCompat833, 0, 832, true},
    {SW(CompatPictureFollows), &cSystemData::bCompat833, 0, 833, false},
    {SW(CompatPictureFollows), &cSystemData::bCompat833, 1, 833, true},
    // Before 289 the palette cycles exactly when the project uses palette colours.
    {SW(SysSteadyBoxColour), &cSystemData::nColorMode, 0, 288, true},
    {SW(SysSteadyBoxColour), &cSystemData::nColorMode, 1, 288, false},
    {SW(SysSteadyBoxColour), &cSystemData::bPaletteCycle, 0, 289, false},
    {SW(SysSteadyBoxColour), &cSystemData::bPaletteCycle, 1, 289, true},
    // A setting every version stores.
    {SW(HideStageInPause), &cSystemData::bPauseBackOnly, 0, 180, false},
    {SW(HideStageInPause), &cSystemData::bPauseBackOnly, 1, 180, true},
};

#undef ON_BELOW
#undef OFF_BELOW
#undef SW

// The record of a project written at `version`, read back through the record reader with the
// upgrade of old files.
cSystemData WrittenAndRead(const cSystemData& stored, int32_t version) {
    cSystemData copy = stored;
    WriteContext writeOptions;
    writeOptions.version = version;
    const std::vector<uint8_t> bytes = copy.ToFileBytes(writeOptions);
    cSystemData loaded;
    const LoadStatus status = ReadDataBytes(bytes.data(), bytes.size(), "System.dat", ReadContext{},
                                            [&](DataReader& in) { rec::ReadRecord(in, loaded); });
    EXPECT_TRUE(status.Ok()) << status.detail;
    return loaded;
}

TEST(BehaviourSwitches, EachSwitchAtItsFileVersions) {
    for (const Row& row : kRows) {
        // Every field starts at the opposite of the row's value, so an accessor that reads a
        // neighbouring field cannot pass by accident.
        cSystemData stored;
        stored.SystemSoundNames.assign(17, "");
        for (const Row& other : kRows) stored.*other.stored = row.value == 0 ? 1 : 0;
        stored.*row.stored = row.value;
        const cSystemData loaded = WrittenAndRead(stored, row.version);
        EXPECT_EQ(row.read(loaded), row.expected)
            << row.name << " stored " << row.value << " at version " << row.version;
    }
}

TEST(BehaviourSwitches, ANewProjectKeepsEveryNewerBehaviour) {
    const cSystemData fresh;
    for (const Row& row : kRows) {
        // Settings that are on in a new project are the exceptions.
        const bool onByDefault = row.read == &HideStageInPause || row.read == &RecordReplay ||
                                 row.read == &RetryInStory || row.read == &RetryInChallenge ||
                                 row.read == &BackToMapInStory || row.read == &ContinueInStory;
        EXPECT_EQ(row.read(fresh), onByDefault) << row.name;
    }
}

TEST(BehaviourSwitches, ReadTheProjectRecordByDefault) {
    const cSystemData saved = SystemData;
    SystemData.bCompat695 = 1;
    SystemData.bDefeatMode = 0;
    EXPECT_TRUE(CompatNegativeTime());
    EXPECT_FALSE(KeepDefeatedInLists());
    SystemData.bCompat695 = 0;
    EXPECT_FALSE(CompatNegativeTime());
    SystemData = saved;
}

}  // namespace
