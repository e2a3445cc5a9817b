#include "engine/exec_sound_wait.h"

#include <algorithm>
#include <cstdint>

#include "actors/chara_base.h"
#include "engine/engine_host.h"

int32_t WaitFramesOfTenths(int64_t tenths) {
    return static_cast<int32_t>(std::clamp<int64_t>(tenths * 6, 0, INT32_MAX));
}

int ExecGameWait(cCharaBase&, const cEdCommand& cmd) {
    EngineWaitRequest wait;
    wait.nEndMode = 1;
    wait.nFrames = WaitFramesOfTenths(cmd.Param(0));
    wait.bTimerMessage = 1;
    GetEngineHost().RunWaitLoop(wait);
    return 0;
}

int ExecPlaySe(cCharaBase& chara, const cEdCommand& cmd) {
    EngineHost& host = GetEngineHost();
    const int16_t entry = static_cast<int16_t>(cmd.Param(0));
    if (entry <= 0) return 0;  // 0 is no sound; below it would name the system sounds
    const bool onScreen = chara.mv.bOnScreen != 0 || host.Hero() == &chara;
    if (cmd.bSoundRestricted && !onScreen) return 0;
    host.PlayUserSound(entry);
    return 0;
}

int ExecPlayBgm(cCharaBase&, const cEdCommand& cmd) {
    GetEngineHost().RequestBgm(cmd.Param(0), cmd.Param(1) != 0 ? 1 : 0);
    return 0;
}
