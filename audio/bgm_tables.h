#pragma once
// The BGM slot tables: one row per slot (0 title, 1 world map and its menu, 2 challenge
// select, 3 option scene, 4 stage), naming the music file and its volume (percent of full).
#include <string>

#include "data/system/system_tables.h"

struct BgmOggRow {
    std::string strFileName;
    int nVolume = 0;
};

struct BgmMidiRow {
    std::string strFileName;
    int nSpare = 0;
    int nVolume = 0;
};

constexpr int kBgmSlotCount = 5;
// The four scene slots are the project's (BGM_TITLE .. BGM_OPTION); the stage has the last.
constexpr int32_t BGM_STAGE = 4;

extern BgmOggRow BgmOggTable[kBgmSlotCount];
extern BgmMidiRow BgmMidiTable[kBgmSlotCount];
