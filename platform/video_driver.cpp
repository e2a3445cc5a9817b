#include "platform/video_driver.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <mutex>

#include "platform/display_loss_sdl.h"

namespace platform {
namespace {

// A refused connection is asked again this many times in all, this far apart.
constexpr int kTries = 3;
constexpr Uint32 kRetryMs = 150;

std::mutex g_mutex;
std::string g_startedBefore;  // guarded by g_mutex

std::string Environment(const char* name) {
    const char* value = SDL_getenv(name);
    return value ? value : "";
}

bool IsDisplayDriver(const std::string& driver) {
    return driver == "x11" || driver == "wayland";
}

constexpr const char* kWindowlessDrivers[] = {"dummy", "offscreen", "evdev"};

VideoDriverFacts FactsNow() {
    VideoDriverFacts facts;
    facts.requested = Environment("SDL_VIDEODRIVER");
    facts.x11Display = Environment("DISPLAY");
    facts.waylandDisplay = Environment("WAYLAND_DISPLAY");
    std::lock_guard lock(g_mutex);
    facts.startedBefore = g_startedBefore;
    return facts;
}

std::string DisplayOf(const std::string& driver) {
    const std::string name = Environment(driver == "wayland" ? "WAYLAND_DISPLAY" : "DISPLAY");
    return name.empty() ? "" : " on the display \"" + name + "\"";
}

}  // namespace

std::vector<std::string> VideoDriversFor(const VideoDriverFacts& facts) {
    if (!facts.requested.empty()) return {""};
    if (!facts.startedBefore.empty()) return {facts.startedBefore};
    std::vector<std::string> drivers;
    if (!facts.x11Display.empty()) drivers.push_back("x11");
    if (!facts.waylandDisplay.empty()) drivers.push_back("wayland");
    return drivers;
}

bool DriverShowsWindows(const std::string& driver) {
    // SDL_VIDEODRIVER may list several, tried in turn: one that shows windows is enough to try.
    for (size_t at = 0; at <= driver.size();) {
        const size_t comma = std::min(driver.find(',', at), driver.size());
        const std::string name = driver.substr(at, comma - at);
        if (!name.empty() && std::find(std::begin(kWindowlessDrivers), std::end(kWindowlessDrivers),
                                       name) == std::end(kWindowlessDrivers))
            return true;
        at = comma + 1;
    }
    return false;
}

bool VideoDriverToStart(std::string* why) {
    if (!VideoDriversFor(FactsNow()).empty()) return true;
    if (why) {
        *why =
            "no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set; to run with no "
            "window, set SDL_VIDEODRIVER=dummy (or play a stage headless with qvplay)";
    }
    return false;
}

bool HaveDisplay() {
    if (const std::string inUse = VideoDriverInUse(); !inUse.empty())
        return DriverShowsWindows(inUse);
    const VideoDriverFacts facts = FactsNow();
    if (!facts.requested.empty()) return DriverShowsWindows(facts.requested);
    return !VideoDriversFor(facts).empty();
}

bool StartVideo(std::string* error) {
    const VideoDriverFacts facts = FactsNow();
    if (!VideoDriverToStart(error)) return false;
    std::string why;
    for (const std::string& driver : VideoDriversFor(facts)) {
        // The hint leaves SDL no other driver to fall back on.
        if (!driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        const int tries = driver.empty() ? 1 : kTries;
        std::string failure;
        for (int attempt = 0; attempt < tries; ++attempt) {
            if (attempt > 0) SDL_Delay(kRetryMs);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                if (const std::string got = VideoDriverInUse(); IsDisplayDriver(got)) {
                    std::lock_guard lock(g_mutex);
                    g_startedBefore = got;
                }
                WatchDisplay();
                return true;
            }
            failure = SDL_GetError();
        }
        if (!why.empty()) why += "; ";
        why += driver.empty()
                   ? "SDL's video does not start"
                   : "the video driver " + driver + " does not start" + DisplayOf(driver);
        why += " (" + failure + ")";
    }
    if (error) *error = why;
    return false;
}

std::string VideoDriverInUse() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return "";
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

}  // namespace platform
