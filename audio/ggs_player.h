#pragma once
// The outside MIDI library and the BGM manager's thin player over it. On this system the
// library is our own: songs are read by our SMF reader and played by a sequencer through the
// shared General MIDI synthesiser; its device opens when a SoundFont loads.
#include <map>
#include <memory>
#include <string>

#include "audio/bgm_tables.h"
#include "audio/midi_sequencer.h"

// What the library reports about its player.
struct GgsPlayerStatus {
    int nState = 0;  // 0 stopped, 1 playing, 2 paused
    int nListId = -1;
    int nPosition = 0;  // ticks
    int nMasterVolume = 0;
    int nLoop = 0;
};

// The library: a list of loaded songs by id and one player.
class cGgsLibrary {
public:
    // 0 when the device opened; 15 when there is nothing to play through.
    int OpenDevice(int device, MidiRenderer* renderer);
    void CloseDevice();
    // 0 when the file loaded as list item `id`; 15 otherwise.
    int AddListFromFile(const std::string& file, int option, int id);
    // 0 when item `id` plays (loop 1 repeats without end); 15 otherwise.
    int Play(int loop, int id, int skip, int fadeIn, int keyShift);
    void Stop(int fadeOut);
    void Pause();
    void SetMasterVolume(int volume);  // -127 .. 0
    void GetPlayerStatus(GgsPlayerStatus* status, int size);
    bool IsOpen() const { return m_pRenderer != nullptr; }

private:
    MidiRenderer* m_pRenderer = nullptr;
    std::unique_ptr<MidiSequencer> m_pSequencer;
    std::map<int, std::shared_ptr<const std::vector<uint8_t>>> m_List;
    int m_nCurrentId = -1;
    int m_nMasterVolume = 0;
};

// Loads the library; 0 on success (or when already loaded), 1 when it is not there.
int LoadGgs4();
// Closes the device and unloads the library.
void UnloadGgs4();
// The loaded library, or null.
cGgsLibrary* Ggs4();
// Test hook: makes the MIDI library count as missing (LoadGgs4 fails).
void SetMidiLibraryMissingForTest(bool missing);

class cGgsPlayer {
public:
    // 1 when the library's device is open on `renderer`.
    int Open(int directMusic, MidiRenderer* renderer);
    void Stop(int pause);
    // 1 when the row's file plays.
    int Play(int channel, const BgmMidiRow* row, int loop, int volume);
};
