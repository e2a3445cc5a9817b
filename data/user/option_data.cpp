#include "data/user/option_data.h"

#include <algorithm>

#include "data/record/unusable_files.h"
#include "data/system/system_tables.h"
#include "platform/text/cp932_chars.h"

cOptionData OptionData;

void cOptionData::Clamp() {
    if (nColorSet < 0 || nColorSet >= COLOR_SET_COUNT) nColorSet = 0;
    bBgm = bBgm != 0 ? 1 : 0;
    nSeLevel = std::clamp(nSeLevel, 0, SE_LEVEL_COUNT - 1);
    nRankMode = std::clamp(nRankMode, 0, RANKREG_COUNT - 1);
    CutAtZero(strFixedName);
    size_t pos = 0;
    for (size_t chars = 0; chars < FIXED_NAME_CHARS && pos < strFixedName.size(); ++chars) {
        pos += platform::Cp932CharLength(strFixedName, pos);
    }
    strFixedName.resize(pos);
}

bool LoadOptionData(const std::string& path, cOptionData& options) {
    LoadStatus status;
    if (options.LoadFromFile(path, &status)) return true;
    NoteUnusableFile(path, status);
    return false;
}

bool SaveOptionData(const std::string& path, cOptionData& options) {
    return options.SaveUserFile(path);
}
