#pragma once
// The game thread's frame loops (the game loop, the play scene's waits for a message, a
// picture or the ranking list, and the pause between two extra-life notices) make no frame
// while the program's window is not the active one: a game in the background does not play
// on. A close never waits for the focus to come back: every such rest is this one decision,
// and it ends as soon as a close is on its way, so the loop runs on and meets the close.

// True while a frame loop makes no frame: the window is inactive and no close is on its way
// (asked for or signalled, told to the play scene or to its modal loop, or the thread asked to
// stop).
bool FramesRest();
// Rests one slice of a few milliseconds (cut short by the thread's stop) when FramesRest();
// true when it rested, and the loop looks again before it makes a frame. The thread counts as
// parked while it rests, and parks afterwards while its frames are held.
bool RestWhileInactive();
