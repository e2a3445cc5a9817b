#include "data/database/db_anime.h"

#include <algorithm>
#include <climits>

#include "platform/text_encoding.h"

void cDbAnime::SetDefaults() {
    Clear();
    Frames.resize(1);
    nSetting2 = 1;
}

int32_t cDbAnime::LeadTime(int32_t stepsPerFrame) const {
    int64_t tenths = 0;
    for (const cDbAnimeFrame& frame : Frames) {
        if (frame.bAction != 0) break;
        tenths += ClampFrameTenths(frame.nDuration);
    }
    const int64_t steps = tenths * 6 * std::max<int32_t>(stepsPerFrame, 0);
    return static_cast<int32_t>(std::min<int64_t>(steps, INT32_MAX));
}

namespace {

// Makes the motion list exactly `count` long; new motions are default animations.
void ResizeMotions(std::vector<cDbAnime>& motions, size_t count) {
    while (motions.size() > count) motions.pop_back();
    while (motions.size() < count) {
        cDbAnime motion;
        motion.SetDefaults();
        motions.push_back(std::move(motion));
    }
}

}  // namespace

void cDbAnimeSet::SetDefaults() {
    Clear();
    nInvincibleOffset = 4;
    nBlockOffset = 8;
    nFlightOffset = 0;
    ResizeMotions(Motions, MOTION_COUNT);
    static const char* const kNames[MOTION_COUNT] = {"立ち", "立ち移動", "飛行", "飛行移動"};
    for (int32_t i = 0; i < MOTION_COUNT; ++i)
        Motions[i].strName = platform::Utf8ToCp932(kNames[i]);
}

void cDbAnimeSet::AfterRead(const ReadContext& ctx) {
    if (ctx.version < 119) ResizeMotions(Motions, MOTION_COUNT);
    if (ctx.version < 128) {
        ResizeMotions(Motions, MOTION_COUNT);
        Motions[MOTION_FLY].strName = SJ("飛行");
        Motions[MOTION_FLY_MOVE].strName = SJ("飛行移動");
    }
    // The actors pick a motion by movement state; a set with fewer than four would leave them
    // nothing to show, so the missing ones are padded with default motions.
    if (Motions.size() < static_cast<size_t>(MOTION_COUNT)) ResizeMotions(Motions, MOTION_COUNT);
}
