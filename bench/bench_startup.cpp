// Start to first frame of the built default game: the player started as a user starts it, in a
// copy of the game folder (its data already made), until its report log names the first frame.
// The time is the player's own figure (from being loaded to the first frame on the screen), so
// the polling here does not count. Target: under 300 ms without the General MIDI sound bank,
// which loads after the first frame.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// The "First frame : N ms" figure of the report log, or -1 while there is none.
int FirstFrameMs(const fs::path& report) {
    std::ifstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        unsigned ms = 0;
        if (std::sscanf(line.c_str(), "First frame : %u ms", &ms) == 1) return static_cast<int>(ms);
    }
    return -1;
}

void StartToFirstFrame(benchmark::State& state, const std::string& soundFont) {
    const fs::path game = GameCopy();
    for (auto _ : state) {
        fs::remove(game / "Report_Game.txt");
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(game.c_str()) != 0) ::_exit(100);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("QUORVEX_SOUNDFONT", soundFont.c_str(), 1);
            if (!std::freopen("/dev/null", "w", stderr)) ::_exit(101);
            ::execl(QUORVEX_BINARY, QUORVEX_BINARY, static_cast<char*>(nullptr));
            ::_exit(102);
        }
        int ms = -1;
        for (int waited = 0; waited < 2000 && ms < 0; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ms = FirstFrameMs(game / "Report_Game.txt");
        }
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (ms < 0) {
            state.SkipWithError("no first frame within 10 s");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_StartToFirstFrame(benchmark::State& state) {
    StartToFirstFrame(state, "/nonexistent.sf2");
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
