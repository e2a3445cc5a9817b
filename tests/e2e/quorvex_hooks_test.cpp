// The test hooks in the real program: quorvex started in the built default game, headless,
// with an input script, the fast frame clock and a trace.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "built_game.h"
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

// How a run differs from the plain one.
struct RunOptions {
    std::vector<std::string> arguments;  // e.g. a stage named on the command line
    // The QUORVEX_DIALOG_SCRIPT answers (an empty script answers every box with its default);
    // nothing: no dialog script at all.
    std::optional<std::string> answers = "";
    std::string mode;                                  // QUORVEX_MODE, when set
    std::function<void(const TempDir& game)> prepare;  // changes to the game copy
};

// A fresh copy of the default game played with `script`; its trace, shots and report kept in
// `out` (trace.jsonl, shots/).
HookedRun PlayScript(const std::string& script, const TempDir& out,
                     const RunOptions& options = {}) {
    TempDir game(false);
    builtgame::CopyGameFiles(game.Path());
    if (options.prepare) options.prepare(game);
    out.WriteFile("keys.txt", script);
    // The built game carries its data folder: the start asks nothing.
    if (options.answers) out.WriteFile("answers.txt", *options.answers);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(game.Path().c_str()) != 0) ::_exit(100);
        if (!std::freopen((out / "stderr.txt").c_str(), "w", stderr)) ::_exit(101);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        if (options.answers) {
            ::setenv("QUORVEX_DIALOG_SCRIPT", (out / "answers.txt").c_str(), 1);
        } else {
            ::unsetenv("QUORVEX_DIALOG_SCRIPT");
        }
        if (!options.mode.empty()) ::setenv("QUORVEX_MODE", options.mode.c_str(), 1);
        ::setenv("QUORVEX_INPUT_SCRIPT", (out / "keys.txt").c_str(), 1);
        ::setenv("QUORVEX_FRAME_CLOCK", "fast", 1);
        ::setenv("QUORVEX_TRACE", (out / "trace.jsonl").c_str(), 1);
        ::setenv("QUORVEX_SHOT_DIR", (out / "shots").c_str(), 1);
        quorvex::test::KeepInstanceLockIn(out.Path());
        const std::string binary = PlayerBinary();
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& argument : options.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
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

// ---- message boxes drawn in the game's window --------------------------------------------------
// No dialog script and no desktop box (the dummy driver has none): every box below can only be
// answered in the game's window, by the script's keys. The default game runs in window mode
// with English texts, so Esc in play asks "Would you like to quit?" with Yes (in focus) and No.

namespace {

// A stage named on the command line: the play scene runs from the start.
RunOptions OnTheMeadow() {
    RunOptions options;
    options.arguments = {"data\\stg4\\Meadow.stg4_000"};
    options.answers.reset();
    return options;
}

std::vector<nlohmann::json> TraceFrames(const HookedRun& run) {
    std::vector<nlohmann::json> frames;
    for (const std::string& line : SplitLines(run.trace))
        frames.push_back(nlohmann::json::parse(line));
    return frames;
}

bool ReportHas(const HookedRun& run, const std::string& start) {
    for (const std::string& line : run.report)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

struct Picture {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t At(int x, int y) const { return pixels[y * width + x] & 0xFFFFFF; }
};

Picture ReadShot(const TempDir& out, const std::string& name) {
    Picture picture;
    std::string error;
    EXPECT_TRUE(platform::ReadPngFile(out / ("shots/" + name + ".png"), picture.pixels,
                                      &picture.width, &picture.height, &error))
        << error;
    if (picture.pixels.empty()) picture.pixels.assign(640 * 480, 0);
    if (picture.width == 0) picture.width = 640;
    return picture;
}

// A box sits in the middle of the screen: its grey face, its caption bar's dark blue start.
void ExpectABoxIn(const Picture& picture) {
    EXPECT_EQ(picture.At(320, 246), 0xD4D0C8u);  // between a line of text and the buttons
    bool caption = false;
    for (int y = 150; y < 240 && !caption; ++y)
        for (int x = 0; x < 320 && !caption; ++x) caption = picture.At(x, y) == 0x0A246Au;
    EXPECT_TRUE(caption);
}

const char kEscThenAnswer[] =
    "wait scene play state 2 max 600\n"
    "10 -\n"
    "tap Esc\n"
    "10 -\n"
    "shot question\n"
    "1 -\n";

}  // namespace

TEST(WindowMessageBox, EscInPlayAsksInTheWindowAndYesEndsTheProgram) {
    TempDir out(false);
    // Yes has the focus: Space takes it. Were the answer refused, play would go on for 200
    // frames and the script would end the run with "quit".
    const HookedRun run =
        PlayScript(std::string(kEscThenAnswer) + "tap Space\n200 -\nquit\n", out, OnTheMeadow());
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    const std::vector<nlohmann::json> frames = TraceFrames(run);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back()["done"], "closed");
    // The close path ran to its end: the game thread stopped and the last report line followed.
    EXPECT_TRUE(ReportHas(run, "FPS : ")) << ::testing::PrintToString(run.report);
    // Nothing went to stderr: the question was asked in the window.
    EXPECT_EQ(run.stderrText.find("End confirmation"), std::string::npos) << run.stderrText;
    ExpectABoxIn(ReadShot(out, "question"));
}

TEST(WindowMessageBox, NoKeepsThePlayGoing) {
    TempDir out(false);
    const HookedRun run = PlayScript(std::string(kEscThenAnswer) +
                                         "tap Right\ntap Space\n"
                                         "shot after\n30 -\nquit\n",
                                     out, OnTheMeadow());
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    const std::vector<nlohmann::json> frames = TraceFrames(run);
    ASSERT_GE(frames.size(), 31u);
    EXPECT_EQ(frames.back()["done"], "quit");
    // The 30 frames after the answer are play frames again.
    for (size_t i = frames.size() - 31; i + 1 < frames.size(); ++i) {
        EXPECT_EQ(frames[i]["scene"], 4) << i;
        EXPECT_EQ(frames[i]["state"], 2) << i;
    }
    ExpectABoxIn(ReadShot(out, "question"));
    EXPECT_NE(ReadShot(out, "after").At(320, 246), 0xD4D0C8u);  // the box is gone
}

TEST(WindowMessageBox, AQuestionNobodyCanAnswerDoesNotRefuseTheQuit) {
    TempDir out(false);
    // The script ends while the question is up in the window: nobody is left to answer it,
    // and it is not shown again another way (stderr, the desktop). The player asked to quit;
    // the program ends as a Yes would end it rather than play on with no keys.
    const HookedRun run = PlayScript(kEscThenAnswer, out, OnTheMeadow());
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    const std::vector<nlohmann::json> frames = TraceFrames(run);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back()["done"], "closed");
    EXPECT_TRUE(ReportHas(run, "FPS : ")) << ::testing::PrintToString(run.report);
    EXPECT_TRUE(
        ReportHas(run, "Input script : it ended with the box \"End confirmation\" unanswered"))
        << ::testing::PrintToString(run.report);
    EXPECT_EQ(run.stderrText.find("End confirmation"), std::string::npos) << run.stderrText;
    ExpectABoxIn(ReadShot(out, "question"));
}

TEST(WindowMessageBox, QuittingFromThePauseMenuOfACommandLineStageEndsTheProgram) {
    TempDir out(false);
    // Space pauses; the menu opens on "resume", one row below "quit"; Z decides. The quit is
    // asked once more, as any close in play is, and Yes ends the program rather than going
    // back to the title.
    const HookedRun run = PlayScript(
        "wait scene play state 2 max 600\n10 -\ntap Space\nwait scene play state 3 max 60\n5 -\n"
        "tap Up\ntap Z\n10 -\nshot question\n1 -\ntap Space\n200 -\nquit\n",
        out, OnTheMeadow());
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    const std::vector<nlohmann::json> frames = TraceFrames(run);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back()["done"], "closed");
    for (const nlohmann::json& frame : frames) {
        if (frame.contains("scene")) {
            EXPECT_EQ(frame["scene"], 4);  // never the title
        }
    }
    EXPECT_TRUE(ReportHas(run, "FPS : "));
    ExpectABoxIn(ReadShot(out, "question"));
}

// A stage named on the command line that does not load: the start ends, after the player was
// told which file it was.
RunOptions WithABrokenStage(const std::string& mode = "") {
    RunOptions options = OnTheMeadow();
    options.arguments = {"data\\stg4\\broken.stg4_000"};
    options.mode = mode;
    options.prepare = [](const TempDir& game) {
        game.WriteFile("data/stg4/broken.stg4_000", "not a stage");
    };
    return options;
}

TEST(WindowMessageBox, AStageThatDoesNotLoadShowsItsErrorInTheWindow) {
    TempDir out(false);
    const HookedRun run = PlayScript("5 -\nshot error\n1 -\ntap Space\n", out, WithABrokenStage());
    EXPECT_EQ(run.exitCode, 1);  // the start failed
    // The box's frames are the run's only frames; Space answered it in the sixth or so.
    const std::vector<nlohmann::json> frames = TraceFrames(run);
    ASSERT_GE(frames.size(), 7u);
    EXPECT_EQ(frames.back()["done"], "closed");
    EXPECT_TRUE(ReportHas(run, "data\\stg4\\broken.stg4_000 : the stage does not start"))
        << ::testing::PrintToString(run.report);
    // Shown in the window and answered there: stderr has only the start's own line.
    EXPECT_EQ(run.stderrText, "quorvex: data\\stg4\\broken.stg4_000 : the stage does not start\n");
    ExpectABoxIn(ReadShot(out, "error"));
}

TEST(WindowMessageBox, TheBoxLooksTheSameInEveryDrawingMode) {
    // Before the first frame the box stands on black: each mode's picture must be the same.
    std::vector<Picture> pictures;
    for (const char* mode : {"DD8", "DD16", "DD32", "D3D16", "D3D32"}) {
        SCOPED_TRACE(mode);
        TempDir out(false);
        const HookedRun run =
            PlayScript("5 -\nshot error\n1 -\ntap Space\n", out, WithABrokenStage(mode));
        EXPECT_EQ(run.exitCode, 1) << run.stderrText;
        pictures.push_back(ReadShot(out, "error"));
        ExpectABoxIn(pictures.back());
        if (const char* dir = std::getenv("QUORVEX_SCREENSHOT_DIR"); dir && *dir)
            std::filesystem::copy_file(out / "shots/error.png",
                                       std::string(dir) + "/message_box_" + mode + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    for (size_t i = 1; i < pictures.size(); ++i)
        EXPECT_TRUE(pictures[i].pixels == pictures[0].pixels) << i;
}

TEST(WindowMessageBox, TheDialogScriptStillAnswersBoxesAndWritesItsTranscript) {
    TempDir out(false);
    RunOptions options = OnTheMeadow();
    options.answers = "yes\n";
    const HookedRun run = PlayScript(std::string(kEscThenAnswer) + "200 -\nquit\n", out, options);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(out.ReadFile("answers.txt.transcript"),
              "message-box [Yes/No] End confirmation: Would you like to quit?\n\n-> yes\n");
    const std::vector<nlohmann::json> frames = TraceFrames(run);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back()["done"], "closed");
}
