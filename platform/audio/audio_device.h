#pragma once
// The one sound output of the process: an SDL2 audio device whose callback renders our mixer.
// Sound effects and music share it; it opens with its first user and closes with its last.
// Tests may open it offline instead: the same mixer, rendered by the test, no SDL at all.
#include <memory>
#include <string>

#include "platform/audio/mixer.h"

namespace platform {

struct AudioOpenResult {
    bool ok = false;
    // Set when the first try failed and SDL's silent "dummy" driver stands in: the reason of
    // the failure, for one report-log line.
    std::string fallbackReason;
    std::string error;  // when !ok
};

class AudioDevice {
public:
    static AudioDevice& Instance();

    // Opens the device for one more user (the first user really opens it; later users share
    // it). Float stereo at 48000 Hz asked for; the rate the device gives is the mixer's.
    AudioOpenResult Acquire();
    // One user less; the last one closes the device.
    void Release();
    // The program is ending: from now on the last Release silences the device and leaves it
    // open for the process to end with, instead of closing it: a close waits for the device
    // to drain (two callback periods, 40-60 ms) after its last callback. An Acquire after it
    // closes the silenced device first.
    void EndWithTheProgram();
    // A device made by OpenOffline stays until CloseOffline; Acquire/Release only count.
    void OpenOffline(int rate);
    void CloseOffline();

    bool IsOpen() const;
    // The mixer of the open device, or null.
    Mixer* GetMixer();
    int Users() const;
    // Name of the SDL driver in use ("offline" for a test device).
    std::string DriverName() const;

private:
    AudioDevice() = default;
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
