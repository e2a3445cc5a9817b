#pragma once
// Animations: a named list of frames (picture cell, time, action flag). They are the entries of
// the animation database and the motions of an animation set (standing, moving, flying, moving
// while flying), which also carries the pattern-base offsets of the special states.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "data/record/save_object.h"

// Motions of an animation set by number.
enum : int32_t { MOTION_STAND = 0, MOTION_WALK = 1, MOTION_FLY = 2, MOTION_FLY_MOVE = 3 };
constexpr int32_t MOTION_COUNT = 4;

// Frame times beyond this many tenths of a second are damage; the tables multiply by 6.
constexpr int32_t kMaxFrameTenths = 9999;

struct cDbAnimeFrame : cSaveObject<cDbAnimeFrame> {
    int32_t nCell = 0;
    int32_t nDuration = 1;  // tenths of a second
    int32_t bAction = 0;    // the command's action happens on this frame

    static constexpr auto Layout() {
        using R = cDbAnimeFrame;
        return std::tuple{rec::Num("cell", &R::nCell), rec::Num("duration", &R::nDuration),
                          rec::Num("action", &R::bAction)};
    }
};

struct cDbAnime : cSaveObject<cDbAnime> {
    std::string strName;
    std::vector<cDbAnimeFrame> Frames = std::vector<cDbAnimeFrame>(1);
    // Stored and copied; nothing in the player reads them.
    int16_t nSetting1 = 0;
    uint8_t nSetting2 = 1;
    int16_t nSetting3 = 0;

    static constexpr auto Layout() {
        using R = cDbAnime;
        return std::tuple{
            rec::Str("name", &R::strName), rec::Num("setting1", &R::nSetting1, rec::Since(55)),
            rec::Num("setting2", &R::nSetting2, rec::Since(55)),
            rec::Num("setting3", &R::nSetting3, rec::Since(55)), rec::List("frames", &R::Frames)};
    }

    void SetDefaults();
    // How early a command animation starts so that its action frame shows when the command
    // acts: the times of the frames before the first action frame (all frames when none is
    // flagged) x 6 x the logic steps per frame.
    int32_t LeadTime(int32_t stepsPerFrame) const;
};

struct cDbAnimeSet : cSaveObject<cDbAnimeSet> {
    std::string strName;
    int32_t nInvincibleOffset = 4;  // added to the pattern base while invincible
    int32_t nBlockOffset = 8;       // while the character is a block character
    int32_t nFlightOffset = 0;      // while its flight mode is not 0
    std::vector<cDbAnime> Motions;

    cDbAnimeSet() { SetDefaults(); }

    static constexpr auto Layout() {
        using R = cDbAnimeSet;
        return std::tuple{rec::Str("name", &R::strName),
                          rec::Num("invincibleOffset", &R::nInvincibleOffset),
                          rec::Num("blockOffset", &R::nBlockOffset),
                          rec::Num("flightOffset", &R::nFlightOffset, rec::Since(119)),
                          rec::List("motions", &R::Motions)};
    }

    void SetDefaults();
    void AfterRead(const ReadContext& ctx);
};

// Clamps a frame time from a file to what the frame tables can multiply.
constexpr int32_t ClampFrameTenths(int32_t tenths) {
    return tenths < 0 ? 0 : (tenths > kMaxFrameTenths ? kMaxFrameTenths : tenths);
}
