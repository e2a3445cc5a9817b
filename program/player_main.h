#pragma once

// Runs the player as a process: start-up, the game and window threads, shut-down.
// Returns the process exit code.
int PlayerMain(int argc, char** argv);
