#pragma once
// The message of a data file that did not load.
#include <string>

#include "data/record/data_file.h"

// The common report of a project file that failed to load: an error box and the report log
// with "%s の読み込みに失敗しました！" (with the newer-version line for a newer file), and the
// detail of a damaged file in the report log.
void ShowLoadError(const std::string& fileName, const LoadStatus& status);

// Shows each notice about a user file (one that could not be used, where it was kept, a save
// that did not happen; a box each, oldest first). Runs at every input poll, so a notice reaches
// the window within a frame of the load or save that raised it, in any scene or modal loop.
void ShowUserFileNotices();
