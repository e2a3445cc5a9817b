#pragma once
// The messages of a stage load that failed, as the player shows them: a damaged file or a
// stage without a hero ends the program; a file that does not read is reported and play goes
// back to where it was.
#include <string>

#include "data/stage/stage_loader.h"

// Shows the message of `result` (nothing when it loaded, found no numbered file or was stopped)
// and asks the program to close where the failure is fatal. True when the stage loaded.
bool ReportStageLoad(const StageLoadResult& result);

// LoadStage, then ReportStageLoad.
bool LoadStageAndReport(const std::string& name, bool findNewest, cStageData* playCopy,
                        cEdChara* hero);
