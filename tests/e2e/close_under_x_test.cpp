// The player under a real X display (an Xvfb server of the test's own), with a box waiting:
// the system's close (SIGTERM, SIGINT, SIGHUP) ends it within a second as a quit does, and no
// process of it is left. Each run starts in its own process group, so whatever it started is
// found afterwards, however it was orphaned. The waits before the signal are generous (a busy
// machine); only the time from the signal to the end is tight.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "built_game.h"
#include "support/built_programs.h"
#include "support/sanitized_build.h"
#include "support/temp_dir.h"
#include "x_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using quorvex::test::TempDir;

// The face of every box the player draws, in the game's window or in one of its own.
constexpr uint32_t kBoxFace = 0xD4D0C8;
// A box is some 300 x 100 pixels of face; the game's own pictures have none of that colour.
constexpr int kBoxUpPixels = 5000;
constexpr auto kBoxUpWait = std::chrono::seconds(60);
#if QUORVEX_SANITIZED_BUILD
constexpr double kEndSeconds = 3.0;  // the sanitizers' shut-down is slower
#else
constexpr double kEndSeconds = 1.0;
#endif
constexpr const char* kBroken = "data/stg4/Broken.stg4_000";

const char* SignalName(int signal) {
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
}

// A copy of the default game with a stage whose trailer is damaged: the start names it as
// damaged in a box and waits for OK.
struct GameWithBrokenStage {
    TempDir dir{false};
    GameWithBrokenStage() {
        builtgame::CopyGameFiles(dir.Path());
        std::string bytes = dir.ReadFile("data/stg4/Meadow.stg4_000");
        if (!bytes.empty()) bytes.back() = static_cast<char>(bytes.back() ^ 0x55);
        dir.WriteFile(kBroken, bytes);
    }
};

struct PlayerRun {
    pid_t pid = -1;
    bool boxUp = false;
    std::vector<std::string> windowsWithTheBox;  // top-level windows while the box was up
    int exitCode = -1;
    int killedBy = 0;
    double secondsToEnd = -1;  // from the signal (or the box, without one) to the end
    bool groupLeft = false;    // a process of the run's group outlived it
};

struct Start {
    std::vector<std::string> arguments;
    std::string inputScript;   // the lines of QUORVEX_INPUT_SCRIPT; empty: none
    int signal = 0;            // 0: the run ends by itself
    double endWithin = 30;     // seconds after the box (no signal) for the run to end
    std::string instanceLock;  // the one-copy lock file; empty: one of the run's own
};

// Starts the player in `game` on `display`, waits until a box is up, sends the signal and
// waits for the end.
PlayerRun RunPlayer(const xtest::XvfbDisplay& display, const TempDir& game, const Start& start) {
    TempDir scratch(false);
    const std::string script = scratch / "keys.txt";
    if (!start.inputScript.empty()) scratch.WriteFile("keys.txt", start.inputScript);
    const std::string binary = quorvex::test::PlayerBinary();
    PlayerRun run;
    run.pid = ::fork();
    if (run.pid == 0) {
        ::setpgid(0, 0);
        if (::chdir(game.Path().c_str()) != 0) ::_exit(100);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
        ::unsetenv("SDL_VIDEODRIVER");
        ::setenv("DISPLAY", display.Name().c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        ::unsetenv("QUORVEX_DIALOG_SCRIPT");
        if (start.inputScript.empty()) {
            ::unsetenv("QUORVEX_INPUT_SCRIPT");
        } else {
            ::setenv("QUORVEX_INPUT_SCRIPT", script.c_str(), 1);
        }
        // The window system's libraries keep what they allocate until the process ends: the
        // leak checker would turn every run's exit code into its own.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        const std::string lock =
            start.instanceLock.empty() ? scratch / "instance.lock" : start.instanceLock;
        ::setenv("QUORVEX_INSTANCE_LOCK", lock.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& argument : start.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(102);
    }
    if (run.pid < 0) return run;
    ::setpgid(run.pid, run.pid);  // whichever of the two runs first

    int status = 0;
    bool ended = false;
    const auto until = Clock::now() + kBoxUpWait;
    while (!run.boxUp && Clock::now() < until) {
        if (::waitpid(run.pid, &status, WNOHANG) == run.pid) {
            ended = true;
            break;
        }
        run.boxUp = display.PixelsOfColour(kBoxFace) >= kBoxUpPixels;
        if (!run.boxUp) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (run.boxUp) run.windowsWithTheBox = display.TopLevelWindowNames();
    const Clock::time_point from = Clock::now();
    if (!ended && run.boxUp && start.signal) ::kill(run.pid, start.signal);
    const double limit = start.signal ? 10.0 : start.endWithin;
    while (!ended) {
        if (::waitpid(run.pid, &status, WNOHANG) == run.pid) {
            ended = true;
            break;
        }
        if (std::chrono::duration<double>(Clock::now() - from).count() > limit) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ended) {
        run.secondsToEnd = std::chrono::duration<double>(Clock::now() - from).count();
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.killedBy = WTERMSIG(status);
    }
    // Whatever of the run is still there: a player that did not end, a process it started.
    run.groupLeft = ::kill(-run.pid, 0) == 0;
    ::kill(-run.pid, SIGKILL);
    if (!ended) ::waitpid(run.pid, &status, 0);
    return run;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class CloseUnderX : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.Name().empty())
            << display.Error() << " (scripts/install-deps.sh installs xvfb)";
    }
    xtest::XvfbDisplay display;
};

// Holds the player's one-copy lock as a running copy would, so a start asks whether to restart.
class RunningCopy {
public:
    explicit RunningCopy(const std::string& lockPath) {
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~RunningCopy() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace

// The box that names a damaged stage given on the command line is drawn in the game's window,
// with and without an input script (whose keys answer it, as they answer every box); each of
// the system's close signals ends the program there as a quit does (exit 0). Before, the box
// ended by the signal was shown again by SDL's message box, a process of its own whose parent
// waited for it through every later signal.
TEST_F(CloseUnderX, AStageBoxInTheWindowEndsOnEachCloseSignal) {
    struct Case {
        const char* inputScript;
        int signal;
    };
    const Case cases[] = {
        {"", SIGTERM}, {"", SIGINT}, {"", SIGHUP}, {"100000 -\n", SIGTERM}, {"100000 -\n", SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SignalName(c.signal)) + (*c.inputScript ? " with a script" : ""));
        GameWithBrokenStage game;
        Start start;
        start.arguments = {kBroken};
        start.inputScript = c.inputScript;
        start.signal = c.signal;
        const PlayerRun run = RunPlayer(display, game.dir, start);
        ASSERT_TRUE(run.boxUp);
        // In the window: no window of its own for the box.
        EXPECT_FALSE(Has(run.windowsWithTheBox, "エラー"))
            << ::testing::PrintToString(run.windowsWithTheBox);
        EXPECT_EQ(run.exitCode, 0) << "killed by " << run.killedBy;
        EXPECT_GE(run.secondsToEnd, 0);
        EXPECT_LT(run.secondsToEnd, kEndSeconds);
        EXPECT_FALSE(run.groupLeft);
    }
}

// An input script that ends while the box waits leaves it unanswered: the run goes on without
// it and ends as the damaged stage ends it (exit 1), with nothing left behind. Before, the box
// went to SDL's message box, whose process outlived the player.
TEST_F(CloseUnderX, AScriptThatEndsUnderABoxLeavesNothingBehind) {
    GameWithBrokenStage game;
    Start start;
    start.arguments = {kBroken};
    start.inputScript = "1 -\n";
    const PlayerRun run = RunPlayer(display, game.dir, start);
    EXPECT_EQ(run.exitCode, 1) << "killed by " << run.killedBy;
    EXPECT_GE(run.secondsToEnd, 0);
    EXPECT_FALSE(run.groupLeft);
    const std::string report = game.dir.ReadFile("Report_Game.txt");
    EXPECT_NE(report.find("Input script : it ended with the box \"エラー\" unanswered"),
              std::string::npos)
        << report;
}

// In a real window as headless, the input script's keys answer the box drawn in the window:
// Space presses its OK, and the damaged stage then ends the start (exit 1).
TEST_F(CloseUnderX, TheScriptsKeysAnswerTheBoxInTheWindow) {
    GameWithBrokenStage game;
    Start start;
    start.arguments = {kBroken};
    start.inputScript = "30 -\ntap Space\n100000 -\n";
    const PlayerRun run = RunPlayer(display, game.dir, start);
    EXPECT_EQ(run.exitCode, 1) << "killed by " << run.killedBy;
    EXPECT_FALSE(run.groupLeft);
    const std::string report = game.dir.ReadFile("Report_Game.txt");
    EXPECT_EQ(report.find("unanswered"), std::string::npos) << report;
}

// Boxes before the game's window shows are the same boxes in a window of their own on the
// desktop: the question of a second copy, and the drawing mode dialog of a System.ini that
// leaves the choice to the player. Each ends on the close signals within a second; the
// question's answer is then No, so the start ends as a quit.
TEST_F(CloseUnderX, BoxesOnTheDesktopEndOnEachCloseSignal) {
    struct Case {
        const char* name;
        const char* window;  // the box window's title; empty: not looked at
        bool secondCopy;
        bool chooseMode;
        int signal;
    };
    const Case cases[] = {
        {"restart question", "二重起動", true, false, SIGTERM},
        {"restart question", "二重起動", true, false, SIGINT},
        {"restart question", "二重起動", true, false, SIGHUP},
        {"drawing mode dialog", "", false, true, SIGTERM},
        {"drawing mode dialog", "", false, true, SIGHUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + SignalName(c.signal));
        GameWithBrokenStage game;
        if (c.chooseMode) {
            std::string ini = game.dir.ReadFile("System.ini");
            ini.replace(ini.find("Direct3D=0"), 10, "Direct3D=2");
            game.dir.WriteFile("System.ini", ini);
        }
        TempDir lockFolder(false);
        const std::string lock = lockFolder / "instance.lock";
        std::unique_ptr<RunningCopy> other;
        if (c.secondCopy) {
            other = std::make_unique<RunningCopy>(lock);
            ASSERT_TRUE(other->Held());
        }
        Start start;
        start.signal = c.signal;
        start.instanceLock = lock;
        const PlayerRun run = RunPlayer(display, game.dir, start);
        ASSERT_TRUE(run.boxUp);
        if (*c.window) {
            EXPECT_TRUE(Has(run.windowsWithTheBox, c.window))
                << ::testing::PrintToString(run.windowsWithTheBox);
        }
        EXPECT_EQ(run.exitCode, 0) << "killed by " << run.killedBy;
        EXPECT_GE(run.secondsToEnd, 0);
        EXPECT_LT(run.secondsToEnd, kEndSeconds);
        EXPECT_FALSE(run.groupLeft);
    }
}
