#pragma once
// The BGM manager: five slots, each naming an Ogg and a MIDI file, played one at a time on a
// channel. Ogg files play through the Ogg players; MIDI files through the outside MIDI library
// when its device opens, else through the program's own MIDI stream players. It exists only
// while the BGM option is on. Every call may come from the window or the game thread.
#include <memory>
#include <mutex>
#include <vector>

#include "audio/bgm_tables.h"
#include "audio/ggs_player.h"
#include "audio/midi_stream.h"
#include "audio/ogg_player.h"

namespace platform {
class Mixer;
}

class cBgm {
public:
    enum { TYPE_EITHER = 0, TYPE_OGG = 1, TYPE_MIDI = 2 };
    enum { PLAYING_NONE = 0, PLAYING_OGG = 1, PLAYING_MIDI = 2 };

    cBgm();
    ~cBgm();
    cBgm(const cBgm&) = delete;
    cBgm& operator=(const cBgm&) = delete;

    // 1 when ready; 0 when the Ogg library cannot be loaded (BGM then stays off).
    int Init(int channels, BgmOggRow* oggTable, BgmMidiRow* midiTable, int slots, int directMusic);
    int SetChannels(int n);
    // 1 for a MIDI or Ogg file name, 0 for any other.
    int SetFile(int slot, const std::string& file, int volume);
    // 1 when playing (or nothing had to be done), 0 on failure.
    int Play(int channel, int slot, int loop, int pauseOther, int force);
    int Stop();
    int Release();

    bool IsInitialized() const;
    int CurrentSlot() const;
    int SlotType(int slot) const;
    int PlayingType(int channel) const;
    bool UsesMidiLibrary() const;
    cOggPlayer& OggPlayer() { return m_Ogg; }
    cMidiStreamList& MidiStreams() { return m_MidiList; }

private:
    bool PlayOgg(int channel, int slot, int loop);
    bool PlayMidi(int channel, int slot, int loop);
    void StopMidi(int pause);
    void ReleaseLocked();
    void SetChannelsLocked(int n);

    // Init and Release run on the game thread (option scene) while the window thread may be
    // closing the program and stopping the music.
    mutable std::recursive_mutex m_Mutex;
    int m_bInit = 0;
    cOggPlayer m_Ogg;
    BgmOggRow* m_pOggTable = nullptr;
    int m_bMidiLib = 0;
    cGgsPlayer m_Ggs;
    cMidiStreamList m_MidiList;
    BgmMidiRow* m_pMidiTable = nullptr;
    int m_nCurrent = -1;
    std::vector<int> m_SlotTypes;
    std::vector<int> m_PlayTypes;

    platform::Mixer* m_pMixer = nullptr;  // the shared output while initialised
    std::unique_ptr<MidiRenderer> m_pMidiOutput;
};

extern cBgm g_Bgm;
