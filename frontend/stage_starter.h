#pragma once
// The front end's door to the play scene: starting a stage file or a replay the user chose,
// and whether a play scene can be run at all. program/ installs the play scene's; until then
// the default answers that there is no play scene.
#include <string>

class StageStarter {
public:
    virtual ~StageStarter() = default;
    // Loads the stage file and sets the progress up for playing it (free play, or a stage
    // named on the command line). False when it does not load: the progress is untouched.
    virtual bool StartStageFile(const std::string& path, bool fromCommandLine) = 0;
    // Loads a recorded replay for playback; false when it does not load.
    virtual bool StartReplayFile(const std::string& path) = 0;
    // Whether the play scene exists in this program, so that a scene may hand over to it.
    virtual bool CanPlay() = 0;
};

StageStarter& GetStageStarter();
// Installs `starter` (null restores the default); returns the previous one (null for the
// default).
StageStarter* SetStageStarter(StageStarter* starter);

// Asks the starter whether play can follow; a report-log line when it cannot, so that a start
// that is refused for that reason is not silent.
bool PlaySceneAvailable();
