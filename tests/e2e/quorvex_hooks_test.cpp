// The test hooks in the real program: quorvex started in the built default game, headless,
// with an input script, the fast frame clock and a trace.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "support/built_programs.h"
#include "support/temp_dir.h"

using quorvex::test::PlayerBinary;
using quorvex::test::SplitLines;
using quorvex::test::TempDir;

namespace {

struct HookedRun {
    int exitCode = -1;
    std::string trace;
    std::vector<std::string> report;
    std::string stderrText;
};

// A fresh copy of the default game played with `script`; its trace, shots and report kept in
// `out` (trace.jsonl, shots/).
HookedRun PlayScript(const std::string& script, const TempDir& out) {
    TempDir game(false);
    std::filesystem::copy(QUORVEX_GAME_DIR, game.Path(), std::filesystem::copy_options::recursive);
    out.WriteFile("keys.txt", script);
    // The built game carries its data folder: the start asks nothing.
    out.WriteFile("answers.txt", "");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(game.Path().c_str()) != 0) ::_exit(100);
        if (!std::freopen((out / "stderr.txt").c_str(), "w", stderr)) ::_exit(101);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        ::setenv("QUORVEX_DIALOG_SCRIPT", (out / "answers.txt").c_str(), 1);
        ::setenv("QUORVEX_INPUT_SCRIPT", (out / "keys.txt").c_str(), 1);
        ::setenv("QUORVEX_FRAME_CLOCK", "fast", 1);
        ::setenv("QUORVEX_TRACE", (out / "trace.jsonl").c_str(), 1);
        ::setenv("QUORVEX_SHOT_DIR", (out / "shots").c_str(), 1);
        const std::string binary = PlayerBinary();
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(102);
    }
    HookedRun run;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.trace = out.ReadFile("trace.jsonl");
    run.report = SplitLines(game.ReadFile("Report_Game.txt"));
    run.stderrText = out.ReadFile("stderr.txt");
    return run;
}

const char kTitleScript[] =
    "# the title scene's kind holds from the first frame\n"
    "wait scene 0 max 100\n"
    "20 -\n"
    "tap Down 2\n"
    "shot title\n"
    "5 Right\n"
    "quit\n";

}  // namespace

TEST(QuorvexHooks, AScriptedRunIsTracedAlikeTwiceAndItsShotOpens) {
    TempDir first(false), second(false);
    const HookedRun a = PlayScript(kTitleScript, first);
    const HookedRun b = PlayScript(kTitleScript, second);
    EXPECT_EQ(a.exitCode, 0) << a.stderrText;
    EXPECT_EQ(b.exitCode, 0) << b.stderrText;
    ASSERT_FALSE(a.trace.empty());
    EXPECT_EQ(a.trace, b.trace);

    const std::vector<std::string> lines = SplitLines(a.trace);
    // 20 held, 8 tapping, 5 more (the shot's frame among them) and the quit's frame.
    ASSERT_EQ(lines.size(), 35u);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const nlohmann::json line = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(line["frame"], i + 1);
        EXPECT_TRUE(line["scene"].is_number_integer());
        EXPECT_TRUE(line["state"].is_number_integer());
        EXPECT_EQ(line["modal"], 0);
        EXPECT_TRUE(line["events"].is_array());
        EXPECT_TRUE(line["sounds"].is_array());
        EXPECT_EQ(line["pix"].get<std::string>().size(), 18u);
    }
    EXPECT_EQ(nlohmann::json::parse(lines.back()),
              nlohmann::json::parse(R"({"done":"quit","frames":34})"));

    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    std::string error;
    ASSERT_TRUE(platform::ReadPngFile(first / "shots/title.png", pixels, &width, &height, &error))
        << error;
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(first.ReadFile("shots/title.png"), second.ReadFile("shots/title.png"));
}

TEST(QuorvexHooks, AWaitThatIsNeverMetEndsTheRunWithExitCodeThree) {
    TempDir out(false);
    const HookedRun run = PlayScript("wait scene play state 2 max 30\n", out);
    EXPECT_EQ(run.exitCode, 3);
    // What the program was showing instead follows in brackets: "(scene 0, state ...)".
    const std::string expected =
        out / "keys.txt:1: wait scene 4 state 2 not reached in 30 frames (scene 0, state ";
    EXPECT_EQ(run.stderrText.rfind("quorvex: " + expected, 0), 0u) << run.stderrText;
    bool reported = false;
    for (const std::string& line : run.report)
        reported |= line.rfind("Input script : " + expected, 0) == 0;
    EXPECT_TRUE(reported);
    const std::vector<std::string> lines = SplitLines(run.trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), R"({"done":"timeout","frames":31})");
}

TEST(QuorvexHooks, AMalformedScriptStopsTheStartNamingFileAndLine) {
    TempDir out(false);
    const HookedRun run = PlayScript("10 -\n5 Jump\n", out);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.stderrText, "quorvex: " + (out / "keys.txt") +
                                  ":2: unknown key in \"Jump\" (keys: Left Right Up Down Z X C V "
                                  "A S D F Space F1 F2 F3 Esc)\n");
}
