#pragma once
// The program's own MIDI file player, used when the outside MIDI library is not there: one
// song converted to a single track, played by a sequencer through the shared synthesiser.
// cMidiStreamList keeps one player per channel.
#include <memory>
#include <string>
#include <vector>

#include "audio/midi_sequencer.h"
#include "audio/smf_file.h"

struct BgmMidiRow;

class cMidiStream : public cSmfFile {
public:
    enum { STATE_STOPPED = 0, STATE_PLAYING = 1, STATE_PAUSED = 2 };

    // Loads and converts the file; with an image and an output, opens the player.
    cMidiStream(const std::string& fileName, MidiRenderer* renderer);
    ~cMidiStream() override;

    // Ready to play from the first event, stopped.
    void Open();
    bool IsOpen() const { return m_bOpen; }
    // Plays on (from a pause: where it stood; when stopped: from the start).
    void Restart(int loop);
    // pause 0: stop and go back to the start; pause 1: pause where it stands.
    void Stop(int pause);
    int State() const;
    uint64_t Tick() const;

private:
    MidiRenderer* m_pRenderer;
    MidiSequencer m_Sequencer;
    bool m_bOpen = false;
};

class cMidiStreamList {
public:
    cMidiStreamList() = default;
    ~cMidiStreamList();

    void SetOutput(MidiRenderer* renderer) { m_pRenderer = renderer; }
    // Sizes the per-channel lists (players are deleted).
    void Resize(int channels);
    // Pauses and deletes every player, then plays the row's file on the channel; 1 when a
    // player was started. Only the extension "mid" is played.
    int Play(int channel, const BgmMidiRow* row, int loop);
    void StopAll(int pause);
    void Clear();
    cMidiStream* Player(int channel) const;

private:
    MidiRenderer* m_pRenderer = nullptr;
    std::vector<std::unique_ptr<cMidiStream>> m_Players;
};

// True when the text after the file name's last dot is exactly `ext`.
bool HasExactExtension(const std::string& file, const char* ext);
