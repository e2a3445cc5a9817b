#pragma once
// Starting a stage file: the progress record set up for it and the stage loaded, for free play
// of a file the user chose, a stage named on the command line, or the play scene going on to
// the same file again.
#include <string>

#include "data/stage/chara.h"

// True when the stage loaded; false leaves the stage as it was.
bool StartStageFile(const std::string& path, bool fromCommandLine);
// The hero's placement as the stage was loaded; every attempt starts from it.
const cEdChara& SavedHeroRecord();
// The next stage of a series: `path` (a found numbered file) loaded with the hero's
// placement kept for its attempts; false leaves the stage as it was.
bool LoadNextStageFile(const std::string& path);
