#pragma once
// The Ogg music players of the BGM manager: one per channel, over our Ogg Vorbis stream (the
// stand-in for the outside Ogg library and its player objects).
#include <memory>
#include <vector>

#include "audio/bgm_tables.h"

namespace platform {
class Mixer;
class OggStream;
}  // namespace platform

class cOggPlayer {
public:
    cOggPlayer();
    ~cOggPlayer();
    cOggPlayer(const cOggPlayer&) = delete;
    cOggPlayer& operator=(const cOggPlayer&) = delete;

    // Makes the library ready; 0 after the box "oggの初期化に失敗！" when it is not there.
    int LoadVox(platform::Mixer* mixer);
    // n players, one per channel; 0 (out of memory, the program closes) on failure.
    int Create(int n);
    // 1 when the row's file plays on the channel.
    int Play(int channel, const BgmOggRow* row, int loop, int volume);
    void StopCurrent();
    void Release();

    int CurrentChannel() const { return m_nCurrent; }
    bool IsPlaying(int channel) const;

private:
    std::vector<std::unique_ptr<platform::OggStream>> m_Players;
    int m_nCurrent = -1;
    platform::Mixer* m_pMixer = nullptr;  // set while the library is loaded
};

// Test hook: makes the Ogg library count as missing (LoadVox fails).
void SetOggLibraryMissingForTest(bool missing);
