#pragma once
// The stage flow's fixture game and what its runs show: the stage of
// tests/e2e/stage_flow/Flow.stg4_000.json built with qvdata into a copy of the default game with
// the pause key allowed, the keys that play it, and a summary of a run's trace.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

#include "play/play_scene.h"
#include "replay_tools.h"

namespace stageflow {

inline constexpr const char* kFlowStage = "data/stg4/Flow.stg4_000";
inline constexpr int32_t kGoalScore = 100;
// Frames the pause menu shows in the key script: the frame Space opens it to the frame X
// closes it.
inline constexpr int kPauseFramesHeld = 7;

// The first attempt: the message closed by decide, then right into the pit. The retry: the
// message again, the pause menu opened with Space and closed with X, then left to the goal;
// the script ends on the end screen with its counter run up.
extern const char kFlowKeys[];
// Decide on the end screen; the stage starts again (a stage named on the command line is
// played again after its clear) and the run ends. A script must not run out while a wait is
// open: the frame limit counts the game's frames only, not a wait's.
extern const char kFinishEndScreen[];

// The built stage in `game`, and System.dat with the pause key allowed.
void BuildFlowGame(const replaytest::GameCopy& game);

struct ModalStretch {
    int frames = 0;                 // frames shown with the wait open
    bool closedByDecide = false;    // the message's closing sound (12) ended it
    int64_t playFramesAtOpen = -1;  // the play frame the wait opened in
    int64_t playFramesAfter = -1;   // the play frame shown once it closed
};

struct FlowSummary {
    std::vector<int> states;  // the play scene's states in the order they came
    std::vector<ModalStretch> waits;
    int pauses = 0;  // times the pause menu opened
    int pauseFrames = 0;
    bool pauseOpenedWithSound4 = false;
    bool pauseClosedWithSound2 = false;
    bool playFramesStillDuringPause = true;
    int misses = 0;  // frames with the miss sound
    int laps = 0;    // attempts whose play frames started from the beginning
    int stageEnds = 0;
    int64_t scoreAtEnd = -1;
    int64_t totalBeforeEnd = -1;
    int64_t totalAtEnd = -1;
    int endScreenFrames = 0;
};

FlowSummary Summarise(const std::vector<nlohmann::json>& lines);

// Whether `wanted` occurs in `states` in order (other states may come between).
bool Follows(const std::vector<int>& states, const std::vector<int>& wanted);

}  // namespace stageflow
