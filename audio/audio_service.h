#pragma once
// What start-up, the window procedure and shut-down call of the sound: the sound table with
// its ids, the BGM requests of the scenes and the stage, and the release at the end.
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "audio/direct_sound.h"

// What the sound needs of the project's data: the system sound names, the sound and BGM
// databases, and the BGM number and loop flag of each front-end scene.
class AudioProjectData {
public:
    virtual ~AudioProjectData() = default;
    // The 17 system sound names (ids 0..16); an empty name is a sound the project has not set.
    virtual std::string SystemSoundName(int id) const = 0;
    // Records of the sound database (record 0 included, never played).
    virtual int SoundRecordCount() const = 0;
    virtual std::string SoundFileName(int record) const = 0;
    // Records of the BGM database; false for a number outside it.
    virtual int BgmRecordCount() const = 0;
    virtual bool BgmRecord(int number, std::string* file, int* volume) const = 0;
    // Scene slots 0..3: the BGM database number (0 none) and whether it loops.
    virtual int SceneBgm(int slot) const = 0;
    virtual bool SceneBgmLoop(int slot) const = 0;
    // The loop flag the play scene stored with its stage BGM request.
    virtual bool StageBgmLoop() const { return true; }
};

// Another view of the project for the sound (tests); null returns to the loaded project's.
// Returns the previous view (null for the loaded project's).
const AudioProjectData* SetAudioProjectData(const AudioProjectData* data);

// The sound table: the entries and their definitions, one row per sound id.
extern std::vector<DSSOUNDDATA> SoundEntries;
extern std::vector<DSSOUNDDEF> SoundDefinitions;

// Sizes and fills both tables from the project's data: ids 0..16 take the system sound names,
// id n + 16 sound record n (n from 1).
void BuildSoundTables(const AudioProjectData& data, std::vector<DSSOUNDDATA>& entries,
                      std::vector<DSSOUNDDEF>& definitions);

// Start-up, when the BGM option is on: the manager with the static slot tables.
int StartBgmManager(int directMusic);
// Start-up: sizes and fills the sound table from the project's data and opens the output
// (DS_Init). False when no output at all can be opened.
bool InitSoundDevice(void* window);
// Start-up: makes every named sound of the table at `volume` (a SeVolumeTable value).
void LoadSoundEntries(int volume);
int SoundEntryCount();
// Plays sound `id` of the table; an id outside it plays nothing (the window procedure has
// already reported it).
void PlaySoundEntry(int id);
// A BGM request of the window procedure, with the stage's stored loop flag.
void PlayBgmRequest(int slot, int number);
// A BGM request: slots 0..3 play the scene's BGM from the project's data; slot 4 plays BGM
// database number `number`, looping when `loop` (number 0 stops the music).
void BgmRequest(int slot, int number, int loop);
// Shut-down: the sound table, then the BGM manager.
void StopAudio();
