#pragma once
// Replays on the play scene's side: a recorded file loaded for playback, the data version its
// rules follow, and the saving of a replay buffer through the window thread's file dialog.
#include <cstdint>
#include <string>

// Loads a replay file for playback: the stage as loaded and its play copy, replay buffer 0 and
// (from version 173) the progress record take its contents. The caller sets the title's replay
// choice. False, with a report line, when it does not load; nothing changes then. A replay
// plays back as recorded only against the project data (databases, System.dat) it was recorded
// with, which the file does not hold: a report line says so when the project's stage differs.
bool StartReplayFile(const std::string& path);

// The replay file playing back (the stage's own path) read again, for a new lap of its
// playback: its stage, its input log from the start and the progress record as recorded, so
// nothing of the lap before carries over. A file that no longer loads asks the program to
// close (false); what plays is kept. A stage without a path reads nothing (false).
bool ReloadReplayFile();

// The data version of the replay loaded last, 0 before any: old versions keep some old rules
// while their replays play.
int32_t LoadedReplayVersion();

// The default name the save dialog offers for a replay of the current stage, a full path;
// empty when no stage is current (nothing is saved then).
std::string ReplayFileName();

// Saves replay buffer `buffer` (0 the attempt in play, 1 the one before) with the progress
// record of that attempt's start to `path`, through a temporary file. False, with a report
// line, when it cannot be written.
bool SaveReplayBuffer(int buffer, const std::string& path);

// The play scene's replay-save keys: F1 / F2 ask the window thread for a file and save into it.
void InstallReplaySaving();
