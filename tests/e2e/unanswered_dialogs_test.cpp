// Every dialog and box of the program whose answer writes or changes something, left
// unanswered in a real session of the default game, each way that can happen headless: the
// dialog script has no answer left, and no dialog script runs while nothing can show a window
// (the question goes to stderr). Nobody answered, so nothing is entered or written: no ranking
// under an empty name, no replay saved or replaced, no new fixed name, no Boot.dat, no data
// folder made. The game goes on as after a cancel. The window's own case (a close signal while
// the name dialog waits in it) runs under a real X display below.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/scene_manager.h"
#include "built_game.h"
#include "data/user/option_data.h"
#include "default_game_run.h"
#include "support/built_programs.h"
#include "support/sanitized_build.h"
#include "support/temp_dir.h"
#include "x_display.h"

namespace default_game {
namespace {

namespace fs = std::filesystem;
using quorvex::test::TempDir;

constexpr const char* kRanking = "user_data/story/Meadow.rkg";
constexpr const char* kReplay = "user_data/rpl4/meadow.rpl4_842";

// The play-through's keys from the title to the Meadow's end screen (a new game on slot 1), then
// `atTheEnd`: its F1 and F3 ask for the replay's file and the ranking's name.
std::string ToTheMeadowsEnd(const std::string& atTheEnd) {
    const std::string whole = GameTestFile("playthrough.qvin");
    const size_t end = whole.find("# shot: end_screen\n");
    EXPECT_NE(end, std::string::npos);
    return whole.substr(0, end) + atTheEnd;
}

// F1 and F3 on the end screen; the result not entered, Z ends the stage as after a cancel.
std::string EndScreenDialogs() {
    return ToTheMeadowsEnd("1 F1\n20 -\n1 F3\n30 -\ntap Z\nwait scene 1 state 1 max 600\nquit\n");
}

// From the title to the option scene, down to the ranking name (its fifth row), Z asks for it;
// back to the title and out through its last entry. The options are saved on leaving.
const std::string kOptionName =
    "wait scene 0 state 1 max 600\n"
    "tap Down 5\n"
    "tap Z\n"
    "wait scene 5 state 1 max 100\n"
    "tap Down 4\n"
    "tap Z\n"
    "10 -\n"
    "tap X\n"
    "wait scene 0 state 1 max 100\n"
    "tap Down\n"
    "tap Z\n"
    "60 -\n";

const std::string kToTheTitle = "wait scene 0 state 1 max 600\nquit\n";

void Put(const DefaultGame& game, const std::string& relative, const std::string& bytes) {
    const fs::path path = game.Dir() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> ReplaysIn(const DefaultGame& game) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(game.Dir() / "user_data/rpl4", ignored))
        names.push_back(entry.path().filename().string());
    return names;
}

bool ReachedScene(const GameRun& run, int scene) {
    for (const TraceFrame& frame : run.frames)
        if (frame.scene == scene) return true;
    return false;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct Row {
    const char* dialog;
    const char* way;
    std::function<void(const DefaultGame&)> prepare;
    std::string script;
    std::optional<std::string> answers;  // nullopt: no dialog script
    int exitCode;
    std::string asked;  // part of the question as the transcript or stderr shows it
    std::function<void(const DefaultGame&, const GameRun&)> check;
};

// The name dialog as a transcript or stderr describes it (the English game's label).
const std::string kNameAsked = "     Name";

const char* const kScriptEnded = "the dialog script has no answer left";
const char* const kNothingShows = "no dialog script and nothing can show a window";

// The end screen's two dialogs left unanswered: no replay, no ranking, and the stage ends with
// Z into the world map as after a cancel.
void NothingSavedAtTheEnd(const DefaultGame& game, const GameRun& run) {
    EXPECT_EQ(run.StageEndPlayFrames().size(), 1u) << "the Meadow was cleared";
    EXPECT_FALSE(game.Exists(kRanking)) << "no ranking entered";
    EXPECT_TRUE(ReplaysIn(game).empty()) << ::testing::PrintToString(ReplaysIn(game));
    EXPECT_TRUE(ReachedScene(run, SCENE_WORLDMAP));
}

void FixedNameKept(const DefaultGame& game, const GameRun&) {
    cOptionData options;
    ASSERT_TRUE(options.LoadFromFile((game.Dir() / "user_data/Option.dat").string()));
    EXPECT_EQ(options.strFixedName, "XYZ");
}

void OptionsNamed(const DefaultGame& game) {
    cOptionData options;
    options.strFixedName = "XYZ";
    Put(game, "user_data/Option.dat", Text(options.ToFileBytes()));
}

void LeaveTheModeToThePlayer(const DefaultGame& game) {
    std::string ini = game.ReadFile("System.ini");
    const size_t at = ini.find("Direct3D=0");
    ASSERT_NE(at, std::string::npos) << ini;
    ini.replace(at, 10, "Direct3D=2");
    Put(game, "System.ini", ini);
}

void NoBootDatAndTheTitle(const DefaultGame& game, const GameRun& run) {
    EXPECT_FALSE(game.Exists("user_data/Boot.dat"));
    EXPECT_TRUE(ReachedScene(run, SCENE_TITLE)) << "the start went on with the mode held";
}

void NoDataFolder(const DefaultGame& game) {
    fs::remove_all(game.Dir() / "data");
}

void NoDataMade(const DefaultGame& game, const GameRun&) {
    EXPECT_FALSE(game.Exists("data"));
    EXPECT_FALSE(game.Exists("data.copying"));
}

}  // namespace

TEST(UnansweredDialogs, NothingIsEnteredOrWrittenForADialogNobodyAnswered) {
    const std::string endScreen = EndScreenDialogs();
    const std::vector<Row> rows = {
        // The replay's file dialog (F1) and the ranking's name (F3) on the end screen.
        {"replay file and ranking name",
         kScriptEnded,
         {},
         endScreen,
         "",
         0,
         kNameAsked,
         [](const DefaultGame& game, const GameRun& run) {
             NothingSavedAtTheEnd(game, run);
             EXPECT_EQ(Count(run.transcript, "(unexpected: script exhausted)"), 2)
                 << run.transcript;
             EXPECT_NE(run.transcript.find("dialog name [words]"), std::string::npos);
         }},
        {"replay file and ranking name",
         kNothingShows,
         {},
         endScreen,
         std::nullopt,
         0,
         "save replay file",
         [](const DefaultGame& game, const GameRun& run) {
             NothingSavedAtTheEnd(game, run);
             EXPECT_NE(run.stderrText.find(kNameAsked), std::string::npos) << run.stderrText;
         }},
        // A replay of that name is there: the question before replacing it has no answer.
        {"replacing a replay, then the ranking name", kScriptEnded,
         [](const DefaultGame& game) { Put(game, kReplay, "the replay saved before"); }, endScreen,
         "save meadow.rpl4_842\n", 0, "already exists",
         [](const DefaultGame& game, const GameRun& run) {
             EXPECT_EQ(game.ReadFile(kReplay), "the replay saved before");
             EXPECT_FALSE(game.Exists(std::string(kReplay) + ".tmp"));
             EXPECT_FALSE(game.Exists(kRanking)) << "no ranking entered";
             EXPECT_NE(run.transcript.find(kNameAsked), std::string::npos) << run.transcript;
         }},
        // The option scene's fixed ranking name: the options are saved with the old one.
        {"fixed ranking name", kScriptEnded, &OptionsNamed, kOptionName, "", 0, kNameAsked,
         &FixedNameKept},
        {"fixed ranking name", kNothingShows, &OptionsNamed, kOptionName, std::nullopt, 0,
         kNameAsked, &FixedNameKept},
        // The drawing mode asked at the start: nothing chosen, nothing written, the start goes
        // on with the mode held.
        {"drawing mode", kScriptEnded, &LeaveTheModeToThePlayer, kToTheTitle, "", 0, "Drawing mode",
         &NoBootDatAndTheTitle},
        {"drawing mode", kNothingShows, &LeaveTheModeToThePlayer, kToTheTitle, std::nullopt, 0,
         "Drawing mode", &NoBootDatAndTheTitle},
        // "Make the default data?": No, so no data folder and the start ends with its box.
        {"making the data folder", kScriptEnded, &NoDataFolder, kToTheTitle, "", 1,
         "データが存在しません", &NoDataMade},
        {"making the data folder", kNothingShows, &NoDataFolder, kToTheTitle, std::nullopt, 1,
         "データが存在しません", &NoDataMade},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.dialog) + ", " + row.way);
        DefaultGame game;
        if (row.prepare) row.prepare(game);
        const GameRun run = game.Play(row.script, row.answers);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.stderrText;
        EXPECT_NE((run.transcript + run.stderrText).find(row.asked), std::string::npos)
            << "the question was put\n"
            << run.transcript << run.stderrText;
        row.check(game, run);
    }
}

namespace {

constexpr uint32_t kDialogFace = 0xD4D0C8;  // the face of every dialog the player draws
constexpr int kDialogUpPixels = 5000;       // the name dialog is some 170 x 120 of it
#if QUORVEX_SANITIZED_BUILD
constexpr double kEndSeconds = 3.0;  // the sanitizers' shut-down is slower
#else
constexpr double kEndSeconds = 1.0;
#endif

}  // namespace

// The issue's own case: under a real X display the name dialog asked by F3 waits in the game's
// window; SIGTERM ends the program there as a quit does (exit 0), and the result is not entered
// (before, it was entered under an empty name and the ranking file written).
TEST(UnansweredDialogs, TheNameDialogEndedBySigtermEntersNothing) {
    const xtest::XvfbDisplay display;
    ASSERT_FALSE(display.Name().empty())
        << display.Error() << " (scripts/install-deps.sh installs xvfb)";
    DefaultGame game;
    TempDir scratch(false);
    scratch.WriteFile("keys.qvin", ToTheMeadowsEnd("1 F3\n100000 -\n"));
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        if (::chdir(game.Dir().c_str()) != 0) ::_exit(100);
        if (!std::freopen((scratch / "stderr.txt").c_str(), "w", stderr)) ::_exit(101);
        ::signal(SIGTERM, SIG_DFL);
        ::unsetenv("SDL_VIDEODRIVER");
        ::setenv("DISPLAY", display.Name().c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        ::unsetenv("QUORVEX_DIALOG_SCRIPT");
        ::setenv("QUORVEX_INPUT_SCRIPT", (scratch / "keys.qvin").c_str(), 1);
        ::setenv("QUORVEX_FRAME_CLOCK", "fast", 1);
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        quorvex::test::KeepInstanceLockIn(scratch.Path());
        const std::string binary = quorvex::test::PlayerBinary();
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(102);
    }
    ASSERT_GT(pid, 0);
    ::setpgid(pid, pid);
    int status = 0;
    bool ended = false, dialogUp = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!dialogUp && !ended && std::chrono::steady_clock::now() < until) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        dialogUp = display.PixelsOfColour(kDialogFace) >= kDialogUpPixels;
        if (!dialogUp) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto signalled = std::chrono::steady_clock::now();
    if (dialogUp) ::kill(pid, SIGTERM);
    const auto deadline = signalled + std::chrono::seconds(10);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double secondsToEnd =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    ::kill(-pid, SIGKILL);
    if (!ended) ::waitpid(pid, &status, 0);
    ASSERT_TRUE(dialogUp) << scratch.ReadFile("stderr.txt");
    ASSERT_TRUE(ended);
    EXPECT_LT(secondsToEnd, kEndSeconds);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(game.Exists(kRanking)) << "no ranking entered";
    const std::string report = game.ReadFile("Report_Game.txt");
    EXPECT_EQ(report.find("Meadow.rkg"), std::string::npos) << report;
}

}  // namespace default_game
