#include "engine/exec_picture.h"

#include <cstdint>

#include "data/behaviour/flow.h"
#include "data/system/system_sounds.h"
#include "engine/engine_host.h"
#include "engine/exec_sound_wait.h"

namespace {

// Holds the game while a waiting picture shows: until decide (no key lock, the decide sound
// on advance) or for its frames. A picture shown until the stage ends cannot be waited out,
// so its wait ends with decide too.
void WaitForPicture(const cEdCommand& cmd) {
    EngineWaitRequest wait;
    if (cmd.Param(PIC_TIME_MODE) == PICTIME_FRAMES) {
        wait.nEndMode = 1;
        wait.nFrames = PictureFrames(cmd);
    } else {
        wait.nEndMode = 0;
        wait.bWaitSound = SE_DECIDE;
    }
    GetEngineHost().RunWaitLoop(wait);
}

}  // namespace

int32_t PictureFrames(const cEdCommand& cmd) {
    return cmd.Param(PIC_ONE_FRAME) ? 1 : WaitFramesOfTenths(cmd.Param(PIC_TIME));
}

int ExecShowPicture(cCharaBase& chara, const cEdCommand& cmd) {
    EngineHost& host = GetEngineHost();
    if (host.QuitRequested()) return 0;
    // The scene removes, replaces in place (keeping a surface of the same bitmap) or adds.
    const int32_t handle = host.ShowPicture(chara, cmd);
    if (handle == 0 || cmd.Param(PIC_WAIT) == 0) return 0;
    WaitForPicture(cmd);
    host.RemovePicture(handle);
    return 0;
}
