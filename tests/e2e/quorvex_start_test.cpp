#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "built_game.h"
#include "data/record/data_file.h"
#include "data/stage/stage.h"
#include "platform/audio/fluid_synth.h"
#include "support/built_programs.h"
#include "support/temp_dir.h"

using quorvex::test::PlayerBinary;
using quorvex::test::SplitLines;
using quorvex::test::TempDir;

namespace {

// The player binary of this build: beside the tests folder, or QUORVEX_BINARY.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ReportHasLineStarting(const std::filesystem::path& report, const std::string& start) {
    for (const std::string& line : SplitLines(ReadText(report)))
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

struct PlayerRun {
    int exitCode = -1;
    std::string transcript;
    std::vector<std::string> report;
    std::string stderrText;
    bool stoppedEarly = false;  // ended on its own before it was asked to
    int endSignal = 0;          // the signal that killed it, if one did
    double secondsToEnd = -1;   // from the stop signal to the process's end
};

// Starts quorvex in `folder` as a user would (the folder is the game folder), headless, with
// the dialog answers given (none: no script at all). With `stopAfterSeconds` (after the exec,
// to the tenth of a second), a player still running then is asked to end as a desktop session
// would end it (`stopSignal`). With
// `stopOnReport`, it is asked as soon as its report log has a line starting so (a load that
// takes a while on a busy machine is waited for, up to `stopAfterSeconds`).
PlayerRun StartPlayer(const std::filesystem::path& folder, const std::vector<std::string>* answers,
                      double stopAfterSeconds = 0, int stopSignal = SIGTERM,
                      const std::vector<std::string>& arguments = {},
                      const std::string& soundFont = "/nonexistent.sf2",
                      const std::string& stopOnReport = "") {
    TempDir scratch(false);
    std::string script;
    if (answers) {
        std::string text;
        for (const std::string& answer : *answers) text += answer + "\n";
        scratch.WriteFile("answers.txt", text);
        script = scratch / "answers.txt";
    }
    const std::string binary = PlayerBinary();
    const std::string errPath = scratch / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(100);
        if (!std::freopen(errPath.c_str(), "w", stderr)) ::_exit(101);
        // As from a terminal, whatever the test runner was started with (a background job of a
        // script ignores Ctrl+C): the signals that end a program do so by default.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // No General MIDI sound bank to load unless asked: the run takes less of the machine.
        ::setenv("QUORVEX_SOUNDFONT", soundFont.c_str(), 1);
        quorvex::test::KeepInstanceLockIn(scratch.Path());
        if (answers) {
            ::setenv("QUORVEX_DIALOG_SCRIPT", script.c_str(), 1);
        } else {
            ::unsetenv("QUORVEX_DIALOG_SCRIPT");
        }
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(102);
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    PlayerRun run;
    int status = 0;
    Clock::time_point stopped = started;
    if (pid > 0 && stopAfterSeconds > 0) {
        const auto tenths = static_cast<int>(stopAfterSeconds * 10 + 0.5);
        for (int waited = 0; waited < tenths; ++waited) {
            if (!stopOnReport.empty() &&
                ReportHasLineStarting(folder / "Report_Game.txt", stopOnReport))
                break;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                run.stoppedEarly = true;
                break;
            }
            std::this_thread::sleep_until(started + std::chrono::milliseconds(100 * (waited + 1)));
        }
        stopped = Clock::now();
        if (!run.stoppedEarly) ::kill(pid, stopSignal);
    }
    if (pid > 0 && !run.stoppedEarly && ::waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.endSignal = WTERMSIG(status);
        run.secondsToEnd = std::chrono::duration<double>(Clock::now() - stopped).count();
    }
    run.transcript = scratch.ReadFile("answers.txt.transcript");
    run.report = SplitLines(ReadText(folder / "Report_Game.txt"));
    run.stderrText = scratch.ReadFile("stderr.txt");
    return run;
}

const std::string kDataError1 = "「data」フォルダの作成に失敗…";
const std::string kDataError2 = "「default」フォルダに問題がある可能性があります。";
const std::string kErrorBox =
    "message-box [OK] エラー: " + kDataError1 + "\n" + kDataError2 + "\n-> ok\n";
const std::string kQuestion =
    "message-box [Yes/No] デフォルトデータ作成の確認: "
    "データが存在しません！デフォルトデータを作成しますか？\n\n";

// The machine's lines, then the video driver the window system started on.
void ExpectReportHeader(const std::vector<std::string>& report) {
    ASSERT_GE(report.size(), 9u);
    EXPECT_EQ(report[0], "App : ver 842");
    const char* prefixes[] = {"OS : ",        "CPU : ",      "Mem Total : ", "Mem Free : ",
                              "Vir Total : ", "Vir Free : ", "HD Free : ",   "Video driver : "};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(report[i + 1].rfind(prefixes[i], 0), 0u) << report[i + 1];
}

}  // namespace

TEST(QuorvexStart, EmptyFolderReportsTheMissingProjectAndEnds) {
    TempDir folder(false);
    const std::vector<std::string> answers{"ok"};
    const PlayerRun run = StartPlayer(folder.Path(), &answers);
    EXPECT_EQ(run.exitCode, 1);
    ExpectReportHeader(run.report);
    ASSERT_EQ(run.report.size(), 11u);
    EXPECT_EQ(run.report[9], kDataError1);
    EXPECT_EQ(run.report[10], kDataError2);
    EXPECT_EQ(run.transcript, kErrorBox);
    // Nothing but the report log was written in the game folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"Report_Game.txt"});
}

TEST(QuorvexStart, DefaultDataQuestion) {
    struct Case {
        const char* answer;
        int exitCode;
        std::string transcriptAfterQuestion;
        bool dataCopied;
    };
    const Case cases[] = {
        {"no", 1, "-> no\n" + kErrorBox, false},
        // The copied data is no project: its first database is refused and the start ends.
        {"yes", 1,
         "-> yes\nmessage-box [OK] エラー: data\\database\\AnimeSet.dat "
         "の読み込みに失敗しました！\n-> ok\n"
         "message-box [OK] エラー: データベースの読み込みに失敗…\n-> ok\n",
         true},
    };
    for (const Case& c : cases) {
        TempDir folder(false);
        folder.WriteFile("default/System.dat", "system data");
        folder.WriteFile("default/database/Bgm.dat", "bgm");
        const std::vector<std::string> answers{c.answer, "ok", "ok"};
        const PlayerRun run = StartPlayer(folder.Path(), &answers);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.answer;
        EXPECT_EQ(run.transcript, kQuestion + c.transcriptAfterQuestion) << c.answer;
        ExpectReportHeader(run.report);
        EXPECT_EQ(folder.ReadFile("data/database/Bgm.dat"), c.dataCopied ? "bgm" : "") << c.answer;
        EXPECT_EQ(folder.Exists("user_data/rpl4"), c.dataCopied) << c.answer;
        EXPECT_EQ(folder.Exists("bmp/hbt"), c.dataCopied) << c.answer;
    }
}

TEST(QuorvexStart, TheDefaultGameRunsWithOnlyNormalReportLinesAndKeepsItsPlacement) {
    // The built game folder as shipped holds "data\" beside "default\": the first start asks
    // nothing, loads every project file and runs its frames until the session ends it; it then
    // joins its threads, shuts down in order and keeps its window placement.
    TempDir folder(false);
    builtgame::CopyGameFiles(folder.Path());
    ASSERT_TRUE(folder.Exists("data/System.dat"));
    const std::vector<std::string> answers;
    const PlayerRun run = StartPlayer(folder.Path(), &answers, 4);
    EXPECT_FALSE(run.stoppedEarly) << run.transcript;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.transcript, "");
    ExpectReportHeader(run.report);
    // The display lines, once the drawing layer runs: its System.ini asks for DirectDraw in a
    // window; with no display the refresh rate is taken as 60.
    const auto display = std::find(run.report.begin(), run.report.end(), "Mode : Window");
    ASSERT_NE(display, run.report.end());
    ASSERT_GE(run.report.end() - display, 5);
    EXPECT_EQ(display[1].rfind("Bpp : ", 0), 0u) << display[1];
    EXPECT_EQ(display[2].rfind("VRAM Total : ", 0), 0u) << display[2];
    EXPECT_EQ(display[3].rfind("VRAM Free : ", 0), 0u) << display[3];
    EXPECT_EQ(display[4], "RR : 60");
    for (size_t i = 9; i < run.report.size(); ++i) {
        const std::string& line = run.report[i];
        const bool displayLine = line.rfind("Mode : ", 0) == 0 || line.rfind("Bpp : ", 0) == 0 ||
                                 line.rfind("VRAM ", 0) == 0 || line.rfind("RR : ", 0) == 0;
        const bool normal = displayLine || line.rfind("VSync : ", 0) == 0 ||
                            line.rfind("Font", 0) == 0 || line.rfind("First frame : ", 0) == 0 ||
                            line.rfind("First picture : ", 0) == 0 || line.rfind("Sound", 0) == 0 ||
                            line.rfind("BGM", 0) == 0 || line.rfind("FPS : ", 0) == 0;
        EXPECT_TRUE(normal) << "report: " << line;
    }
    bool fps = false;
    for (const std::string& line : run.report) fps = fps || line.rfind("FPS : ", 0) == 0;
    EXPECT_TRUE(fps) << "no frame-rate line at the end of the run";
    ASSERT_FALSE(run.report.empty());
    EXPECT_EQ(run.report.back().rfind("Font16 : ", 0), 0u) << run.report.back();
    EXPECT_EQ(folder.ReadFile("user_data/Window.dat").size(), 32u);
    EXPECT_TRUE(folder.Exists("data/System.dat"));
    EXPECT_TRUE(folder.Exists("data/database/Bgm.dat"));
    EXPECT_TRUE(folder.Exists("data/WorldMap.dat"));
}

TEST(QuorvexStart, WithoutDisplayOrScriptTheErrorGoesToStderr) {
    TempDir folder(false);
    const PlayerRun run = StartPlayer(folder.Path(), nullptr);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.stderrText, "[エラー] " + kDataError1 + "\n" + kDataError2 + "\n");
    EXPECT_EQ(run.report.size(), 11u);
}

TEST(QuorvexStart, HangUpAndInterruptCloseThroughTheShutDownPath) {
    // A closed terminal (SIGHUP) or Ctrl+C (SIGINT) ends the game as a session's end does: the
    // shut-down path runs and keeps the window placement.
    for (const int stopSignal : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(stopSignal);
        TempDir folder(false);
        builtgame::CopyGameFiles(folder.Path());
        const std::vector<std::string> answers{"yes"};
        const PlayerRun run = StartPlayer(folder.Path(), &answers, 3, stopSignal);
        EXPECT_FALSE(run.stoppedEarly) << run.transcript;
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(folder.ReadFile("user_data/Window.dat").size(), 32u);
    }
}

namespace {

bool HasLineWith(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

// Ctrl+C, the session's end or a closed terminal at any stage of the start ends the program as
// a quit does: exit code 0, at once, and the title never comes. The start is held before the
// stage (QUORVEX_START_HOLD) so the signal meets that very moment. Without a handler from the
// first moment, SDL's own (from the window system's start on) turned the signal into a quit
// event that nothing reads before the title, or none took it before the window.
TEST(QuorvexStart, ASignalAtAnyStageOfTheStartEndsItAsAQuit) {
    struct Case {
        const char* stage;
        int signal;
    };
    const Case cases[] = {{"window", SIGINT}, {"data", SIGTERM}, {"graphics", SIGINT},
                          {"sound", SIGINT},  {"sound", SIGHUP}, {"title", SIGINT},
                          {"title", SIGTERM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + " " + ::strsignal(c.signal));
        TempDir folder(false);
        builtgame::CopyGameFiles(folder.Path());
        ::setenv("QUORVEX_START_HOLD", c.stage, 1);
        const std::vector<std::string> answers;
        const PlayerRun run =
            StartPlayer(folder.Path(), &answers, 60, c.signal, {}, "/nonexistent.sf2",
                        std::string("Start : held before ") + c.stage);
        ::unsetenv("QUORVEX_START_HOLD");
        EXPECT_FALSE(run.stoppedEarly) << ::testing::PrintToString(run.report);
        ASSERT_TRUE(HasLineWith(run.report, "Start : held before"))
            << ::testing::PrintToString(run.report);
        EXPECT_EQ(run.endSignal, 0);
        EXPECT_EQ(run.exitCode, 0);
        // The held start looks every 5 ms; the shut-down of a start takes well under a second.
        // The bound only catches a start that goes on to the title instead.
        EXPECT_LT(run.secondsToEnd, 10.0);
        EXPECT_FALSE(HasLineWith(run.report, "First frame")) << "the title came";
        EXPECT_EQ(run.transcript, "") << "no question is asked";
    }
}

// At fixed moments after the exec, with the General MIDI sound bank where one is installed:
// the start, or the sound bank's load that follows the first frame, is under way. Each signal
// ends the program with exit code 0 well within the bound, which only catches a run that plays
// on (a lost signal).
TEST(QuorvexStart, InterruptAndTerminateDuringTheStartAndTheSoundBankLoadEndIt) {
    const std::string soundFont = platform::FindSoundFont();
    struct Case {
        double seconds;
        int signal;
    };
    for (const Case c : {Case{0.3, SIGINT}, Case{0.6, SIGINT}, Case{0.3, SIGTERM},
                         Case{0.6, SIGTERM}, Case{1.0, SIGINT}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s " + ::strsignal(c.signal));
        TempDir folder(false);
        builtgame::CopyGameFiles(folder.Path());
        const std::vector<std::string> answers;
        const PlayerRun run = StartPlayer(folder.Path(), &answers, c.seconds, c.signal, {},
                                          soundFont.empty() ? "/nonexistent.sf2" : soundFont);
        EXPECT_FALSE(run.stoppedEarly) << ::testing::PrintToString(run.report);
        // A machine so busy that the program had not reached main (its report log is the first
        // thing it writes) ends by the signal's default action: nothing of the program ran yet.
        if (run.report.empty()) continue;
        EXPECT_EQ(run.endSignal, 0);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LT(run.secondsToEnd, 10.0);
    }
}

TEST(QuorvexStart, AFailedStartSaysWhyNamingTheFile) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string systemIniFreeStage;
        bool breakPalette;
        std::string named;  // in the report line and on stderr
    };
    const Case cases[] = {
        {"stage on the command line",
         {"data\\stg4\\broken.stg4_000"},
         "",
         false,
         "data\\stg4\\broken.stg4_000"},
        {"FreeStage", {}, "data\\stg4\\broken.stg4_000", false, "data\\stg4\\broken.stg4_000"},
        {"broken palette picture", {}, "", true, "bmp\\plt\\Palette.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder(false);
        builtgame::CopyGameFiles(folder.Path());
        folder.WriteFile("data/stg4/broken.stg4_000", "not a stage");
        if (!c.systemIniFreeStage.empty()) {
            std::string ini = folder.ReadFile("System.ini");
            const std::string key = "FreeStage=";
            ini.insert(ini.find(key) + key.size(), c.systemIniFreeStage);
            folder.WriteFile("System.ini", ini);
        }
        if (c.breakPalette) folder.WriteFile("bmp/plt/Palette.bmp", "BM broken");
        const std::vector<std::string> answers{"ok", "ok", "ok"};
        // A start that does not end is stopped (and fails the test) after 20 seconds.
        const PlayerRun run = StartPlayer(folder.Path(), &answers, 20, SIGTERM, c.arguments);
        EXPECT_TRUE(run.stoppedEarly);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(HasLineWith(run.report, c.named)) << ::testing::PrintToString(run.report);
        EXPECT_NE(run.stderrText.find(c.named), std::string::npos) << run.stderrText;
    }
}

// A stage named on the command line that does not load is told in the one box play shows for
// any stage that does not load, naming a file inside the game folder relative to it with
// backslashes however it was typed (a full path outside it as typed), and the start ends. Only a
// file of version 842 (4A 03 00 00) whose last int32 is not the stage trailer 123456789 is
// "…が破損しています！". A file whose first int32 is above 842 (a text, a picture, a version-900
// file without the trailer) is refused by the read, and with a file of version 172 (AC 00 00 00,
// older than the trailer) cut short and a name that is there but is no file (a pipe nobody
// writes to, a device, a folder) is
// "…の読み込みに失敗しました！": the pipe is never opened, so nothing waits on it.
TEST(QuorvexStart, ACommandLineStageThatDoesNotLoadIsToldAsPlayTellsIt) {
    const std::string damaged = "が破損しています！\n-> ok\n";
    const std::string unread = "の読み込みに失敗しました！\n-> ok\n";
    std::string bitmap("BM\x36\x03\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", 14);
    bitmap.resize(0x336, '\x7f');  // a 16 x 16 picture's size
    // "{game}" in a name stands for the game folder's full path, "{outside}" for a folder
    // beside it: a full path inside the game folder is named relative to it, one outside as typed.
    struct Case {
        const char* typed;
        std::function<void(const std::filesystem::path&)> put;
        const char* named;  // as the box names it
        const std::string& told;
    };
    const auto write = [](std::string bytes) {
        return [bytes](const std::filesystem::path& p) {
            std::ofstream(p, std::ios::binary) << bytes;
        };
    };
    const Case cases[] = {
        {"data\\stg4\\broken.stg4_000", write(std::string("\xac\x00\x00\x00\x07", 5)),
         "data\\stg4\\broken.stg4_000", unread},
        {"./data/stg4/damaged.stg4_000", write(std::string("\x4a\x03\x00\x00\x00\x00\x00\x00", 8)),
         "data\\stg4\\damaged.stg4_000", damaged},
        {"data/stg4/notes.stg4_000", write("not a stage, a note about one\n"),
         "data\\stg4\\notes.stg4_000", unread},
        {"data//stg4/./picture.bmp", write(bitmap), "data\\stg4\\picture.bmp", unread},
        {"data/stg4/v900.stg4_000", write(std::string("\x84\x03\x00\x00\x00\x00\x00\x00", 8)),
         "data\\stg4\\v900.stg4_000", unread},
        {"data/stg4/pipe.stg4_000",
         [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "data\\stg4\\pipe.stg4_000", unread},
        {"data/stg4/zero.stg4_000",
         [](const std::filesystem::path& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         "data\\stg4\\zero.stg4_000", unread},
        {"data/stg4/folder.stg4_000",
         [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "data\\stg4\\folder.stg4_000", unread},
        {"data/../data/stg4/back.stg4_000", write("not a stage\n"), "data\\stg4\\back.stg4_000",
         unread},
        {"{game}/data/stg4/full.stg4_000", write("not a stage\n"), "data\\stg4\\full.stg4_000",
         unread},
        {"{outside}/Outside.stg4_000", write("not a stage\n"), "{outside}/Outside.stg4_000",
         unread},
        {"{game}/../{outside-name}/./Outside.stg4_000", write("not a stage\n"),
         "{game}/../{outside-name}/./Outside.stg4_000", unread},
    };
    TempDir outside(false);
    const auto fill = [&](std::string text, const std::filesystem::path& game) {
        for (const auto& [mark, value] :
             {std::pair<std::string, std::string>{"{game}", game.string()},
              {"{outside-name}", outside.Path().filename().string()},
              {"{outside}", outside.Path().string()}}) {
            for (size_t at; (at = text.find(mark)) != std::string::npos;)
                text.replace(at, mark.size(), value);
        }
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TempDir folder(false);
        builtgame::CopyGameFiles(folder.Path());
        const std::string typed = fill(c.typed, folder.Path());
        std::string file = typed;
        std::replace(file.begin(), file.end(), '\\', '/');
        c.put((folder.Path() / std::filesystem::path(file)).lexically_normal());
        const std::vector<std::string> answers{"ok", "ok"};
        const PlayerRun run = StartPlayer(folder.Path(), &answers, 20, SIGTERM, {typed});
        EXPECT_TRUE(run.stoppedEarly);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.transcript, "message-box [OK] エラー: ステージファイル " +
                                      fill(c.named, folder.Path()) + " " + c.told);
    }
}

// Stage files of every data version up to 842 load, 0 and below included. The game's first
// stage is written at versions 1, 0 and -1, and version 1's bytes are headed by 0: each, named
// on the command line, reaches play (the input script waits for the play scene, then quits) with
// no box, and the run ends as a quit does.
TEST(QuorvexStart, ACommandLineStageOfEveryOlderVersionPlays) {
    struct Case {
        const char* name;
        int32_t layout;  // the version the stage is written at
        int32_t header;  // the version its first int32 says
    };
    const Case cases[] = {{"version 1", 1, 1},
                          {"version 0", 0, 0},
                          {"version -1", -1, -1},
                          {"version 1 headed by 0", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder(false);
        builtgame::CopyGameFiles(folder.Path());
        const std::string shipped = folder.ReadFile("data/stg4/Meadow.stg4_000");
        cStageData stage;
        const LoadStatus read = ReadDataBytes(reinterpret_cast<const uint8_t*>(shipped.data()),
                                              shipped.size(), "Meadow.stg4_000", {},
                                              [&](DataReader& in) { rec::ReadRecord(in, stage); });
        ASSERT_TRUE(read.Ok()) << read.detail;
        WriteContext options;
        options.version = c.layout;
        options.bRepair = false;
        std::vector<uint8_t> old = stage.ToFileBytes(options);
        std::memcpy(old.data(), &c.header, 4);
        folder.WriteFile("data/stg4/Old.stg4_000", std::string(old.begin(), old.end()));
        folder.WriteFile("play.qvin", "wait scene play max 600\nquit\n");
        ::setenv("QUORVEX_INPUT_SCRIPT", (folder / "play.qvin").c_str(), 1);
        const std::vector<std::string> answers;
        const PlayerRun run =
            StartPlayer(folder.Path(), &answers, 60, SIGTERM, {"data\\stg4\\Old.stg4_000"});
        ::unsetenv("QUORVEX_INPUT_SCRIPT");
        EXPECT_TRUE(run.stoppedEarly);
        EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.report);
        EXPECT_EQ(run.transcript, "");
    }
}

TEST(QuorvexStart, AGameFolderNamedOutsideTheCodePageStartsAndCopiesItsData) {
    // The folder the player runs in is used as the system names it; only names from the game
    // data go through the game's code page.
    TempDir scratch(false);
    const std::filesystem::path folder = scratch.Path() / "Café ★ \xF0\x9F\x8E\xAE";
    builtgame::CopyGameFiles(folder);
    // As a project folder is before its first start: no "data\" yet.
    std::filesystem::remove_all(folder / "data");
    // With the General MIDI sound bank, when one is installed: the first frame is on the
    // screen before it has loaded, and the report log gives both times.
    const std::string soundFont = platform::FindSoundFont();
    const std::vector<std::string> answers{"yes"};
    // The run ends once the sound bank is ready (on a busy machine it may take many seconds).
    const PlayerRun run =
        soundFont.empty()
            ? StartPlayer(folder, &answers, 5, SIGTERM, {}, "/none.sf2")
            : StartPlayer(folder, &answers, 60, SIGTERM, {}, soundFont, "SoundFont : ready at ");
    EXPECT_FALSE(run.stoppedEarly) << run.transcript;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.transcript, kQuestion + "-> yes\n");
    EXPECT_TRUE(HasLineWith(run.report, "FPS : ")) << ::testing::PrintToString(run.report);
    EXPECT_TRUE(std::filesystem::exists(folder / "data/database/Bgm.dat"));
    unsigned firstFrame = 0, soundBank = 0;
    for (const std::string& line : run.report) {
        std::sscanf(line.c_str(), "First frame : %u ms", &firstFrame);
        std::sscanf(line.c_str(), "SoundFont : ready at %u ms", &soundBank);
    }
    EXPECT_GT(firstFrame, 0u) << ::testing::PrintToString(run.report);
    if (soundFont.empty()) return;
    EXPECT_GT(soundBank, firstFrame) << ::testing::PrintToString(run.report);
}

TEST(QuorvexStart, WithoutTheSynthesiserLibraryTheGamePlaysOnAndSaysWhy) {
    // The synthesiser library is opened only when the MIDI music is first made, after the first
    // frame: a library that is not there leaves the music silent with the reason in the report
    // log, and the game runs and ends as usual.
    TempDir folder(false);
    builtgame::CopyGameFiles(folder.Path());
    const std::string missing = "/nonexistent/libfluidsynth.so.3";
    ::setenv("QUORVEX_FLUIDSYNTH_LIBRARY", missing.c_str(), 1);
    // Any readable file passes for the sound bank: the library is needed before it is read.
    const PlayerRun run =
        StartPlayer(folder.Path(), nullptr, 3, SIGTERM, {}, folder / "System.ini");
    ::unsetenv("QUORVEX_FLUIDSYNTH_LIBRARY");
    EXPECT_FALSE(run.stoppedEarly);
    EXPECT_EQ(run.exitCode, 0);
    const std::string expected =
        "BGM: MIDI music is silent (FluidSynth library " + missing + " cannot be opened (";
    EXPECT_TRUE(HasLineWith(run.report, expected)) << ::testing::PrintToString(run.report);
    EXPECT_TRUE(HasLineWith(run.report, "FPS : ")) << ::testing::PrintToString(run.report);
}
