#pragma once
// What the tests of the player under a real X display share: a display of the test's own (an
// Xvfb server, no window manager) with a client of the test's on it, what a box shows there, and
// the waits. The waits before an action are generous (a busy machine); only the time from it to
// the answer is tight.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "support/sanitized_build.h"
#include "x_client.h"
#include "x_display.h"
#include "x_player.h"

namespace xtest {

using Clock = std::chrono::steady_clock;

// From an action (a close, a loss of the display) to the player's answer to it.
#if QUORVEX_SANITIZED_BUILD
inline constexpr double kAnswerSeconds = 3.0;  // the sanitizers' shut-down is slower
#else
inline constexpr double kAnswerSeconds = 1.0;
#endif
// From the start to the screen or the wait a test needs: a busy machine is slow.
inline constexpr double kStartSeconds = 60;

class UnderX : public ::testing::Test {
protected:
    // Skips the test where no Xvfb server starts.
    void SetUp() override;

    // Whether a box or a dialog is up: some 300 x 100 pixels of its face show.
    bool BoxUp() const;
    // The player's game window, once it shows.
    std::optional<unsigned long> GameWindowOf(PlayerUnderX& player) const;
    // The focus to the game's window, and, for the background, then away to a window of the
    // client's own. SDL passes a focus change on some 200 ms after X tells it.
    void PlaceTheFocus(unsigned long window, bool background) const;
    // The player ends as a quit does (status 0) within kAnswerSeconds of `from`; the seconds it
    // took, -1 when it ran on.
    static double ExpectEndsInTime(PlayerUnderX& player, Clock::time_point from);
    // The system's close (SIGTERM) ends the player as a quit does.
    static void EndWithASignal(PlayerUnderX& player);

    XvfbDisplay display;
    std::unique_ptr<XClient> client;
};

// A parameterised case's name: the case as its PrintTo prints it.
struct PrintedName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return ::testing::PrintToString(info.param);
    }
};

}  // namespace xtest
