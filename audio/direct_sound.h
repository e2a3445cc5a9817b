#pragma once
// Sound effects: one entry per sound id, each holding one WAV file's samples in one or more
// sound buffers, played on request. Ids 0..16 are the system sounds, id n + 16 is record n of
// the sound database. Calls from the window thread, the game thread and the audio thread are
// safe.
#include <memory>
#include <string>
#include <vector>

#include "audio/wave_file.h"
#include "data/system/system_sounds.h"
#include "data/user/option_data.h"

namespace platform {
class SoundBuffer;
}

// Sound level of the options -> volume in hundredths of a decibel.
extern const int SeVolumeTable[SE_LEVEL_COUNT];
// The table's value for a level; a level outside the table is clamped into it.
int SeVolumeForLevel(int level);

// How one sound id is to be made: its file, how many overlapping copies, its volume
// (hundredths of a decibel; 0 leaves the buffers at full volume).
struct DSSOUNDDEF {
    std::string strFileName;
    int nCount = 1;
    int nVolume = 0;
};

// One sound id once made. An entry with no buffers has not been made yet; one whose making
// failed keeps empty slots, stays silent and is not made again.
struct DSSOUNDDATA {
    std::string strFileName;
    std::vector<std::shared_ptr<platform::SoundBuffer>> lpBuffers;
    int nCount = 0;
    int nNext = 0;  // round-robin position of the next play
};

// `window`, rate, bits and channels name the owner and the wanted output mix; the shared
// device decides the mix here, so none of them is kept.
bool DS_Init(void* window, int rate, int bits, int channels);
int DS_LoadSoundTable(std::vector<DSSOUNDDATA>* entries, std::vector<DSSOUNDDEF>* definitions,
                      int volume);
bool DS_CreateSound(DSSOUNDDATA& entry, const std::string& file, int count, int volume);
bool DS_CreateBuffer(std::shared_ptr<platform::SoundBuffer>& buffer, const std::string& file);
bool DS_Duplicate(std::shared_ptr<platform::SoundBuffer>& buffer,
                  const std::shared_ptr<platform::SoundBuffer>& source);
// flags: 1 loops, 0 plays once.
void DS_Play(DSSOUNDDATA& entry, int flags);
int DS_SetVolume(DSSOUNDDATA& entry, int n, int volume, int relative);
int DS_GetVolume(DSSOUNDDATA& entry, int n);
// Plays sound `id` of the stored table when `input`'s direction bits (1 left, 2 right, 4 up,
// 8 down) move along a watched axis: flag 1 left-right, flag 2 up-down; each axis plays.
void DS_PlayCursorSound(int input, int flags, int id);
void DS_ReleaseSound(DSSOUNDDATA& entry);
void DS_End();
bool DS_IsInitialized();
