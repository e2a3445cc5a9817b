// Damaged stage, palette and replay files: cut at every byte, with any int32 replaced by a
// huge, negative or zero value, with impossible texts. Each gives a clear error naming the
// file, or a record that keeps every promise the play code relies on; never a crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "stage_test_util.h"

using namespace stagetest;
using testing::HasSubstr;

namespace {

// A stage with a little of everything, small enough to mutate at every byte.
cStageData CompactStage() {
    cStageData s = SmallStage();
    s.blocks.resize(3);
    s.charas[0].conds.resize(1);
    s.paletteBlocks.resize(3);
    return s;
}

// What the play code may rely on in a stage that loaded.
void ExpectPlayable(const cStageData& s) {
    EXPECT_GE(s.nWidth, 1);
    EXPECT_GE(s.nHeight, 1);
    EXPECT_LE(int64_t{s.nWidth + 2 * kStageMargin} * (s.nHeight + 2 * kStageMargin),
              kMaxStageCells);
    EXPECT_GE(s.nHitLevel, 1);
    EXPECT_LE(s.nHitLevel, kMaxHitLevel);
    EXPECT_GE(s.StepsPerFrame, 1);
    EXPECT_GE(s.nFps, 1);
    EXPECT_GE(s.genres.size(), static_cast<size_t>(kGenreCount));
    EXPECT_GE(s.paletteBlocks.size(), 2u);
    EXPECT_GE(s.paletteCharas.size(), 2u);
    EXPECT_GE(s.paletteItems.size(), 2u);
    EXPECT_GE(s.nScrollLeft, 0);
    EXPECT_GE(s.nScrollTop, 0);
    const auto inMap = [&](const cEdDefHeader& d) {
        return d.nCellX >= -kStageMargin && d.nCellX < s.nWidth + kStageMargin &&
               d.nCellY >= -kStageMargin && d.nCellY < s.nHeight + kStageMargin;
    };
    for (const cEdBlock& b : s.blocks) {
        EXPECT_TRUE(inMap(b));
        EXPECT_LE(b.inheritFlags.size(), kBlockInheritGroups);
    }
    for (const cEdChara& c : s.charas) {
        EXPECT_TRUE(inMap(c));
        EXPECT_LE(c.inheritFlags.size(), kCharaInheritGroups);
        EXPECT_GE(c.nSize, 1);
        EXPECT_LE(c.nSize, 10);
    }
    for (const cEdItem& i : s.items) {
        EXPECT_TRUE(inMap(i));
        EXPECT_LE(i.inheritFlags.size(), kItemInheritGroups);
    }
}

void ExpectPlayable(const cEdPalette& p) {
    EXPECT_GE(p.blocks.size(), 2u);
    EXPECT_GE(p.charas.size(), 2u);
    EXPECT_GE(p.items.size(), 2u);
    for (const cEdChara& c : p.charas) EXPECT_LE(c.inheritFlags.size(), kCharaInheritGroups);
}

void ExpectPlayable(const cReplayFile& f) {
    ExpectPlayable(f.stage);
    EXPECT_EQ(f.log.dirRuns.size(), f.log.dirValues.size());
    EXPECT_EQ(f.log.buttonRuns.size(), f.log.buttonValues.size());
    for (int32_t run : f.log.dirRuns) EXPECT_GE(run, 1);
    for (int32_t run : f.log.buttonRuns) EXPECT_GE(run, 1);
}

template <class R>
void ExpectCleanResult(const std::vector<uint8_t>& bytes, const DataRefs& refs, const char* name,
                       size_t at, bool mayLoad) {
    R out;
    const LoadStatus status = ReadBytes(bytes, out, refs, name);
    if (status.Ok()) {
        EXPECT_TRUE(mayLoad) << name << " loaded, cut at " << at;
        ExpectPlayable(out);
    } else {
        EXPECT_THAT(status.detail, HasSubstr(name)) << "at " << at;
    }
}

// Every strict prefix of the file (up to `mustFailBelow` bytes) is refused; none crashes.
template <class R>
void CutAtEveryByte(const std::vector<uint8_t>& bytes, const DataRefs& refs, const char* name,
                    size_t mustFailBelow) {
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        ExpectCleanResult<R>(cut, refs, name, n, n >= mustFailBelow);
        if (testing::Test::HasFailure()) return;
    }
}

// Every int32 position (at every byte offset) set to each damaging value.
template <class R>
void DamageEveryInt(const std::vector<uint8_t>& bytes, const DataRefs& refs, const char* name) {
    const int32_t values[] = {0x7fffffff, -1, INT32_MIN, 0, 1 << 20};
    for (size_t at = 4; at + 4 <= bytes.size(); ++at) {
        for (int32_t value : values) {
            std::vector<uint8_t> damaged = bytes;
            PutI32(damaged, at, value);
            ExpectCleanResult<R>(damaged, refs, name, at, true);
        }
        if (testing::Test::HasFailure()) return;
    }
}

TEST(StageMalformed, CutAtEveryByte) {
    Refs refs(CommonFixture());
    for (int32_t v : {172, 842}) {
        SCOPED_TRACE(v);
        const std::vector<uint8_t> bytes = FileBytes(CompactStage(), v, &refs.refs);
        CutAtEveryByte<cStageData>(bytes, refs.refs, "cut.stg4", bytes.size());
    }
}

TEST(StageMalformed, AnyIntHugeNegativeOrZero) {
    Refs refs(CommonFixture());
    DamageEveryInt<cStageData>(FileBytes(CompactStage(), 842, &refs.refs), refs.refs, "bad.stg4");
}

TEST(StageMalformed, OldLayoutAnyIntHugeNegativeOrZero) {
    Refs refs(CommonFixture());
    DamageEveryInt<cStageData>(FileBytes(CompactStage(), 150, &refs.refs), refs.refs, "old.stg4");
}

TEST(StageMalformed, HugeAndNegativeListCountsNameTheList) {
    Refs refs(CommonFixture());
    cStageData s = CompactStage();
    s.varNames.clear();
    s.backgrounds.clear();
    const std::vector<uint8_t> bytes = FileBytes(s, 842, &refs.refs);
    // The file ends: background count, variable-name count, trailer.
    struct Case {
        size_t fromEnd;
        int32_t value;
        const char* list;
    };
    for (const Case& c : {Case{12, 0x7fffffff, "backgrounds"}, Case{12, -1, "backgrounds"},
                          Case{8, 1'000'001, "varNames"}, Case{8, INT32_MIN, "varNames"}}) {
        std::vector<uint8_t> damaged = bytes;
        PutI32(damaged, damaged.size() - c.fromEnd, c.value);
        cStageData out;
        const LoadStatus status = ReadBytes(damaged, out, refs.refs, "count.stg4");
        EXPECT_EQ(status.result, LoadResult::Damaged) << c.value;
        EXPECT_THAT(status.detail, HasSubstr("count.stg4"));
        EXPECT_THAT(status.detail, HasSubstr(c.list));
    }
}

TEST(StageMalformed, ImpossibleTextLengths) {
    Refs refs(CommonFixture());
    cStageData s = CompactStage();
    s.strHeaderText = "QQQQ";
    const std::vector<uint8_t> bytes = FileBytes(s, 842, &refs.refs);
    const auto at =
        std::search(bytes.begin(), bytes.end(), s.strHeaderText.begin(), s.strHeaderText.end());
    ASSERT_NE(at, bytes.end());
    const size_t length = static_cast<size_t>(at - bytes.begin()) - 4;
    for (int32_t value : {0, -1, INT32_MIN, 0x7fffffff, (16 << 20) + 1}) {
        std::vector<uint8_t> damaged = bytes;
        PutI32(damaged, length, value);
        cStageData out;
        const LoadStatus status = ReadBytes(damaged, out, refs.refs, "text.stg4");
        EXPECT_EQ(status.result, LoadResult::Damaged) << value;
        EXPECT_THAT(status.detail, HasSubstr("text.stg4"));
    }
}

TEST(StageMalformed, TooManyInheritFlagsAreRefused) {
    Refs refs(CommonFixture());
    cStageData s = CompactStage();
    s.charas[1].inheritFlags.assign(300, 1);
    cStageData out;
    const LoadStatus status = ReadBytes(RawBytes(s), out, refs.refs, "flags.stg4");
    EXPECT_EQ(status.result, LoadResult::Damaged);
    EXPECT_THAT(status.detail, HasSubstr("charas[1].inheritFlags"));
}

TEST(PaletteMalformed, CutAtEveryByteAndDamagedInts) {
    static const DataRefs unknown;
    const std::vector<uint8_t> bytes = CommonFixture().ToFileBytes();
    CutAtEveryByte<cEdPalette>(bytes, unknown, "cut.cplt4", bytes.size());
    DamageEveryInt<cEdPalette>(bytes, unknown, "bad.cplt4");
}

cReplayFile CompactReplay() {
    cReplayFile f;
    f.stage = CompactStage();
    f.log.nSeed = 9;
    for (int i = 0; i < 12; ++i)
        f.log.AddInput(static_cast<int16_t>(i / 4), static_cast<int16_t>(i % 2));
    f.progress = {1, 2, 3, 4};
    return f;
}

TEST(ReplayMalformed, CutAtEveryByteAndDamagedInts) {
    Refs refs(CommonFixture());
    const cReplayFile f = CompactReplay();
    const std::vector<uint8_t> bytes = FileBytes(f, 842, &refs.refs);
    // A cut inside the progress record leaves it to the record's owner.
    CutAtEveryByte<cReplayFile>(bytes, refs.refs, "cut.rpl4_842", bytes.size() - f.progress.size());
    DamageEveryInt<cReplayFile>(bytes, refs.refs, "bad.rpl4_842");
}

}  // namespace
