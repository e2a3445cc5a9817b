#pragma once
// The story save slots ("user_data\story\Story01.dat" .. "Story99.dat"), the challenge save
// and the slot list the title and world-map menus show.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "data/user/user_data.h"

inline constexpr int32_t SLOT_COUNT = 99;

// The summary of one slot, built from its file.
struct cSlotInfo : cSaveObject<cSlotInfo> {
    int32_t bUsed = 0;
    SaveTime Time{};  // not stored
    // The file is there but cannot be read (damaged, or from a newer version): the slot is
    // shown as used so that a save does not overwrite it unasked. Not stored.
    int32_t bUnreadable = 0;

    static constexpr auto Layout() { return std::tuple{rec::Num("used", &cSlotInfo::bUsed)}; }
    // A slot holding this record.
    void CopyFrom(const cUserData& data);
};

// The slot list, SLOT_COUNT summaries.
extern std::vector<cSlotInfo> SlotList;

// "user_data\story\Story" and n + 1 as two digits, ".dat" (slot 0 is Story01.dat).
std::string MakeSlotFileName(int n);

// Saves the progress record into slot n with the local time; the slot summary changes only
// when the file was written. False (the old file untouched, a report-log line and a notice for
// the player naming the file) on failure.
bool SaveStorySlot(int n, cUserData& data = UserData, std::vector<cSlotInfo>& slots = SlotList);
// Loads slot n into the progress record and applies the story lives rule. False (the record
// untouched, a report-log line) when the slot cannot be read.
bool LoadStorySlot(int n, cUserData& data = UserData);
// "user_data\challenge\Challenge.dat" into the progress record with the challenge lives
// rule; false (record untouched) when it cannot be read.
bool LoadChallengeData(cUserData& data = UserData);
// Writes the challenge save; false (old file kept, the player told) when it cannot be written.
bool SaveChallengeData(cUserData& data = UserData);
// The lives at load: unlimited lives for the game type, or the type's lives when the record
// still holds the unlimited mark.
void ApplyLivesRule(cUserData& data, int32_t gameType);

// Rebuilds the summaries from the slot files.
void LoadSlotList(std::vector<cSlotInfo>& slots = SlotList);
