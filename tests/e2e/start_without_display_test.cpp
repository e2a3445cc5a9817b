// Where a start finds no display to open, as on a console or over ssh without forwarding: the
// player, its demos and README command 1 end at once with a line that says so and how to run
// with no window (exit status 1), and a driver that shows nothing runs only when named. Before,
// SDL fell through to its offscreen driver and the title played where nobody saw it until it
// was killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "built_game.h"
#include "support/built_programs.h"
#include "support/temp_dir.h"
#include "x_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using quorvex::test::TempDir;

const std::string kNoDisplay =
    "no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set; to run with no window, set "
    "SDL_VIDEODRIVER=dummy (or play a stage headless with qvplay)";

// A display number no server answers on.
constexpr const char* kDeadDisplay = ":9876";

struct Outcome {
    int exitCode = -1;
    bool played = false;       // the trace got a frame before the run was asked to end
    double secondsToEnd = -1;  // from the start, for a run that ended by itself
    std::string stderrText;
};

// The environment variables a row sets; every other display variable is unset.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `argv` in `folder` with only the display variables of `environment`. A run still going
// after it played (or after `limit` seconds) is asked to end with SIGTERM, as a session ends it.
Outcome RunWith(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                const Environment& environment, double limit) {
    TempDir scratch(false);
    const std::string trace = scratch / "trace.jsonl", err = scratch / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        if (::chdir(folder.c_str()) != 0) ::_exit(100);
        if (!std::freopen(err.c_str(), "w", stderr)) ::_exit(101);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) ::unsetenv(name);
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        ::setenv("QUORVEX_TRACE", trace.c_str(), 1);
        ::setenv("QUORVEX_TRACE_PIX", "0", 1);
        ::unsetenv("QUORVEX_DIALOG_SCRIPT");
        ::unsetenv("QUORVEX_INPUT_SCRIPT");
        quorvex::test::KeepInstanceLockIn(scratch.Path());
        // The window system's libraries keep what they allocate until the process ends.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(102);
    }
    Outcome run;
    if (pid < 0) return run;
    ::setpgid(pid, pid);
    const Clock::time_point started = Clock::now();
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::duration<double>(Clock::now() - started).count() < limit) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            run.secondsToEnd = std::chrono::duration<double>(Clock::now() - started).count();
            break;
        }
        if (scratch.ReadFile("trace.jsonl").find("\"frame\":1,") != std::string::npos) {
            run.played = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        ::kill(pid, SIGTERM);
        const Clock::time_point asked = Clock::now();
        while (::waitpid(pid, &status, WNOHANG) != pid) {
            if (std::chrono::duration<double>(Clock::now() - asked).count() > 20) {
                ::kill(-pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::kill(-pid, SIGKILL);  // whatever it left behind
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.stderrText = scratch.ReadFile("stderr.txt");
    return run;
}

struct Row {
    const char* name;
    Environment environment;
    int exitCode;
    bool plays;
    std::optional<std::string> says;  // the whole of stderr, when the start ends
    std::string saysPart = {};        // a part of it otherwise
};

std::string Describe(const Row& row) {
    std::string line = row.name;
    for (const auto& [name, value] : row.environment) line += " " + name + "=" + value;
    return line;
}

// A line for the closing figures: how the start ended and how fast.
void Note(const std::string& what, const Outcome& run) {
    std::printf("[ figure ] %s: exit %d, %s, %.2f s: %s", what.c_str(), run.exitCode,
                run.played ? "played" : "did not play", run.secondsToEnd,
                run.stderrText.empty() ? "(nothing on stderr)\n" : run.stderrText.c_str());
}

// Every environment a start meets, the player's answer to each. A display that is named plays
// on it; one named but dead and none at all end at once; SDL's windowless drivers play only when
// named. Figures: 0.0x s for the start with no display.
TEST(StartWithoutDisplay, ThePlayerPlaysOnlyWhereItIsSeenOrAskedToPlayUnseen) {
    const xtest::XvfbDisplay xvfb;
    ASSERT_FALSE(xvfb.Name().empty()) << xvfb.Error() << " (scripts/install-deps.sh installs xvfb)";
    TempDir game(false);
    builtgame::CopyGameFiles(game.Path());
    const std::string none = "quorvex: " + kNoDisplay + "\n";
    const Row rows[] = {
        {"no display", {}, 1, false, none},
        // An empty name names nothing, as a shell's "DISPLAY=" leaves it.
        {"empty names", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, 1, false, none},
        {"a dead X display",
         {{"DISPLAY", kDeadDisplay}},
         1,
         false,
         std::nullopt,
         std::string("quorvex: the video driver x11 does not start on the display \"") +
             kDeadDisplay + "\""},
        {"dummy, asked for", {{"SDL_VIDEODRIVER", "dummy"}}, 0, true, std::nullopt},
        {"offscreen, asked for", {{"SDL_VIDEODRIVER", "offscreen"}}, 0, true, std::nullopt},
        {"Xvfb", {{"DISPLAY", xvfb.Name()}}, 0, true, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Describe(row));
        const Outcome run =
            RunWith(game.Path(), {quorvex::test::PlayerBinary()}, row.environment, 60);
        Note(Describe(row), run);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.stderrText;
        EXPECT_EQ(run.played, row.plays) << run.stderrText;
        if (row.says) {
            EXPECT_EQ(run.stderrText, *row.says);
        }
        EXPECT_NE(run.stderrText.find(row.saysPart), std::string::npos) << run.stderrText;
        // Ended at once: no retry of a display that is not named, no box waiting.
        if (!row.plays) {
            EXPECT_LT(run.secondsToEnd, 10) << "the start did not end at once";
        }
    }
}

// Every other way a window of the player is opened says the same: the demos that show the
// drawing layer and the dialogs, and README command 1 (before it installs or builds anything).
// qvplay plays headless wherever it runs.
TEST(StartWithoutDisplay, TheDemosAndCommandOneSayItAndQvplayPlays) {
    TempDir game(false);
    builtgame::CopyGameFiles(game.Path());
    TempDir empty(false);
    const std::filesystem::path source = std::filesystem::path(QUORVEX_SOURCE_TESTS_DIR) / "..";
    struct ProgramRow {
        const char* name;
        std::vector<std::string> argv;
        std::filesystem::path folder;
        int exitCode;
        std::string says;  // the whole of stderr
    };
    const ProgramRow rows[] = {
        {"gfxdemo",
         {quorvex::test::ToolBinary("gfxdemo"), "DD32", empty / "card.bmp"},
         empty.Path(),
         1,
         "gfxdemo: " + kNoDisplay + "\n"},
        {"dialogdemo",
         {quorvex::test::ToolBinary("dialogdemo"), "name", "en", empty / "shot"},
         empty.Path(),
         1,
         "dialogdemo: " + kNoDisplay + "\n"},
        {"scripts/play.sh",
         {"/bin/bash", (source / "scripts" / "play.sh").string()},
         empty.Path(),
         1,
         "play.sh: " + kNoDisplay + "\n"},
        {"qvplay",
         {quorvex::test::ToolBinary("qvplay"), "--frames", "5", "--trace", empty / "t.jsonl",
          "data/stg4/Meadow.stg4_000"},
         game.Path(),
         0,
         ""},
    };
    for (const ProgramRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome run = RunWith(row.folder, row.argv, {}, 60);
        Note(row.name, run);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.stderrText;
        EXPECT_EQ(run.stderrText, row.says);
        EXPECT_GE(run.secondsToEnd, 0) << "still running: asked to end";
    }
    // The demos made nothing where they were started.
    EXPECT_FALSE(std::filesystem::exists(empty / "card.bmp"));
}

}  // namespace
