#pragma once
// The user's own settings, kept apart from the project in "user_data\Option.dat": colour set,
// BGM switch, sound-effect level, ranking registration mode and the fixed ranking name.
#include <cstdint>
#include <string>
#include <tuple>

#include "data/record/save_object.h"

inline constexpr int32_t COLOR_SET_COUNT = 24;  // blend tables hbt00 .. hbt23
inline constexpr int32_t SE_LEVEL_COUNT = 11;   // levels 0..10, entries of the volume table
inline constexpr int32_t SE_LEVEL_DEFAULT = 7;
inline constexpr size_t FIXED_NAME_CHARS = 3;  // the name dialog takes three characters

struct cOptionData : cSaveObject<cOptionData> {
    int32_t nColorSet = 0;
    int32_t bBgm = 1;
    int32_t nSeLevel = SE_LEVEL_DEFAULT;
    int32_t nRankMode = 0;  // RANKREG_MANUAL_INPUT .. RANKREG_AUTO_FIXED
    std::string strFixedName = "aaa";

    static constexpr auto Layout() {
        using R = cOptionData;
        return std::tuple{rec::Num("colorSet", &R::nColorSet), rec::Num("bgm", &R::bBgm),
                          rec::Num("seLevel", &R::nSeLevel), rec::Num("rankMode", &R::nRankMode),
                          rec::Str("fixedName", &R::strFixedName)};
    }
    // Values that index a table or a file name are brought into range; the name is cut to
    // three characters (a double-byte character counts as one).
    void Clamp();
    void AfterRead(const ReadContext&) { Clamp(); }
    void BeforeWrite(const WriteContext&) { Clamp(); }
};

extern cOptionData OptionData;

// Start-up: the options from the file; a missing file leaves the defaults, a damaged one too
// (with a report-log line). False when the file could not be used.
bool LoadOptionData(const std::string& path, cOptionData& options = OptionData);
// The option scene on leaving; false (old file kept, a report-log line, the player told) on
// failure.
bool SaveOptionData(const std::string& path, cOptionData& options = OptionData);
