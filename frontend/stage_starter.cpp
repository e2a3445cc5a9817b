#include "frontend/stage_starter.h"

#include "base/report_log.h"

namespace {

// A program without a play scene: every start is refused with a report-log line, and the
// scene that asked stays where it is.
class NoPlayScene final : public StageStarter {
public:
    bool StartStageFile(const std::string& path, bool) override {
        WriteReport("no play scene: the stage %s is not started", path.c_str());
        return false;
    }
    bool StartReplayFile(const std::string& path) override {
        WriteReport("no play scene: the replay %s is not started", path.c_str());
        return false;
    }
    bool CanPlay() override { return false; }
};

NoPlayScene g_default;
StageStarter* g_starter = &g_default;

}  // namespace

StageStarter& GetStageStarter() {
    return *g_starter;
}

StageStarter* SetStageStarter(StageStarter* starter) {
    StageStarter* previous = g_starter;
    g_starter = starter ? starter : &g_default;
    return previous == &g_default ? nullptr : previous;
}

bool PlaySceneAvailable() {
    if (GetStageStarter().CanPlay()) return true;
    WriteReport("no play scene: the stage is not started");
    return false;
}
