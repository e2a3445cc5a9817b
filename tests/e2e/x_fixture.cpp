#include "x_fixture.h"

#include <signal.h>

#include <thread>
#include <vector>

namespace xtest {
namespace {

constexpr uint32_t kBoxFace = 0xD4D0C8;  // the face of every box and dialog the player draws
constexpr int kBoxUpPixels = 5000;       // a box shows some 300 x 100 pixels of face

}  // namespace

void UnderX::SetUp() {
    if (display.Name().empty()) GTEST_SKIP() << display.Error();
    client = std::make_unique<XClient>(display.Name());
    ASSERT_TRUE(client->Connected());
}

bool UnderX::BoxUp() const {
    return display.PixelsOfColour(kBoxFace) >= kBoxUpPixels;
}

std::optional<unsigned long> UnderX::GameWindowOf(PlayerUnderX& player) const {
    std::vector<unsigned long> windows;
    player.WaitUntil(
        [&] {
            windows = client->WindowsOf(player.Pid());
            return !windows.empty();
        },
        kStartSeconds);
    if (windows.empty()) return std::nullopt;
    return windows.front();
}

void UnderX::PlaceTheFocus(unsigned long window, bool background) const {
    client->Focus(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    if (!background) return;
    client->FocusAWindowOfItsOwn();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

double UnderX::ExpectEndsInTime(PlayerUnderX& player, Clock::time_point from) {
    const double seconds = player.WaitForEnd(from, 10);
    EXPECT_GE(seconds, 0) << "still running 10 s after";
    EXPECT_LT(seconds, kAnswerSeconds);
    EXPECT_EQ(player.ExitCode(), 0) << "killed by " << player.KilledBy();
    return seconds;
}

void UnderX::EndWithASignal(PlayerUnderX& player) {
    const Clock::time_point sent = Clock::now();
    ::kill(player.Pid(), SIGTERM);
    EXPECT_GE(player.WaitForEnd(sent, 10), 0);
    EXPECT_EQ(player.ExitCode(), 0) << "killed by " << player.KilledBy();
}

}  // namespace xtest
