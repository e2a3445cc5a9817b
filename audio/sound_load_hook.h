#pragma once
// Making the sound table reads every WAV file at start-up; the frame timer renews its time
// stamp before each one so the load does not count as a slow frame. The frame installs it.
using SoundLoadHook = void (*)();
void SetSoundLoadHook(SoundLoadHook hook);
void RunSoundLoadHook();
