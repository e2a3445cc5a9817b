#pragma once
// Which of SDL's video drivers the program's windows go through. Left to itself SDL tries its
// drivers in turn and keeps the first that starts: a desktop whose X server refused one
// connection, or a console with no display at all, got the "offscreen" driver, and the game
// played with no window anyone saw. Where a display is named the driver is that display's,
// never another; where none is, nothing starts unless the user named a driver; and every start
// of SDL's video in the run (the box before the game's window, the window, a box after it)
// takes the driver the first one got.
#include <string>
#include <vector>

namespace platform {

struct VideoDriverFacts {
    std::string requested;       // SDL_VIDEODRIVER as the user set it
    std::string x11Display;      // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string startedBefore;   // the display driver an earlier start of this run got
};
// The drivers to try, in order; one empty name: SDL's own choice, which reads the user's
// SDL_VIDEODRIVER. None when no display is named and no driver asked for: there is nothing to
// open a window on.
std::vector<std::string> VideoDriversFor(const VideoDriverFacts& facts);

// Whether a driver shows its windows to someone: SDL's "dummy" and "offscreen" (and "evdev",
// the dummy's twin that reads the console's keys) draw nowhere.
bool DriverShowsWindows(const std::string& driver);

// Whether this run has a video driver to start: a display named, or a driver named by the user
// (one that shows nothing too, so a headless run is always had by asking for it). False with
// the reason and the ways to run with no window.
bool VideoDriverToStart(std::string* why);

// Whether the driver in use, or the one a start would get, shows windows to someone: a box that
// waits for an answer is only opened where it is seen.
bool HaveDisplay();

// Starts SDL's video on those drivers (a display that refuses a connection is asked again a
// few times within half a second). False with the reason, naming the driver and the display,
// when none starts, or VideoDriverToStart's when there is none to try. Each start that succeeds is
// ended by SDL_QuitSubSystem(SDL_INIT_VIDEO).
bool StartVideo(std::string* error);
// The driver SDL's video runs on; empty while it does not run.
std::string VideoDriverInUse();

}  // namespace platform
