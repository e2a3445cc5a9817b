#include "audio/audio_output.h"

#include "base/report_log.h"
#include "platform/audio/audio_device.h"

platform::Mixer* AcquireAudioOutput() {
    platform::AudioDevice& device = platform::AudioDevice::Instance();
    const platform::AudioOpenResult result = device.Acquire();
    if (!result.ok) {
        WriteReport("Sound: no audio output (%s)", result.error.c_str());
        return nullptr;
    }
    if (!result.fallbackReason.empty()) {
        WriteReport("Sound: no audio device (%s); the game plays without sound",
                    result.fallbackReason.c_str());
    }
    return device.GetMixer();
}

void ReleaseAudioOutput() {
    platform::AudioDevice::Instance().Release();
}
