#pragma once
// Which of SDL's video drivers the program's windows go through. Left to itself SDL tries its
// drivers in turn and keeps the first that starts: a desktop whose X server refused one
// connection got the "offscreen" driver, and the game played with no window anyone saw. Where
// a display is named the driver is that display's, never another, and every start of SDL's
// video in the run (the box before the game's window, the window, a box after it) takes the
// driver the first one got.
#include <string>
#include <vector>

namespace platform {

struct VideoDriverFacts {
    std::string requested;       // SDL_VIDEODRIVER as the user set it
    std::string x11Display;      // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string startedBefore;   // the display driver an earlier start of this run got
};
// The drivers to try, in order; one empty name: SDL's own choice (the user named a driver, or
// no display is named).
std::vector<std::string> VideoDriversFor(const VideoDriverFacts& facts);

// Starts SDL's video on those drivers (a display that refuses a connection is asked again a
// few times within half a second). False with the reason, naming the driver and the display,
// when none starts. Each start that succeeds is ended by SDL_QuitSubSystem(SDL_INIT_VIDEO).
bool StartVideo(std::string* error);
// The driver SDL's video runs on; empty while it does not run.
std::string VideoDriverInUse();

}  // namespace platform
