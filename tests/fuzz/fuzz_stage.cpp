// Stage files, the common palette and replays come from the game folder and from players: any
// bytes must give a load or a clear failure, never a crash. A file that loads must keep the
// promises play relies on, save, load again, and then save to the same bytes. The first byte
// picks the reader (stage, palette, replay; with known or unknown tables); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/stage/palette.h"
#include "data/stage/replay.h"
#include "data/stage/stage.h"

namespace {

#define QV_CHECK(cond)             \
    do {                           \
        if (!(cond)) std::abort(); \
    } while (0)

// A common palette and database sizes for the repairs, as a project would give them.
const DataRefs& KnownRefs() {
    static const cEdPalette palette = [] {
        cEdPalette p;
        p.blocks.resize(4);
        p.charas.resize(4);
        p.items.resize(3);
        p.blocks[2].nGraphic = 5;
        p.charas[3].nOperator = 0;
        p.charas[3].nGraphic = 2;
        return p;
    }();
    static const DataRefs refs = [] {
        DataRefs r;
        r.common = palette.View();
        r.db.bKnown = true;
        r.db.nAnime = r.db.nAnimeSet = r.db.nCharaEffect = r.db.nEffect = 3;
        r.db.nBmpCharaExc = r.db.nScrEffect = r.db.nPicture = r.db.nSound = r.db.nBgm = 2;
        r.db.nSwordType = 2;
        r.db.swordFrameTimes = {{}, {5000, 6000}};
        return r;
    }();
    return refs;
}

const DataRefs& UnknownRefs() {
    static const DataRefs refs;
    return refs;
}

void CheckDefinitions(const cStageData& s) {
    const auto inMap = [&](const cEdDefHeader& d) {
        return d.nCellX >= -kStageMargin && d.nCellX < s.nWidth + kStageMargin &&
               d.nCellY >= -kStageMargin && d.nCellY < s.nHeight + kStageMargin;
    };
    for (const cEdBlock& b : s.blocks) {
        QV_CHECK(inMap(b));
        QV_CHECK(b.inheritFlags.size() <= kBlockInheritGroups);
        (void)b.GetHit(b.nPassSide, false);
    }
    for (const cEdChara& c : s.charas) {
        QV_CHECK(inMap(c));
        QV_CHECK(c.inheritFlags.size() <= kCharaInheritGroups);
        QV_CHECK(c.nSize >= 1 && c.nSize <= 10);
        (void)c.GetOffsetX(c.nCopies, c.nFacing);
    }
    for (const cEdItem& i : s.items) {
        QV_CHECK(inMap(i));
        QV_CHECK(i.inheritFlags.size() <= kItemInheritGroups);
    }
}

void CheckStage(const cStageData& s) {
    QV_CHECK(s.nWidth >= 1 && s.nHeight >= 1);
    QV_CHECK(int64_t{s.nWidth + 2 * kStageMargin} * (s.nHeight + 2 * kStageMargin) <=
             kMaxStageCells);
    QV_CHECK(s.nHitLevel >= 1 && s.nHitLevel <= kMaxHitLevel && s.StepsPerFrame >= 1);
    QV_CHECK(s.nFps >= 1);
    QV_CHECK(s.genres.size() >= static_cast<size_t>(kGenreCount));
    QV_CHECK(s.paletteBlocks.size() >= 2 && s.paletteCharas.size() >= 2 &&
             s.paletteItems.size() >= 2);
    QV_CHECK(s.nScrollLeft >= 0 && s.nScrollRight >= 0 && s.nScrollTop >= 0 &&
             s.nScrollBottom >= 0);
    CheckDefinitions(s);
    const int hero = s.FindHero();
    QV_CHECK(hero < static_cast<int>(s.charas.size()));
}

void CheckPalette(const cEdPalette& p) {
    QV_CHECK(p.blocks.size() >= 2 && p.charas.size() >= 2 && p.items.size() >= 2);
    for (const cEdChara& c : p.charas) {
        for (uint8_t flag : c.inheritFlags) QV_CHECK(flag == 0);
    }
}

void CheckReplay(cReplayFile& f) {
    CheckStage(f.stage);
    cReplay& log = f.log;
    QV_CHECK(log.dirRuns.size() == log.dirValues.size());
    QV_CHECK(log.buttonRuns.size() == log.buttonValues.size());
    // Playback ends after at most the shorter channel's frames.
    int64_t dirFrames = 0;
    int64_t buttonFrames = 0;
    for (int32_t run : log.dirRuns) {
        QV_CHECK(run >= 1);
        dirFrames += run;
    }
    for (int32_t run : log.buttonRuns) {
        QV_CHECK(run >= 1);
        buttonFrames += run;
    }
    const int64_t frames = dirFrames < buttonFrames ? dirFrames : buttonFrames;
    if (frames > 100000) return;
    log.Rewind();
    int16_t dir, buttons;
    int64_t played = 0;
    while (log.GetInput(dir, buttons) == 0) QV_CHECK(++played <= frames);
    QV_CHECK(played == frames);
}

// Load, check, save, load the save, and the second save equals the first.
template <class R, class Check>
void Run(const uint8_t* data, size_t size, const DataRefs& refs, Check check) {
    ReadContext options;
    options.refs = &refs;
    const auto read = [&](const uint8_t* bytes, size_t n, R& out) {
        return ReadDataBytes(bytes, n, "fuzz", options,
                             [&](DataReader& in) { rec::ReadRecord(in, out); });
    };
    R loaded;
    if (!read(data, size, loaded).Ok()) return;
    check(loaded);
    WriteContext write;
    write.refs = &refs;
    const std::vector<uint8_t> saved = loaded.ToFileBytes(write);
    R again;
    QV_CHECK(read(saved.data(), saved.size(), again).Ok());
    check(again);
    QV_CHECK(again.ToFileBytes(write) == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    ++data;
    --size;
    const DataRefs& refs = (selector & 8) ? UnknownRefs() : KnownRefs();
    switch (selector % 3) {
        case 0:
            Run<cStageData>(data, size, refs, CheckStage);
            break;
        case 1:
            Run<cEdPalette>(data, size, refs, CheckPalette);
            break;
        default:
            Run<cReplayFile>(data, size, refs, CheckReplay);
            break;
    }
    return 0;
}
