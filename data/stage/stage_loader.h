#pragma once
// The stage as loaded and its play copy, and the loading of a stage file on the stage-loader
// thread.
#include <string>

#include "data/record/data_file.h"
#include "data/stage/stage.h"

// The stage as loaded (with the physics values of its hit-judge level).
cStageData& LoadedStage();
// The play copy: header, genres, rules, backgrounds and variable names of the stage in play.
cStageData& StagePlayCopy();

// False (after "ステージファイル %s が破損しています！" and the close request) when a stage
// file of version 174 or later does not end with the trailer. A file that cannot be opened or
// is newer passes: the load that follows reports it.
bool CheckStageTrailer(const std::string& path);

// Reads a stage file into `out`, on the calling thread.
LoadStatus ReadStageFile(const std::string& path, cStageData& out, const ReadContext& options = {});

// Loads a stage into the stage as loaded. With `findNewest` the name stands for the newest
// numbered file "<name>.stg4_NNN" (none: false without a message). The file is read on the
// stage-loader thread into a new record that replaces the stage as loaded only when the whole
// file read. Fills the play copy and the hero definition when given. False after the
// program's messages when the file cannot be loaded, is damaged or has no hero.
bool LoadStage(const std::string& name, bool findNewest, cStageData* playCopy, cEdChara* hero);

// How the starter of a stage load waits for the loader thread: called every millisecond or
// so; false ends the wait and stops the load (the program is closing). The default sleeps and
// watches the close request; the window thread installs one that keeps its window answering.
using StageLoadWait = bool (*)();
StageLoadWait SetStageLoadWait(StageLoadWait wait);
