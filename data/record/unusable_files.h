#pragma once
// User files the program could not use. A save file, ranking file or option file that is there
// but does not load (damaged, from a newer version, unreadable) is never replaced in silence:
// the failure is noted once (a report-log line and a notice for the player naming the file),
// and the next save to that name first keeps the old file aside as "<name>.damaged-<n>". A folder
// at a user file's name is no damaged file: it is told once and never moved; a save to that name
// fails, telling the folder in the way. So is what cannot be moved at all (a loop of symbolic
// links, a pipe, a device): the player is told it stays, and a save to its name fails saying why.
#include <string>

#include "data/record/data_file.h"

// Notes a user file that failed to load (`path` a program path; a missing file is no failure
// and notes nothing). Once per file until it is kept aside.
void NoteUnusableFile(const std::string& path, const LoadStatus& status);
// Before a save replaces the real file `realPath`: a noted file still there is kept aside (a
// notice names both). False, with `error`, when it could not be moved: the save must not go on.
bool KeepNotedFileAside(const std::string& realPath, SaveError* error);
// Forgets every note and every notice for the player (tests, a new start).
void ForgetUnusableFiles();
