#include "engine/exec_picture.h"

#include <cstdint>

#include "actors/chara_base.h"
#include "base/guarded_access.h"
#include "data/database/database.h"
#include "data/system/behaviour_switches.h"
#include "engine/engine_host.h"
#include "engine/exec_effect.h"
#include "engine/exec_sound_wait.h"

namespace {

constexpr int kDecideSound = 1;

EnginePicture PictureOf(cCharaBase& chara, const cEdCommand& cmd) {
    EnginePicture p;
    p.nNumber = static_cast<int16_t>(cmd.Param(PIC_NUMBER));
    p.nPosMode = cmd.Param(PIC_POSITION);
    p.nBlockX = cmd.Param(PIC_BLOCK_X);
    p.nBlockY = cmd.Param(PIC_BLOCK_Y);
    p.nOffsetX = cmd.Param(PIC_OFFSET_X);
    p.nOffsetY = cmd.Param(PIC_OFFSET_Y);
    p.nLayer = cmd.Param(PIC_LAYER);
    p.nScalePercent = cmd.Param(PIC_SCALE);
    p.nTimeMode = cmd.Param(PIC_TIME_MODE);
    p.nFrames = cmd.Param(PIC_ONE_FRAME) ? 1 : WaitFramesOfTenths(cmd.Param(PIC_TIME));
    p.bWait = cmd.Param(PIC_WAIT) != 0;
    p.bPosLock = cmd.Param(PIC_POS_LOCK);
    p.bHasId = cmd.Param(PIC_HAS_ID) != 0;
    p.nId = cmd.Param(PIC_ID);
    cCharaBase* hero = GetEngineHost().Hero();
    if (p.nPosMode == SHOWPOS_CHARA) p.nFollowObjId = chara.mv.nObjId;
    if (p.nPosMode == SHOWPOS_HERO && hero) p.nFollowObjId = hero->mv.nObjId;
    p.bFollowEveryFrame = CompatPictureFollows();
    return p;
}

// Holds the game while a waiting picture shows: until decide (no key lock, the decide sound
// on advance) or for its frames. A picture shown until the stage ends cannot be waited out,
// so its wait ends with decide too.
void WaitForPicture(const EnginePicture& p) {
    EngineWaitRequest wait;
    if (p.nTimeMode == PICTIME_FRAMES) {
        wait.nEndMode = 1;
        wait.nFrames = p.nFrames;
    } else {
        wait.nEndMode = 0;
        wait.bWaitSound = kDecideSound;
    }
    GetEngineHost().RunWaitLoop(wait);
}

}  // namespace

int ExecShowPicture(cCharaBase& chara, cEdCommand& cmd) {
    EngineHost& host = GetEngineHost();
    if (host.QuitRequested()) return 0;
    const EnginePicture p = PictureOf(chara, cmd);
    if (p.nNumber == 0 && !p.bHasId) {
        host.ClearPictures();
        return 0;
    }
    const int32_t found = p.bHasId ? host.FindPicture(p.nId) : -1;
    if (p.nNumber == 0) {
        if (found >= 0) host.RemovePicture(found);
        return 0;
    }
    // Out of range: the guarded access reports it and names entry 0's bitmap.
    const cDbPicture& entry = cVector::At(Database.Picture, p.nNumber);
    const bool reuse = found >= 0 && host.PictureFile(found) == entry.strBitmap;
    const int32_t handle = host.PlacePicture(p, found, reuse);
    if (handle < 0 || !p.bWait) return 0;
    WaitForPicture(p);
    host.RemovePicture(handle);
    return 0;
}
