#pragma once
// "ステージクリア": chooses what follows the stage, where the hero stands on the world map
// and where it starts in the next stage, then ends the stage.
class cCharaBase;
struct cCmdInst;
struct cEdCommand;

// The command's next-stage choices (parameter 0).
enum StageClearNext : int {
    STAGECLEAR_NEXT = 0,    // the next number of the series
    STAGECLEAR_NUMBER = 1,  // a number given by the command
    STAGECLEAR_PATH = 2,    // a stage file named by the command's text
    STAGECLEAR_WORLD = 3,   // the world is cleared: no next stage
};

// Parameter indexes.
enum StageClearParam : int {
    SCLR_NEXT = 0,
    SCLR_NUMBER = 1,
    SCLR_SET_MAP = 2,
    SCLR_MAP_X = 3,
    SCLR_MAP_Y = 4,
    SCLR_SET_START = 5,
    SCLR_START_X = 6,
    SCLR_START_Y = 7,
    SCLR_START_FACING = 8,
};
// Start facing 2 keeps the facing the hero has when the stage is cleared.
inline constexpr int kStageClearKeepFacing = 2;

// The body both command sets run: leaves the choices with the scene and returns 1, the end
// of the stage. A named path keeps its changed form in `cmd` (extension cut, "." added).
int ExecStageClear(cCharaBase& chara, cEdCommand& cmd);
// The flow executor: flows ignore executor results, so it asks for the stage's end itself.
int ExecStageClearCmd(cCharaBase& chara, cCmdInst& cmd);
