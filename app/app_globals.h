#pragma once
// Process-wide state of the running program. Flags that the window thread writes and the game
// thread reads are atomic.
#include <atomic>
#include <cstdint>

// Started by the authoring tool for test play (no quit confirmation; test-play flows kept).
extern std::atomic<int> bFromTool;
// Set just before the game thread starts; until then the window draws nothing and its
// placement is not saved.
extern std::atomic<int> bAppReady;
// The program is the active application: the game thread runs frames only then.
extern std::atomic<int> bAppActive;
// Resolved display mode: 1 window, 0 full screen; colour depth 8, 16 or 32.
extern int bWindowed;
extern int nColorBits;
// DirectDraw full screen presents by a blit instead of a flip.
extern int bBltPresent;
// A start stage came from the command line or "FreeStage".
extern int bDirectStage;
