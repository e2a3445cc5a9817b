#include "audio/sound_load_hook.h"

#include <atomic>

namespace {
std::atomic<SoundLoadHook> g_hook{nullptr};
}

void SetSoundLoadHook(SoundLoadHook hook) {
    g_hook = hook;
}

void RunSoundLoadHook() {
    if (SoundLoadHook hook = g_hook.load()) hook();
}
