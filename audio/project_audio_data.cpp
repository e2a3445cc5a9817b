#include "audio/project_audio_data.h"

#include "data/database/database.h"
#include "data/system/system_data.h"
#include "data/user/user_data.h"

namespace {

template <typename T>
bool InRange(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

std::string ProjectAudioData::SystemSoundName(int id) const {
    return InRange(SystemData.SystemSoundNames, id)
               ? SystemData.SystemSoundNames[static_cast<size_t>(id)]
               : std::string();
}

int ProjectAudioData::SoundRecordCount() const {
    return static_cast<int>(Database.Sound.size());
}

std::string ProjectAudioData::SoundFileName(int record) const {
    return InRange(Database.Sound, record) ? Database.Sound[static_cast<size_t>(record)].strWave
                                           : std::string();
}

int ProjectAudioData::BgmRecordCount() const {
    return static_cast<int>(Database.Bgm.size());
}

bool ProjectAudioData::BgmRecord(int number, std::string* file, int* volume) const {
    if (!InRange(Database.Bgm, number)) return false;
    const cDbBgm& record = Database.Bgm[static_cast<size_t>(number)];
    *file = record.strMusic;
    *volume = record.VolumePercent();
    return true;
}

int ProjectAudioData::SceneBgm(int slot) const {
    return InRange(SystemData.SceneBgm, slot) ? SystemData.SceneBgm[static_cast<size_t>(slot)] : 0;
}

bool ProjectAudioData::SceneBgmLoop(int slot) const {
    return InRange(SystemData.SceneBgmLoop, slot) &&
           SystemData.SceneBgmLoop[static_cast<size_t>(slot)] != 0;
}

bool ProjectAudioData::StageBgmLoop() const {
    // The play scene stores the loop flag in the progress record before it sends the request
    // (and waits for it to be served).
    return UserData.bStageBgmLoop != 0;
}

const AudioProjectData& GetProjectAudioData() {
    static const ProjectAudioData data;
    return data;
}
