#pragma once
// The sound's view of the loaded project: the sound and BGM databases and the system data's
// sound names and scene BGM. The program plays from it unless another view is set.
#include "audio/audio_service.h"

class ProjectAudioData final : public AudioProjectData {
public:
    std::string SystemSoundName(int id) const override;
    int SoundRecordCount() const override;
    std::string SoundFileName(int record) const override;
    int BgmRecordCount() const override;
    bool BgmRecord(int number, std::string* file, int* volume) const override;
    int SceneBgm(int slot) const override;
    bool SceneBgmLoop(int slot) const override;
    bool StageBgmLoop() const override;
};

const AudioProjectData& GetProjectAudioData();
