#include "play/show_time.h"

#include "data/system/system_sounds.h"
#include "engine/engine_host.h"

void cShowTime::Set(int32_t mode, int32_t waitKey, int32_t frames, int32_t option) {
    nSoundMode = mode;
    bWaitKey = waitKey;
    nFrames = frames;
    nSpare = 0;
    nKeyLock = (waitKey != 0 && mode == kShowTimeMessage && option == 0) ? kMessageKeyLock : 0;
}

cShowTime ShowTimeOf(const EngineWaitRequest& request) {
    cShowTime t;
    const int32_t waitKey = request.nEndMode == 0 ? 1 : 0;
    // The message sound (12) at the end marks a message wait; everything else ends with the
    // decide sound.
    const int32_t mode =
        request.bWaitSound == SE_MESSAGE_CLOSED ? kShowTimeMessage : kShowTimePicture;
    t.Set(mode, waitKey, waitKey ? 0 : request.nFrames, 1);
    if (waitKey != 0 && request.bKeyLock != 0) t.nKeyLock = kMessageKeyLock;
    return t;
}
