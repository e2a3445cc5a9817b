#pragma once
// Making the sound table reads every WAV file at start-up; the frame timer renews its time
// stamp before each one so the load does not count as a slow frame. program/ installs that
// renewal; the default does nothing.
using SoundLoadHook = void (*)();
// Installs `hook` (null: nothing runs); returns the previous one.
SoundLoadHook SetSoundLoadHook(SoundLoadHook hook);
void RunSoundLoadHook();
