// Damaged game files that once wrapped integers or took gigabytes, each put in place of the
// shipped file in a copy of the default game and played by qvplay: the stage plays (the
// sanitizer build aborts on a wrapped value), the palettes that once bombed memory through their
// loops run them whole with no box, and no run holds much more memory than the game itself
// needs. Names of game
// files that are no regular file (a pipe, a device, a folder) are refused as missing ones are,
// and nothing waits on a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "replay_tools.h"
#include "support/built_programs.h"
#include "support/sanitized_build.h"

namespace {

namespace fs = std::filesystem;
using replaytest::GameCopy;
using replaytest::PeakChildMegabytes;
using replaytest::RunQvplay;

std::string Fixture(const std::string& name) {
    std::ifstream in(fs::path(QUORVEX_SOURCE_TESTS_DIR) / "data_files/damaged" / name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool PlayedFrames(const replaytest::ToolRun& run, int atLeast) {
    for (const auto& line : run.lines)
        if (line.contains("playFrames") && line["playFrames"].get<int>() >= atLeast) return true;
    return false;
}

}  // namespace

TEST(DamagedGameFiles, EachPlaysWithoutWrappingAndTheLoopBombsRunWholeInLittleMemory) {
    struct Case {
        const char* fixture;
        const char* replaces;
        const char* stage;
        bool loopsBox;
    };
    const Case cases[] = {
        // The Slime's flow: a loop of 64,770 over a command carrying a nested flow of 12. Its
        // expansion, some 65,000 commands, is far within what one definition may hold: no box.
        {"palette-loop-bomb-min.cplt4", "data/CommonPalette.cplt4", "Meadow", false},
        {"palette-loop-bomb.cplt4", "data/CommonPalette.cplt4", "Meadow", false},
        // Pattern and graphic offsets near +-2^31 (cell positions).
        {"Anime-allmax.dat", "data/database/Anime.dat", "Meadow", false},
        {"AnimeSet-allmax.dat", "data/database/AnimeSet.dat", "Meadow", false},
        // A cell size of 2^31 - 1 blocks (the sheet's cell edge).
        {"Bmp_CharaExc-allmax.dat", "data/database/Bmp_CharaExc.dat", "SkyTower", false},
        // Status bar value widths of 2^31 - 1 characters.
        {"System-allmax.dat", "data/System.dat", "Meadow", false},
        // Header box sizes and offsets at INT_MIN and INT_MAX.
        {"Meadow-geometry-extreme.stg4_000", "data/stg4/Meadow.stg4_000", "Meadow", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const GameCopy game;
        const std::string bytes = Fixture(c.fixture);
        ASSERT_FALSE(bytes.empty());
        game.Dir().WriteFile(c.replaces, bytes);
        // The start banner takes some 80 frames; Meadow's guide then speaks at play frame 19.
        const std::string stage = std::string("data/stg4/") + c.stage + ".stg4_000";
        const auto run =
            RunQvplay(game, {"--frames", "150", "--no-pix", stage}, "trace.jsonl", "ok\nok\nok\n");
        // 3: the run's frames ran out inside a wait (the banner, then the guide's message).
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.stderrText;
        EXPECT_TRUE(PlayedFrames(run, 10));
        const std::string shown = game.Dir().ReadFile("trace.jsonl.answers.transcript");
        // The default game is in English (System.ini English=1), and so is the box.
        const std::string box = "The loops of data\\CommonPalette.cplt4 expand past the limit";
        EXPECT_EQ(shown.find(box) != std::string::npos, c.loopsBox) << shown;
    }
    // The default game plays in well under 100 MB. The loop bombs above once took over 3 GB
    // (800 MB with a bound of 131,072 commands a character, 253 MB while every character kept
    // its own copy of the bounded flows); a shared expansion and run state only for the
    // commands a character runs keep them within a few MB of the default game. The sanitizers
    // about triple it.
#if QUORVEX_SANITIZED_BUILD
    constexpr long kBoundMb = 1024;
#else
    constexpr long kBoundMb = 160;
#endif
    EXPECT_LT(PeakChildMegabytes(), kBoundMb);
}

TEST(DamagedGameFiles, QvplayEndsOnTerminateAsThePlayerDoes) {
    // Meadow's guide speaks at once: the run sits in the message's own wait, whose frames no
    // window thread serves, when TERM comes.
    const GameCopy game;
    const std::string binary = quorvex::test::ToolBinary("qvplay");
    const std::string trace = game / "trace.jsonl";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(game.Dir().Path().c_str()) != 0) ::_exit(100);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        ::execl(binary.c_str(), binary.c_str(), "--frames", "216000", "--no-pix", "--trace",
                trace.c_str(), "data/stg4/Meadow.stg4_000", static_cast<char*>(nullptr));
        ::_exit(102);
    }
    ASSERT_GT(pid, 0);
    // Until the guide's message waits (its frames are traced as modal), at most a minute.
    for (int i = 0; i < 600; ++i) {
        if (game.Dir().ReadFile("trace.jsonl").find("\"modal\":1") != std::string::npos) break;
        ::usleep(100000);
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) ::usleep(100000);
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << "qvplay was still running 30 s after TERM";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

namespace {

// Runs `play` while a watchdog stands by: a pipe named like a game file that someone opens to
// read makes open() wait for a writer for ever, so after a minute the watchdog opens each pipe
// for writing, which frees the reader, and tells so.
template <typename Play>
bool WaitedOnAPipe(const std::vector<std::string>& pipes, Play play) {
    std::atomic<bool> done{false};
    std::atomic<bool> waited{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !done; ++i) ::usleep(100000);
        while (!done) {
            waited = true;
            for (const std::string& pipe : pipes)
                if (const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
                    ::close(writer);
            ::usleep(10000);
        }
    });
    play();
    done = true;
    watchdog.join();
    return waited;
}

}  // namespace

// Every song of the game a pipe nobody writes to: the stage starts and plays, silent, and no
// open waits on a song.
TEST(DamagedGameFiles, SongsThatArePipesLeaveTheGameSilentAndItPlays) {
    const GameCopy game;
    std::vector<std::string> pipes;
    for (const auto& entry : fs::directory_iterator(game.Dir().Path() / "bgm")) {
        const std::string path = entry.path().string();
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        pipes.push_back(path);
    }
    ASSERT_FALSE(pipes.empty());
    replaytest::ToolRun run;
    EXPECT_FALSE(WaitedOnAPipe(pipes, [&] {
        run = RunQvplay(game, {"--frames", "150", "--no-pix", "data/stg4/Meadow.stg4_000"},
                        "trace.jsonl", "ok\nok\nok\n");
    }));
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.stderrText;
    EXPECT_TRUE(PlayedFrames(run, 10));
}

// The common palette as a pipe nobody writes to, as a device and as a folder: start-up refuses
// each at once with the box a missing palette shows, naming the file, and ends as it does then.
TEST(DamagedGameFiles, AGameFileThatIsNoRegularFileIsRefusedAsAMissingOneIs) {
    const auto startWith = [](const std::function<void(const std::string&)>& put,
                              std::string* shown) {
        const GameCopy game;
        const std::string palette = game / "data/CommonPalette.cplt4";
        fs::remove(palette);
        put(palette);
        replaytest::ToolRun run;
        const bool waited = WaitedOnAPipe({palette}, [&] {
            run = RunQvplay(game, {"--frames", "30", "--no-pix", "data/stg4/Meadow.stg4_000"},
                            "trace.jsonl", "ok\nok\nok\n");
        });
        *shown = game.Dir().ReadFile("trace.jsonl.answers.transcript");
        return waited;
    };
    std::string missing;
    ASSERT_FALSE(startWith([](const std::string&) {}, &missing));
    EXPECT_NE(missing.find("CommonPalette.cplt4 のロードに失敗！"), std::string::npos) << missing;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> put;
    };
    const Case cases[] = {
        {"pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"device", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }},
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown;
        EXPECT_FALSE(startWith(c.put, &shown));
        EXPECT_EQ(shown, missing);
    }
}
