#pragma once
// Notices for the player about the player's own files: one that could not be read, where it was
// kept, a save that did not happen. Raised where the file is read or written (any thread), shown
// by the frame as boxes (app/load_error_report.h), so that no failure passes in silence.
#include <functional>
#include <string>
#include <vector>

#include "data/record/data_file.h"

// Adds a notice (CP932 text).
void PostUserFileNotice(std::string text);
// The notices since the last call, oldest first.
std::vector<std::string> TakeUserFileNotices();

// WriteDataFile for a file of the player's (progress, options, rankings, replay): a failure is
// also a notice naming the file and the cause. The file saved before stays whole then, so the
// slot list and the rankings still show it as it was; only the notice tells the player that
// this save did not happen.
bool WriteUserFile(const std::string& path, const std::function<void(DataWriter&)>& writeContent);
