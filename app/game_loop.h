#pragma once
// The game thread: one frame after the other while the program is active.

// The procedure of thGame; returns 1.
unsigned GameLoop(void* argument);
// Marks the program ready and starts thGame. False (with a report line) when the thread
// cannot be started.
bool StartGameThread();
