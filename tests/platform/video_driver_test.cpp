// Which video driver the program's windows go through: the display's own where one is named,
// the same for every start of the run, and no silent fall-back to a driver nobody sees.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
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
        // Nothing named: nothing to start (SDL would fall back to a driver that draws nowhere).
        {"no display", {"", "", "", ""}, {}},
        // The box before the window got X11: the window takes it, and nothing else.
        {"started before", {"", ":1", "wayland-0", "x11"}, {"x11"}},
        {"started before, no display now", {"", "", "", "wayland"}, {"wayland"}},
        // The user's own choice stands (SDL reads SDL_VIDEODRIVER itself).
        {"the user's driver", {"dummy", ":1", "", ""}, {""}},
        {"the user's driver after a start", {"offscreen", ":1", "", "x11"}, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::VideoDriversFor(c.facts), c.drivers) << c.name;
}

TEST(VideoDriver, OnlyADriverThatDrawsSomewhereShowsWindows) {
    const std::pair<const char*, bool> cases[] = {
        {"x11", true},
        {"wayland", true},
        {"kmsdrm", true},
        {"dummy", false},
        {"offscreen", false},
        {"evdev", false},
        {"", false},
        {"offscreen,dummy", false},
        {"offscreen,x11", true},
        {"x11,offscreen", true},
        {",", false},
    };
    for (const auto& [driver, shows] : cases)
        EXPECT_EQ(platform::DriverShowsWindows(driver), shows) << driver;
}

// The display variables as a row sets them, put back as they were afterwards.
class DisplayEnvironment {
public:
    DisplayEnvironment(const char* driver, const char* x11, const char* wayland) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? value : "", value != nullptr});
        }
        const char* values[] = {driver, x11, wayland};
        for (size_t i = 0; i < 3; ++i) {
            if (values[i])
                ::setenv(kNames[i], values[i], 1);
            else
                ::unsetenv(kNames[i]);
        }
    }
    ~DisplayEnvironment() {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        for (const Saved& e : saved_) {
            if (e.set)
                ::setenv(e.name.c_str(), e.value.c_str(), 1);
            else
                ::unsetenv(e.name.c_str());
        }
    }

private:
    static constexpr const char* kNames[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    struct Saved {
        std::string name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved_;
};

// With no display named and no driver asked for there is nothing to start: the start fails
// with the reason and the ways to run with no window, and SDL's video stays down (once it fell
// through to "offscreen" and the game played unseen). A driver asked for by name is had, one
// that draws nowhere too; a box is only opened where it is seen.
TEST(VideoDriver, NoDisplayAndNoDriverAskedForStartsNothing) {
    struct Case {
        const char* name;
        const char* driver;
        const char* x11;
        const char* wayland;
        bool toStart;
        bool haveDisplay;
    };
    const Case cases[] = {
        {"nothing named", nullptr, nullptr, nullptr, false, false},
        {"empty names", nullptr, "", "", false, false},
        {"dummy asked for", "dummy", nullptr, nullptr, true, false},
        {"offscreen asked for", "offscreen", nullptr, nullptr, true, false},
        {"offscreen asked for beside a display", "offscreen", ":1", nullptr, true, false},
        {"an X display", nullptr, ":1", nullptr, true, true},
        {"a Wayland display", nullptr, nullptr, "wayland-0", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DisplayEnvironment environment(c.driver, c.x11, c.wayland);
        std::string why;
        EXPECT_EQ(platform::VideoDriverToStart(&why), c.toStart);
        EXPECT_EQ(why.empty(), c.toStart) << why;
        EXPECT_EQ(platform::HaveDisplay(), c.haveDisplay);
        if (c.toStart) continue;
        EXPECT_EQ(why,
                  "no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set; to run with no "
                  "window, set SDL_VIDEODRIVER=dummy (or play a stage headless with qvplay)");
        std::string error;
        EXPECT_FALSE(platform::StartVideo(&error));
        EXPECT_EQ(error, why);
        EXPECT_EQ(platform::VideoDriverInUse(), "");
    }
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
