#pragma once
// What the player is told about the player's own files (story and challenge saves, rankings,
// options, replays) that could not be read or written. The game's own messages are Japanese;
// these were added by this player and follow the game's language setting (System.ini
// "English"), as the player's dialogs do. Every text is CP932 and names files as boxes do
// (base/box_path.h).
#include <string>

#include "data/record/data_file.h"

// A user file that is there but did not load: the file, why, and that it will be kept.
std::string UnusableFileText(const std::string& path, LoadResult result);
// Where such a file was kept before a save took its name.
std::string KeptAsideText(const std::string& from, const std::string& to);
// A save that did not happen: the file, the cause (`errorCode` a system error number, 0 when
// none is known), and that the file saved before is still there.
std::string FailedSaveText(const std::string& path, int errorCode);
// The cause of a failed write, after the system's error number.
std::string WriteErrorReason(int errorCode);
// The slot list's mark for a slot whose file is there but does not load.
std::string UnreadableSlotMark();
