#pragma once
// The stage as loaded and its play copy, and the loading of a stage file on the stage-loader
// thread.
#include <cstdint>
#include <string>
#include <vector>

#include "data/record/data_file.h"
#include "data/stage/stage.h"

// The stage as loaded (with the physics values of its hit-judge level).
cStageData& LoadedStage();
// The play copy: header, genres, rules, backgrounds and variable names of the stage in play.
cStageData& StagePlayCopy();

// Whether stage bytes pass the trailer check, made before the file is read: only a file of a
// version the read takes that carries the trailer (174 to 842) must end with it. A file the
// read refuses by its first int32 (above 842: a newer file, a text, a picture) or that is too
// short to hold one passes, and the read that follows tells it does not load; so do files of
// versions below 174 (0 and below included), which never had the trailer.
bool PassesStageTrailerCheck(const std::vector<uint8_t>& bytes);

// Reads a stage file into `out`, on the calling thread.
LoadStatus ReadStageFile(const std::string& path, cStageData& out, const ReadContext& options = {});

// How a stage load ended. The caller shows the message of a failure (and asks the program to
// close where the failure is fatal); the loader itself shows nothing.
enum class StageLoadOutcome {
    Loaded,
    NoNumberedFile,  // `findNewest` found no "<name>.stg4_NNN": no message
    Stopped,         // the program is closing: no message
    Damaged,         // no trailer where one must be (PassesStageTrailerCheck)
    ReadFailed,      // missing, unreadable or broken file (`status` says why)
    NoHero,          // the stage has no hero placed
};

struct StageLoadResult {
    StageLoadOutcome outcome = StageLoadOutcome::ReadFailed;
    std::string path;   // the file as loaded (relative to the game folder)
    std::string named;  // the file as the caller named it (full or relative): what a box shows
    LoadStatus status;  // the read's status
    bool Ok() const { return outcome == StageLoadOutcome::Loaded; }
};

// Loads a stage into the stage as loaded. With `findNewest` the name stands for the newest
// numbered file "<name>.stg4_NNN". The file is read on the stage-loader thread into a new record
// that replaces the stage as loaded only when the whole file read and its trailer is there.
// Fills the play copy and the hero definition when given and the stage has a hero.
StageLoadResult LoadStage(const std::string& name, bool findNewest, cStageData* playCopy,
                          cEdChara* hero);

// How the starter of a stage load waits for the loader thread: called every millisecond or
// so; false ends the wait and stops the load (the program is closing). The default sleeps and
// watches the close request; tests install their own.
using StageLoadWait = bool (*)();
// Installs `wait` (null: the default) and returns the previous one.
StageLoadWait SetStageLoadWait(StageLoadWait wait);
