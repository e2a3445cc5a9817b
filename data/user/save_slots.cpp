#include "data/user/save_slots.h"

#include <cstdio>

#include "base/path_table.h"
#include "base/report_log.h"
#include "data/record/unusable_files.h"
#include "data/system/system_data.h"

std::vector<cSlotInfo> SlotList(SLOT_COUNT);

void cSlotInfo::CopyFrom(const cUserData& data) {
    bUsed = 1;
    bUnreadable = 0;
    Time = data.Time;
}

std::string MakeSlotFileName(int n) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", n + 1);
    return std::string(PathTable[PATH_STORY_SAVE]) + number + ".dat";
}

namespace {

bool ValidSlot(int n, size_t count) {
    return n >= 0 && static_cast<size_t>(n) < count;
}

bool LoadProgress(const std::string& path, cUserData& data) {
    LoadStatus status;
    if (data.LoadFromFile(path, &status)) return true;
    // No file yet is the first visit (a new challenge list, say), not a fault to report.
    NoteUnusableFile(path, status);
    return false;
}

}  // namespace

void ApplyLivesRule(cUserData& data, int32_t gameType) {
    const auto at = [&](const std::vector<int32_t>& list, int32_t fallback) {
        return gameType >= 0 && static_cast<size_t>(gameType) < list.size()
                   ? list[static_cast<size_t>(gameType)]
                   : fallback;
    };
    if (at(SystemData.UnlimitedByType, 0) != 0) {
        data.nStartLives = UNLIMITED_LIVES;
        data.nLives = UNLIMITED_LIVES;
    } else if (data.nLives == UNLIMITED_LIVES) {
        data.nLives = at(SystemData.LivesByType, 5);
    }
}

bool SaveStorySlot(int n, cUserData& data, std::vector<cSlotInfo>& slots) {
    if (!ValidSlot(n, SLOT_COUNT)) {
        WriteReport("save slot %d does not exist", n);
        return false;
    }
    const SaveTime previous = data.Time;
    data.Time = CurrentSaveTime();
    if (!data.SaveUserFile(MakeSlotFileName(n))) {
        data.Time = previous;
        return false;
    }
    if (ValidSlot(n, slots.size())) slots[static_cast<size_t>(n)].CopyFrom(data);
    return true;
}

bool LoadStorySlot(int n, cUserData& data) {
    if (!ValidSlot(n, SLOT_COUNT)) {
        WriteReport("save slot %d does not exist", n);
        return false;
    }
    if (!LoadProgress(MakeSlotFileName(n), data)) return false;
    ApplyLivesRule(data, GAMETYPE_STORY);
    return true;
}

bool LoadChallengeData(cUserData& data) {
    if (!LoadProgress(PathTable[PATH_CHALLENGE_SAVE], data)) return false;
    ApplyLivesRule(data, GAMETYPE_CHALLENGE);
    return true;
}

bool SaveChallengeData(cUserData& data) {
    return data.SaveUserFile(PathTable[PATH_CHALLENGE_SAVE]);
}

void LoadSlotList(std::vector<cSlotInfo>& slots) {
    for (size_t i = 0; i < slots.size(); ++i) {
        cSlotInfo& slot = slots[i];
        slot = cSlotInfo();
        cUserData summary;
        LoadStatus status;
        const std::string path = MakeSlotFileName(static_cast<int>(i));
        if (summary.LoadFromFile(path, &status)) {
            slot.CopyFrom(summary);
        } else if (status.result != LoadResult::Missing) {
            slot.bUsed = 1;
            slot.bUnreadable = 1;
            NoteUnusableFile(path, status);
        }
    }
}
