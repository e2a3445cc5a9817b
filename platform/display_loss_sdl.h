#pragma once
// The watch on the display, for the parts of platform/ that start SDL's video, make windows and
// read SDL's events.
#include <SDL.h>

namespace platform {

// After each start of SDL's video: on X11 the error handlers are ours (SDL's start puts Xlib's
// exiting ones back under its own), and the events that tell of a destroyed window come
// through SDL's queue.
void WatchDisplay();
// A window of the program, watched from its making until just before the program destroys it
// itself: its destruction by anyone else is the display's loss.
void WatchWindow(SDL_Window* window);
void UnwatchWindow(SDL_Window* window);
// Each event taken from SDL's queue: a watched window destroyed shows here.
void NoteDisplayEvent(const SDL_Event& event);

}  // namespace platform
