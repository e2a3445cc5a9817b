#include "program/play_wiring.h"

#include "app/scene_kinds.h"
#include "base/report_log.h"
#include "data/stage/definition.h"
#include "frontend/stage_starter.h"
#include "play/play_scene.h"
#include "play/replay_playback.h"
#include "play/stage_start.h"

namespace {

class PlayStageStarter final : public StageStarter {
public:
    bool StartStageFile(const std::string& path, bool fromCommandLine) override {
        return ::StartStageFile(path, fromCommandLine);
    }
    bool StartReplayFile(const std::string& path) override { return ::StartReplayFile(path); }
    bool CanPlay() override { return true; }
};

PlayStageStarter g_starter;

// The frame reaches the play scene through these: only the play scene's own class stands
// behind pPlayScene.
class PlaySceneAnswers final : public PlaySceneHooks {
public:
    void OnPlaySceneChanged(cScene* scene) override {
        pPlayScene = scene ? PlaySceneOfScene(scene) : nullptr;
    }
    int PlaySceneStageFps() override { return PlaySceneFps(); }
};

PlaySceneAnswers g_answers;

}  // namespace

void InstallPlayScene() {
    SetPlaySceneHooks(&g_answers);
    SetBlockCondEvaluator(&PlayBlockCondition);
    SetStageStarter(&g_starter);
    InstallReplaySaving();
}
