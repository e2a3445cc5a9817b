// The request "アニメの実行" makes at every step takes the place of the ones it hides: the
// character shows frame for frame what a queue of every request would show, and a command that
// runs every step holds one request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "actors/chara_base.h"
#include "data/behaviour/flow_bounds.h"
#include "data/database/frame_tables.h"
#include "engine/exec_chara_cmds.h"
#include "engine/flow_ops.h"

namespace {

// Two animations that end and one that loops for ever (as animation 0 does).
const std::vector<AnimeFrameRecord> kShort{{1, 2, 0}, {2, 3, 0}, {kFrameTableEnd, 0, 0}};
const std::vector<AnimeFrameRecord> kOne{{7, 1, 0}, {kFrameTableEnd, 0, 0}};
const std::vector<AnimeFrameRecord> kForEver{{5, 1, 0}, {6, 2, 0}, {kAnimeEndLoop, 0, 0}};
const std::vector<AnimeFrameRecord>* const kRows[] = {&kShort, &kOne, &kForEver};

// Every request kept, as the queue was before requests took each other's place.
void StartKeepingAll(cCharaBase& c, int32_t serial, std::span<const AnimeFrameRecord> row) {
    cAnimeReq& r = c.flow.animeReqs.emplace_front();
    r.nFlowSerial = serial;
    r.player.SetPatternTable(std::span<const std::span<const AnimeFrameRecord>>(&row, 1));
    r.player.SetPattern(0, 1);
}

void AddTimed(cCharaBase& c, int32_t serial, std::span<const AnimeFrameRecord> row,
              int32_t remaining, int32_t hold) {
    cAnimeReq& r = c.flow.animeReqs.emplace_back();
    r.bTimed = 1;
    r.nRemaining = remaining;
    r.nHold = hold;
    r.nFlowSerial = serial;
    r.player.SetPatternTable(std::span<const std::span<const AnimeFrameRecord>>(&row, 1));
    r.player.SetPattern(0, 1);
}

size_t Untimed(const cCharaBase& c) {
    return static_cast<size_t>(std::count_if(c.flow.animeReqs.begin(), c.flow.animeReqs.end(),
                                             [](const cAnimeReq& r) { return !r.bTimed; }));
}

TEST(AnimeRequests, TheCharacterShowsWhatEveryRequestKeptWouldShow) {
    // Three flows (and item commands, -1) start the three animations in a fixed pseudo-random
    // script, several times a frame, with cues, pauses, resumptions and drops between: frame
    // by frame both characters show the same, and only the one that keeps every request holds
    // more than one untimed request a flow and animation.
    cCharaBase all;
    cCharaBase kept;
    uint32_t seed = 12345;
    const auto pick = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    // The most untimed requests each held at once.
    size_t mostAll = 0;
    size_t mostKept = 0;
    for (int frame = 0; frame < 400; ++frame) {
        const uint32_t starts = pick(5);
        for (uint32_t s = 0; s < starts; ++s) {
            const int32_t serial = static_cast<int32_t>(pick(4)) - 1;
            const std::vector<AnimeFrameRecord>& row = *kRows[pick(3)];
            StartKeepingAll(all, serial, row);
            ASSERT_NE(StartCommandAnime(kept, serial, row), nullptr);
        }
        // A cue now and then; more rarely a flow paused (its untimed requests go), resumed
        // or removed.
        const int32_t serial = static_cast<int32_t>(pick(4)) - 1;
        if (pick(10) == 0) {
            // Timed ones win over every untimed one: only animations that end.
            const std::vector<AnimeFrameRecord>& row = *kRows[pick(2)];
            const auto remaining = static_cast<int32_t>(pick(6));
            AddTimed(all, serial, row, remaining, 1);
            AddTimed(kept, serial, row, remaining, 1);
        }
        if (pick(25) == 0) {
            StopFlowAnimes(all, serial);
            StopFlowAnimes(kept, serial);
        }
        if (pick(8) == 0) {
            ResumeFlowAnimes(all, serial);
            ResumeFlowAnimes(kept, serial);
        }
        if (pick(50) == 0) {
            DropFlowAnimes(all, serial);
            DropFlowAnimes(kept, serial);
        }
        const bool hold = pick(8) == 0;
        ASSERT_EQ(kept.UpdateAnimes(hold), all.UpdateAnimes(hold)) << "frame " << frame;
        mostAll = std::max(mostAll, Untimed(all));
        mostKept = std::max(mostKept, Untimed(kept));
    }
    EXPECT_GT(mostAll, 40u);
    EXPECT_LE(mostKept, 12u) << "one a flow and animation";
}

TEST(AnimeRequests, ACommandRunningEveryStepKeepsOneRequestStartedAgain) {
    cCharaBase c;
    for (int step = 0; step < 1000; ++step) StartCommandAnime(c, 3, kShort);
    ASSERT_EQ(c.flow.animeReqs.size(), 1u);
    c.UpdateAnimes(false);
    c.UpdateAnimes(false);
    EXPECT_EQ(c.flow.animeReqs.front().player.CurrentFrame(), 1);
    StartCommandAnime(c, 3, kShort);
    ASSERT_EQ(c.flow.animeReqs.size(), 1u);
    EXPECT_EQ(c.flow.animeReqs.front().player.CurrentFrame(), 0) << "from the start again";
}

TEST(AnimeRequests, OnlyUnpausedUntimedRequestsOfTheFlowAndFramesGo) {
    cCharaBase c;
    StartCommandAnime(c, 1, kShort);    // hidden by the last start: goes
    StartCommandAnime(c, 2, kShort);    // another flow
    StartCommandAnime(c, 1, kOne);      // other frames
    AddTimed(c, 1, kShort, 5, 1);       // timed
    StartCommandAnime(c, 1, kForEver);  // paused below
    c.flow.animeReqs.front().bPaused = 1;
    StartCommandAnime(c, 2, kForEver);  // another flow, in front
    StartCommandAnime(c, 1, kShort);
    std::vector<std::pair<int32_t, int32_t>> queue;  // serial, timed
    for (const cAnimeReq& r : c.flow.animeReqs) queue.push_back({r.nFlowSerial, r.bTimed});
    const std::vector<std::pair<int32_t, int32_t>> expected{{1, 0}, {2, 0}, {1, 0},
                                                            {1, 0}, {2, 0}, {1, 1}};
    EXPECT_EQ(queue, expected);
}

TEST(AnimeRequests, PastTheStageBoundOnlyARequestTakingAPlaceStarts) {
    cCharaBase c;
    ASSERT_NE(StartCommandAnime(c, 1, kShort), nullptr);
    cFlowBytesHeld crowd;  // the rest of the stage holds the whole bound
    crowd.Hold(kMaxStageFlowBytes);
    EXPECT_EQ(StartCommandAnime(c, 2, kShort), nullptr);
    EXPECT_NE(StartCommandAnime(c, 1, kShort), nullptr) << "in place of the one it hides";
    EXPECT_EQ(c.flow.animeReqs.size(), 1u);
}

}  // namespace
