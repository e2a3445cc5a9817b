#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <mutex>

namespace platform {

struct AudioDevice::State {
    std::mutex mutex;
    int users = 0;
    bool offline = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioDeviceID silenced = 0;  // left open by ReleaseAtExit
    bool atExit = false;
    std::unique_ptr<Mixer> mixer;
    std::string driver;
};

namespace {

constexpr int kWantedRate = 48000;
constexpr Uint16 kCallbackFrames = 1024;

void SDLCALL RenderCallback(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<Mixer*>(userdata);
    mixer->Render(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / (2 * sizeof(float)));
}

// Opens SDL's audio subsystem and one float stereo device; 0 and `error` on failure.
SDL_AudioDeviceID OpenSdlDevice(std::unique_ptr<Mixer>& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kCallbackFrames;
    want.callback = RenderCallback;
    // The mixer must exist before the callback can run; its rate is fixed once the device
    // tells us what it gives, so open paused first with a provisional mixer.
    auto provisional = std::make_unique<Mixer>(kWantedRate);
    want.userdata = provisional.get();
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    if (have.freq != kWantedRate) {
        // Reopen at the device's own rate so the callback's mixer matches it.
        SDL_CloseAudioDevice(id);
        provisional = std::make_unique<Mixer>(have.freq);
        want.freq = have.freq;
        want.userdata = provisional.get();
        id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) {
            error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return 0;
        }
    }
    mixer = std::move(provisional);
    return id;
}

}  // namespace

AudioDevice& AudioDevice::Instance() {
    // Never destroyed: global players release their output during static destruction.
    static AudioDevice* device = [] {
        auto* d = new AudioDevice();
        d->state_ = std::make_shared<State>();
        return d;
    }();
    return *device;
}

AudioOpenResult AudioDevice::Acquire() {
    AudioOpenResult result;
    std::lock_guard lock(state_->mutex);
    state_->atExit = false;
    if (state_->silenced) {
        SDL_CloseAudioDevice(state_->silenced);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_->silenced = 0;
    }
    if (state_->mixer) {
        ++state_->users;
        result.ok = true;
        return result;
    }
    std::string error;
    SDL_AudioDeviceID id = OpenSdlDevice(state_->mixer, error);
    if (id == 0) {
        // No sound card (a server, CI): the silent driver keeps the game running.
        result.fallbackReason = error;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        id = OpenSdlDevice(state_->mixer, error);
    }
    if (id == 0) {
        result.error = error;
        return result;
    }
    state_->device = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    state_->driver = driver ? driver : "";
    state_->users = 1;
    SDL_PauseAudioDevice(id, 0);
    result.ok = true;
    return result;
}

void AudioDevice::Release() {
    std::unique_lock lock(state_->mutex);
    if (state_->users == 0) return;
    if (--state_->users > 0 || state_->offline) return;
    const SDL_AudioDeviceID id = state_->device;
    state_->device = 0;
    std::unique_ptr<Mixer> mixer = std::move(state_->mixer);
    if (state_->atExit) {
        // Pausing waits for a running callback and no other comes, so the mixer can go.
        SDL_PauseAudioDevice(id, 1);
        state_->silenced = id;
        return;
    }
    lock.unlock();
    // Closing waits for a running callback, so the mixer is freed only afterwards.
    SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::EndWithTheProgram() {
    std::lock_guard lock(state_->mutex);
    state_->atExit = true;
}

void AudioDevice::OpenOffline(int rate) {
    std::lock_guard lock(state_->mutex);
    if (state_->mixer) return;
    state_->mixer = std::make_unique<Mixer>(rate);
    state_->offline = true;
    state_->driver = "offline";
    state_->users = 0;
}

void AudioDevice::CloseOffline() {
    std::lock_guard lock(state_->mutex);
    if (!state_->offline) return;
    state_->mixer.reset();
    state_->offline = false;
    state_->users = 0;
    state_->driver.clear();
}

bool AudioDevice::IsOpen() const {
    std::lock_guard lock(state_->mutex);
    return state_->mixer != nullptr;
}

Mixer* AudioDevice::GetMixer() {
    std::lock_guard lock(state_->mutex);
    return state_->mixer.get();
}

int AudioDevice::Users() const {
    std::lock_guard lock(state_->mutex);
    return state_->users;
}

std::string AudioDevice::DriverName() const {
    std::lock_guard lock(state_->mutex);
    return state_->driver;
}

}  // namespace platform
