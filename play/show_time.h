#pragma once
// The play scene's wait control: what the modal wait loop waits for and how it ends.
#include <cstdint>

struct EngineWaitRequest;

// End-sound modes: 1 ends a decide wait with system sound 12, any other with sound 1.
inline constexpr int32_t kShowTimeMessage = 1;
inline constexpr int32_t kShowTimeEffect = 2;
inline constexpr int32_t kShowTimePicture = 3;
inline constexpr int32_t kShowTimeExtraLife = 4;
// Frames a freshly opened message ignores the buttons, so a held key does not skip it.
inline constexpr int32_t kMessageKeyLock = 10;

struct cShowTime {
    int32_t nSoundMode = 0;
    int32_t nKeyLock = 0;
    int32_t bWaitKey = 0;  // 1: ends with the decide button; 0: when the frames run out
    int32_t nFrames = 0;
    int32_t nSpare = 0;

    // `option` is the message's continuing state: a message that follows another opens
    // without the key lock.
    void Set(int32_t mode, int32_t waitKey, int32_t frames, int32_t option);
};

// The control an engine wait request asks for: frames, or decide with the message's sound
// and key lock when the request names them.
cShowTime ShowTimeOf(const EngineWaitRequest& request);
