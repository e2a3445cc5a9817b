#include "audio/audio_service.h"

#include <algorithm>
#include <atomic>

#include "audio/project_audio_data.h"
#include "base/report_log.h"
#include "platform/text_encoding.h"

std::vector<DSSOUNDDATA> SoundEntries;
std::vector<DSSOUNDDEF> SoundDefinitions;

namespace {
std::atomic<const AudioProjectData*> g_data{nullptr};

// The view set by a test, else the loaded project's.
const AudioProjectData* Data() {
    const AudioProjectData* data = g_data.load();
    return data ? data : &GetProjectAudioData();
}
}  // namespace

const AudioProjectData* SetAudioProjectData(const AudioProjectData* data) {
    return g_data.exchange(data);
}

void BuildSoundTables(const AudioProjectData& data, std::vector<DSSOUNDDATA>& entries,
                      std::vector<DSSOUNDDEF>& definitions) {
    const int records = std::max(data.SoundRecordCount(), 1);
    const size_t count = static_cast<size_t>(records) + kFirstDatabaseSoundId;
    entries.clear();
    entries.resize(count);
    definitions.assign(count, DSSOUNDDEF());
    for (int id = 0; id < kSystemSoundCount; ++id) {
        definitions[static_cast<size_t>(id)].strFileName = data.SystemSoundName(id);
    }
    for (int record = 1; record < records; ++record) {
        definitions[static_cast<size_t>(record + kFirstDatabaseSoundId)].strFileName =
            data.SoundFileName(record);
    }
}

int StartBgmManager(int directMusic) {
    return g_Bgm.Init(1, BgmOggTable, BgmMidiTable, kBgmSlotCount, directMusic);
}

bool InitSoundDevice(void* window) {
    BuildSoundTables(*Data(), SoundEntries, SoundDefinitions);
    return DS_Init(window, 22050, 8, 1);
}

void LoadSoundEntries(int volume) {
    DS_LoadSoundTable(&SoundEntries, &SoundDefinitions, volume);
}

int SoundEntryCount() {
    return static_cast<int>(SoundEntries.size());
}

void PlaySoundEntry(int id) {
    if (id < 0 || id >= static_cast<int>(SoundEntries.size())) return;
    DS_Play(SoundEntries[static_cast<size_t>(id)], 0);
}

void PlayBgmRequest(int slot, int number) {
    BgmRequest(slot, number, Data()->StageBgmLoop() ? 1 : 0);
}

void BgmRequest(int slot, int number, int loop) {
    const AudioProjectData* data = Data();
    if (slot >= 0 && slot <= 3) {
        const int n = data->SceneBgm(slot);
        std::string file;
        int volume = 0;
        if (n == 0 || !data->BgmRecord(n, &file, &volume)) {
            if (n != 0) WriteReport("BGM %d is not in the BGM database", n);
            g_Bgm.Stop();
            return;
        }
        g_Bgm.SetFile(slot, file, volume);
        g_Bgm.Play(0, slot, data->SceneBgmLoop(slot) ? 1 : 0, 0, 1);
        return;
    }
    if (slot != BGM_STAGE) return;
    // The stage slot takes the record's file even for a stop; a stop (number 0) names no
    // record, so the slot is emptied rather than given record 0's file.
    std::string file;
    int volume = 0;
    const bool found = number != 0 && data->BgmRecord(number, &file, &volume);
    g_Bgm.SetFile(BGM_STAGE, found ? file : std::string(), found ? volume : 0);
    if (!found) {
        if (number != 0) WriteReport("BGM %d is not in the BGM database", number);
        g_Bgm.Stop();
        return;
    }
    g_Bgm.Play(0, BGM_STAGE, loop, 0, 1);
}

void StopAudio() {
    DS_End();
    g_Bgm.Release();
}
