#pragma once
// The shared sound output for sound effects and music: the first user opens the device (or,
// with no sound card, SDL's silent driver, noted once in the report log); the last one closes
// it.
namespace platform {
class Mixer;
}

// The mixer of the open output, or null when not even the silent driver opens.
platform::Mixer* AcquireAudioOutput();
void ReleaseAudioOutput();
