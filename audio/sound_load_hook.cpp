#include "audio/sound_load_hook.h"

#include <atomic>

namespace {
std::atomic<SoundLoadHook> g_hook{nullptr};
}

SoundLoadHook SetSoundLoadHook(SoundLoadHook hook) {
    return g_hook.exchange(hook);
}

void RunSoundLoadHook() {
    if (SoundLoadHook hook = g_hook.load()) hook();
}
