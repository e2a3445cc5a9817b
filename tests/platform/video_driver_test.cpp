// Which video driver the program's windows go through: the display's own where one is named,
// the same for every start of the run, and no silent fall-back to a driver nobody sees.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/video_driver.h"

namespace {

using platform::VideoDriverFacts;
using Drivers = std::vector<std::string>;

TEST(VideoDriver, TheDisplaysOwnDriverAndTheSameForEveryStart) {
    struct Case {
        const char* name;
        VideoDriverFacts facts;
        Drivers drivers;
    };
    const Case cases[] = {
        {"X11", {"", ":1", "", ""}, {"x11"}},
        {"Wayland only", {"", "", "wayland-0", ""}, {"wayland"}},
        // XWayland's DISPLAY beside Wayland's: X11 first, as SDL's own order has it.
        {"both", {"", ":1", "wayland-0", ""}, {"x11", "wayland"}},
        {"no display: SDL's own choice", {"", "", "", ""}, {""}},
        // The box before the window got X11: the window takes it, and nothing else.
        {"started before", {"", ":1", "wayland-0", "x11"}, {"x11"}},
        {"started before, no display now", {"", "", "", "wayland"}, {"wayland"}},
        // The user's own choice stands (SDL reads SDL_VIDEODRIVER itself).
        {"the user's driver", {"dummy", ":1", "", ""}, {""}},
        {"the user's driver after a start", {"offscreen", ":1", "", "x11"}, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::VideoDriversFor(c.facts), c.drivers) << c.name;
}

// A display is named but does not answer: the start fails and says which driver and which
// display, instead of SDL falling back to its offscreen driver, where the game played unseen.
TEST(VideoDriver, ADisplayThatDoesNotAnswerFailsTheStartAndSaysWhy) {
    struct Environment {
        std::string name;
        std::string value;
        bool set;
    };
    std::vector<Environment> saved;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? value : "", value != nullptr});
    }
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("DISPLAY", ":9876", 1);  // no server there
    std::string error;
    const bool started = platform::StartVideo(&error);
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    for (const Environment& e : saved) {
        if (e.set) {
            ::setenv(e.name.c_str(), e.value.c_str(), 1);
        } else {
            ::unsetenv(e.name.c_str());
        }
    }
    EXPECT_FALSE(started) << "it started on another driver";
    EXPECT_NE(error.find("the video driver x11 does not start on the display \":9876\""),
              std::string::npos)
        << error;
    EXPECT_EQ(platform::VideoDriverInUse(), "");
}

}  // namespace
