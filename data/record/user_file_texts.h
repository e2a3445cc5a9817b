#pragma once
// What the player is told about the player's own files (story and challenge saves, rankings,
// options, replays) that could not be read or written. The game's own messages are Japanese;
// these were added by this player and follow the game's language (base/game_language.h), and
// are shown with ErrorBoxInGameLanguage. Every text is CP932 and names files as boxes do
// (base/box_path.h).
#include <string>

#include "data/record/data_file.h"

// A user file that is there but did not load: the file, why, and that it will be kept; for a
// folder at its name, that the folder is in the way and stays.
std::string UnusableFileText(const std::string& path, LoadResult result);
// A user file that did not load and cannot be kept aside either (a loop of links, a pipe or a
// device at its name): the file, why (`errorCode` a system error number, 0: no file at all), and
// that it stays as it is, so no save can take its name.
std::string LeftAsItIsText(const std::string& path, int errorCode);
// Where such a file was kept before a save took its name.
std::string KeptAsideText(const std::string& from, const std::string& to);
// A save of `path` that did not happen: the file, the cause (`errorCode` a system error number,
// 0 when none is known), and that the file saved before is still there. `refused` is the file
// the system refused, when not `path` itself (the save's temporary file).
std::string FailedSaveText(const std::string& path, int errorCode, const std::string& refused = "");
// The cause of a failed write, after the system's error number; `refused` the file the system
// refused (a folder in the way has its name).
std::string WriteErrorReason(int errorCode, const std::string& refused);
// The cause of a failed read or look-up of `refused`, after the system's error number (a loop of
// links, a folder on the way that may not be entered).
std::string ReadErrorReason(int errorCode, const std::string& refused);
// The slot list's mark for a slot whose file is there but does not load.
std::string UnreadableSlotMark();
