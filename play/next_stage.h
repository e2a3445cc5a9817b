#pragma once
// The next stage of a numbered series: the file the stage-clear command named, or the base
// name with "-<number>", each as the newest numbered copy that exists ("..._NNN").
#include <cstdint>
#include <string>

struct NextStageSource {
    int32_t bSeries = 0;       // the stage belongs to a numbered series
    std::string baseName;      // the stage's base name: its path without extension, "." added
    std::string nextFileName;  // set by the stage-clear command, same form; empty when none
};

// 1 with `out` set to the next stage file when it exists; 0 with `out` empty otherwise.
int MakeNextStagePath(std::string& out, const NextStageSource& source, int32_t number);
// 1 when no next stage file exists for `number`.
int IsLastStage(const NextStageSource& source, int32_t number);
