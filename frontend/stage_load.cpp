#include "frontend/stage_load.h"

#include "app/system_sound.h"
#include "base/box_path.h"
#include "base/message_box.h"
#include "data/stage/stage_loader.h"
#include "platform/text_encoding.h"

bool LoadStageForPlay(const std::string& name, std::string* loadedPath, int refuseSound) {
    const StageLoadResult result = LoadStage(name, true, &StagePlayCopy(), nullptr);
    if (result.Ok()) {
        if (loadedPath) *loadedPath = result.path;
        return true;
    }
    if (refuseSound != -1) PlaySystemSound(refuseSound);
    if (result.outcome != StageLoadOutcome::Stopped)
        ErrorBoxF(SJ("ステージファイル %s が読み込めません！").c_str(), BoxPath(name).c_str());
    return false;
}
