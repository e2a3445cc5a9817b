// Start to first frame of the built default game: the player started as a user starts it, in a
// copy of the game folder (its data already made), until its report log names the first frame.
// The time is the player's own figure (from being loaded to the first frame on the screen), so
// the polling here does not count. Target: under 300 ms without the General MIDI sound bank,
// which loads after the first frame.
//
// The title's first picture (the first frame that is not all black; the title's fade-in starts
// from black, so it is the second frame) is timed from the exec, as a player waits for it: from
// just before the fork to the moment its report line is seen (polled every millisecond, so up
// to 1 ms late; the loading of the shared libraries counts). Headless target under 150 ms, in a
// real window under 300 ms: the window case runs only with a display, e.g.
// `xvfb-run -a build/bench/bench_startup`. The counter own_ms is the player's own figure for the
// same frame (from its first static initialiser); p50_ms is the median of the timed figure
// (the player's own figure where no exec time is taken).
//
// Quitting while the sound bank loads: the player is started with it, and as soon as the first
// frame is up (the load begins then) it is asked to end as its close button asks (SIGTERM,
// which SDL turns into a quit); the time is from the request to the process's end, measured
// here. Target: under 100 ms.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/fluid_synth.h"

namespace {

namespace fs = std::filesystem;

// A copy of the built game with its first start's copy made, removed at exit.
struct GameFolder {
    fs::path dir =
        fs::temp_directory_path() / ("quorvex-bench-start-" + std::to_string(::getpid()));
    GameFolder() {
        fs::remove_all(dir);
        fs::copy(QUORVEX_GAME_DIR, dir, fs::copy_options::recursive);
        fs::copy(dir / "default", dir / "data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ~GameFolder() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

fs::path GameCopy() {
    static const GameFolder folder;
    return folder.dir;
}

constexpr const char* kFirstFrame = "First frame : %u ms";
constexpr const char* kFirstPicture = "First picture : %u ms";

// The figure of the report log's line of `format`, or -1 while there is none.
int ReportedMs(const fs::path& report, const char* format) {
    std::ifstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        unsigned ms = 0;
        if (std::sscanf(line.c_str(), format, &ms) == 1) return static_cast<int>(ms);
    }
    return -1;
}

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

// Starts the player in the game copy, headless unless `window`.
pid_t StartPlayer(const fs::path& game, const std::string& soundFont, bool window) {
    fs::remove(game / "Report_Game.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(game.c_str()) != 0) ::_exit(100);
        if (window)
            ::unsetenv("SDL_VIDEODRIVER");
        else
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", soundFont.c_str(), 1);
        if (!std::freopen("/dev/null", "w", stderr)) ::_exit(101);
        ::execl(QUORVEX_BINARY, QUORVEX_BINARY, static_cast<char*>(nullptr));
        ::_exit(102);
    }
    return pid;
}

// Polls the report log for the line of `format` for up to 10 s; -1 when it never came.
int WaitForReport(const fs::path& game, const char* format, int pollMs = 5) {
    int ms = -1;
    for (int waited = 0; waited < 10000 / pollMs && ms < 0; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
        ms = ReportedMs(game / "Report_Game.txt", format);
    }
    return ms;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times the report line of `format`: the player's own figure, or, with `fromExec`, from just
// before the fork to the line seen (the player's figure then goes to the counter own_ms).
void StartToReport(benchmark::State& state, const std::string& soundFont, const char* format,
                   bool window = false, bool fromExec = false) {
    if (window && !HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const fs::path game = GameCopy();
    std::vector<double> own, fromTheExec;
    for (auto _ : state) {
        const auto exec = std::chrono::steady_clock::now();
        const pid_t pid = StartPlayer(game, soundFont, window);
        const int ms = WaitForReport(game, format, fromExec ? 1 : 5);
        const double seen =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - exec)
                .count();
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (ms < 0) {
            state.SkipWithError("no such frame within 10 s");
            break;
        }
        own.push_back(ms);
        fromTheExec.push_back(seen);
        state.SetIterationTime((fromExec ? seen : ms) / 1000.0);
    }
    // Medians: one run slowed by the machine's other work does not move them.
    state.counters["p50_ms"] = Median(fromExec ? fromTheExec : own);
    if (fromExec) state.counters["own_ms"] = Median(own);
}

void StartToFirstFrame(benchmark::State& state, const std::string& soundFont) {
    StartToReport(state, soundFont, kFirstFrame);
}

void BM_StartToFirstFrame(benchmark::State& state) {
    StartToFirstFrame(state, "/nonexistent.sf2");
}
void BM_StartToTitlePicture(benchmark::State& state) {
    StartToReport(state, "/nonexistent.sf2", kFirstPicture, false, true);
}
void BM_StartToTitlePictureInWindow(benchmark::State& state) {
    StartToReport(state, "/nonexistent.sf2", kFirstPicture, true, true);
}

// A quit asked for while the sound bank loads, to the process's end.
void BM_QuitDuringSoundFontLoad(benchmark::State& state) {
    const std::string font = platform::FindSoundFont();
    if (font.empty()) {
        state.SkipWithError("no General MIDI SoundFont installed");
        return;
    }
    const fs::path game = GameCopy();
    int stillLoading = 0;
    for (auto _ : state) {
        const pid_t pid = StartPlayer(game, font, false);
        const int first = WaitForReport(game, kFirstFrame, 1);
        const auto asked = std::chrono::steady_clock::now();
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked)
                .count();
        if (first < 0) {
            state.SkipWithError("no first frame within 10 s");
            break;
        }
        stillLoading += ReportedMs(game / "Report_Game.txt", "SoundFont : ready at %u ms") < 0;
        state.SetIterationTime(ms / 1000.0);
    }
    // Runs in which the load had not finished when the quit came (the case measured).
    state.counters["quit_while_loading"] = stillLoading;
}
// With the sound bank installed: it loads after the first frame, which must not wait for it.
void BM_StartToFirstFrameWithSoundFont(benchmark::State& state) {
    const std::string font = platform::FindSoundFont();
    if (font.empty()) {
        state.SkipWithError("no General MIDI SoundFont installed");
        return;
    }
    StartToFirstFrame(state, font);
}

}  // namespace

BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToFirstFrameWithSoundFont)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_StartToTitlePicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToTitlePictureInWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_QuitDuringSoundFontLoad)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
