#pragma once
// The play scene's state, in blocks that are each reset by `= {}` and list their fields once
// (the trace line, the state digest and a debug dump walk the same lists).
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/state_fields.h"
#include "data/stage/definition.h"
#include "play/cell_in_play.h"

// The stage's end and the frame's sub-steps.
struct PlayControl {
    int32_t nSavedState = 0;  // where the pause menu returns
    int32_t nSavedStep = 0;
    int32_t nEndRequest = 0;  // 0 none, 1 the stage ends, 2 a miss
    int32_t bQuit = 0;
    int32_t nPlayers = 1;
    int32_t nSubStep = 0;  // 1-based inside the frame, 0 outside
    int32_t nSubStepTotal = 0;
    int32_t bButtonHoldOff = 0;
    int32_t bSweepPending = 0;
    int32_t nNextStage = 0;
    int32_t bStatusBar = 0;
    uint32_t nSeed = 0;
    int32_t nWaitFrames = 0;  // the wait loop's frame count

    static constexpr auto Fields() {
        using S = PlayControl;
        return std::tuple{
            // Where the pause menu returns is set when it opens and read when it closes: a
            // replay plays back without the pauses of its recording.
            state::Skip("savedState", &S::nSavedState), state::Skip("savedStep", &S::nSavedStep),
            state::Field("end", &S::nEndRequest).Traced(), state::Field("quit", &S::bQuit),
            state::Field("players", &S::nPlayers), state::Field("sub", &S::nSubStep).Traced(),
            state::Field("subTotal", &S::nSubStepTotal),
            // How live keys become the pad after a menu or a wait closed with a button;
            // a replay's pad was recorded after it and plays back without it.
            state::Skip("holdOff", &S::bButtonHoldOff), state::Field("sweep", &S::bSweepPending),
            state::Field("nextStage", &S::nNextStage), state::Field("statusBar", &S::bStatusBar),
            state::Field("seed", &S::nSeed), state::Field("waitFrames", &S::nWaitFrames)};
    }
};

struct PlayTimers {
    int32_t nTimeLeft = 999;  // seconds, 0..999
    int32_t bNoTimeLimit = 1;
    int32_t nPlayFrames = 0;
    int32_t nPlayTime = 0;  // hundredths of a second, 0..599999
    int32_t nFrameCounter = 0;

    static constexpr auto Fields() {
        using S = PlayTimers;
        return std::tuple{state::Field("time", &S::nTimeLeft).Traced(),
                          state::Field("noTimeLimit", &S::bNoTimeLimit),
                          state::Field("playFrames", &S::nPlayFrames).Traced(),
                          state::Field("playTime", &S::nPlayTime).Traced(),
                          state::Field("frameCounter", &S::nFrameCounter)};
    }
};

// The start banner and the end screen share the first counter.
struct PlayBanners {
    int32_t nCounter = 0;
    int32_t nCounter2 = 0;

    static constexpr auto Fields() {
        using S = PlayBanners;
        // The second counts the start banner's frames only: play never reads it, and a replay
        // played back shows a banner of its own.
        return std::tuple{state::Field("counter", &S::nCounter),
                          state::Skip("counter2", &S::nCounter2)};
    }
};

// Stage variables are numbered 1..1000 and read by number, so entry 0 is never named.
inline constexpr int kStageVarCount = 1001;
inline constexpr int kCharaGroupCount = 60;

struct PlayStageVars {
    std::vector<int32_t> vars = std::vector<int32_t>(kStageVarCount, 0);
    std::vector<uint8_t> groupFlags = std::vector<uint8_t>(kCharaGroupCount, 0);

    static constexpr auto Fields() {
        using S = PlayStageVars;
        return std::tuple{state::Field("vars", &S::vars).TracedNonZero("stageVars"),
                          state::Field("groupFlags", &S::groupFlags)};
    }
};

struct PlayIds {
    int32_t nNextChara = 0;  // the hero and placed or summoned characters
    int32_t nNextItem = 0;
    // Attacks count from 1 anew in every attempt: a replay played again, or a retry, gives its
    // attacks the ids they had before.
    int32_t nNextAttack = 1;

    static constexpr auto Fields() {
        using S = PlayIds;
        return std::tuple{state::Field("nextChara", &S::nNextChara),
                          state::Field("nextItem", &S::nNextItem),
                          state::Field("nextAttack", &S::nNextAttack)};
    }
};

// The delete-outside-area rules of characters, solid characters and items.
struct PlayCulling {
    std::array<int32_t, 3> flags{};

    static constexpr auto Fields() {
        return std::tuple{state::Field("flags", &PlayCulling::flags)};
    }
};

// What a block test reads of a cell, packed small beside the cells: a crowded stage samples
// cells thousands of times a step, and the cells themselves (whole block records) are far too
// big to stay in the cache. The kinds, a byte a cell, are read first: most cells are empty. A
// block with conditions is judged from its cell every time.
enum CellHitKind : uint8_t { kCellEmpty, kCellPlain, kCellConditional };
struct CellHitInfo {
    int8_t hit = 0;        // the block's hit mode as GetHit gives it
    int8_t passSide = -1;  // the side passing through
};

// The play map: the stage with a margin of 10 blocks on every side, rows of 2^shift cells.
struct PlayMap {
    std::vector<cMapCell> cells;
    // One entry each per cell; every write to a cell's block refreshes them (NoteCellChanged).
    std::vector<uint8_t> hitKinds;  // CellHitKind
    std::vector<CellHitInfo> hits;
    int32_t nShift = 0;
    // Cells a toggle summon changed while the play scene lives (kept across retries).
    std::vector<int32_t> toggledCells;
    // The logic steps of a frame in which attacks are tested.
    std::vector<uint8_t> attackTestSteps;

    // The index of cell (column, row), each clamped to the map; -1 without cells.
    int IndexOf(int column, int row) const {
        if (cells.empty()) return -1;
        const int rows = static_cast<int>(cells.size() >> nShift);
        column = std::clamp(column, 0, (1 << nShift) - 1);
        row = std::clamp(row, 0, rows - 1);
        return column + (row << nShift);
    }
    // The hit for `side` of cell `index` (on the map) when its block needs no condition
    // judged; false for a block with conditions, which only the play scene can judge.
    bool PlainHit(size_t index, int side, int& hit) const {
        switch (hitKinds[index]) {
            case kCellEmpty:
                hit = 0;
                return true;
            case kCellPlain:
                hit = hits[index].passSide == side ? 0 : hits[index].hit;
                return true;
            default:
                return false;
        }
    }

    // For cells that all hold `rest` but those listed: the packed entries of every cell from
    // `rest`, then those of the listed ones, without reading every cell again.
    void NoteCellsChanged(const cMapCell& rest, const std::vector<size_t>& changed) {
        hitKinds.assign(cells.size(), KindOf(rest.block));
        hits.assign(cells.size(), HitOf(rest.block));
        for (size_t i : changed) NoteCellChanged(i);
    }
    void NoteCellChanged(size_t index) {
        const cEdBlock& block = cells[index].block;
        hitKinds[index] = KindOf(block);
        hits[index] = HitOf(block);
    }
    static uint8_t KindOf(const cEdBlock& block) {
        return block.nGraphic == 0   ? kCellEmpty
               : block.conds.empty() ? kCellPlain
                                     : kCellConditional;
    }
    static CellHitInfo HitOf(const cEdBlock& block) {
        return {static_cast<int8_t>(block.nHit), block.nPassSide};
    }

    // Every cell as play reads it (cell_in_play.h).
    std::vector<CellInPlay> CellsInPlay() const {
        std::vector<CellInPlay> out;
        out.reserve(cells.size());
        for (const cMapCell& cell : cells) out.push_back({&cell});
        return out;
    }

    static constexpr auto Fields() {
        using S = PlayMap;
        return std::tuple{
            state::Skip("cells", &S::cells),
            state::Computed<S>("cellsInPlay", [](const S& m) { return m.CellsInPlay(); }),
            // Read from the cells whenever one changes (NoteCellChanged).
            state::Skip("hitKinds", &S::hitKinds), state::Skip("hits", &S::hits),
            state::Field("shift", &S::nShift), state::Field("toggled", &S::toggledCells),
            state::Field("attackTests", &S::attackTestSteps)};
    }
};
