#pragma once
// The spine of the program: the process entry's steps (logs, single instance, the window),
// the start-up that brings every part up in its order, the game thread, the window thread's
// pump, and the shut-down.
#include <string>

// The whole run of the player in the current folder. The command line is the path of a stage
// to play directly (CP932), or empty. Returns 0 after a normal close (or when the user keeps
// the copy already running), 1 when the start failed.
int RunPlayer(const std::string& commandLine);

// Brings every part up in order. False when the program must end (the step has already said
// why); the caller then runs ExitApplication.
bool InitApplication(const std::string& commandLine);
// Releases what start-up brought up; safe after a partial start.
void ExitApplication();
