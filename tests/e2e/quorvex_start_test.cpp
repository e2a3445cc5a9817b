#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

using quorvex::test::SplitLines;
using quorvex::test::TempDir;

namespace {

// The player binary of this build: beside the tests folder, or QUORVEX_BINARY.
std::string PlayerBinary() {
    if (const char* path = std::getenv("QUORVEX_BINARY")) return path;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "quorvex").string();
}

struct PlayerRun {
    int exitCode = -1;
    std::string transcript;
    std::vector<std::string> report;
    std::string stderrText;
    bool stoppedEarly = false;  // ended on its own before it was asked to
};

// Starts quorvex in `folder` as a user would (the folder is the game folder), headless, with
// the dialog answers given (none: no script at all). With `stopAfterSeconds`, a player still
// running then is asked to end as a desktop session would end it (SIGTERM).
PlayerRun StartPlayer(const TempDir& folder, const std::vector<std::string>* answers,
                      int stopAfterSeconds = 0) {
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
        if (::chdir(folder.Path().c_str()) != 0) ::_exit(100);
        if (!std::freopen(errPath.c_str(), "w", stderr)) ::_exit(101);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // No General MIDI sound bank to load: the start takes a moment, not seconds.
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        if (answers) {
            ::setenv("QUORVEX_DIALOG_SCRIPT", script.c_str(), 1);
        } else {
            ::unsetenv("QUORVEX_DIALOG_SCRIPT");
        }
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(102);
    }
    PlayerRun run;
    int status = 0;
    if (pid > 0 && stopAfterSeconds > 0) {
        for (int waited = 0; waited < stopAfterSeconds * 10; ++waited) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                run.stoppedEarly = true;
                break;
            }
            ::usleep(100000);
        }
        if (!run.stoppedEarly) ::kill(pid, SIGTERM);
    }
    if (pid > 0 && !run.stoppedEarly && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.transcript = scratch.ReadFile("answers.txt.transcript");
    run.report = SplitLines(folder.ReadFile("Report_Game.txt"));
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

void ExpectReportHeader(const std::vector<std::string>& report) {
    ASSERT_GE(report.size(), 8u);
    EXPECT_EQ(report[0], "App : ver 842");
    const char* prefixes[] = {"OS : ",        "CPU : ",      "Mem Total : ", "Mem Free : ",
                              "Vir Total : ", "Vir Free : ", "HD Free : "};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(report[i + 1].rfind(prefixes[i], 0), 0u) << report[i + 1];
}

}  // namespace

TEST(QuorvexStart, EmptyFolderReportsTheMissingProjectAndEnds) {
    TempDir folder(false);
    const std::vector<std::string> answers{"ok"};
    const PlayerRun run = StartPlayer(folder, &answers);
    EXPECT_EQ(run.exitCode, 1);
    ExpectReportHeader(run.report);
    ASSERT_EQ(run.report.size(), 10u);
    EXPECT_EQ(run.report[8], kDataError1);
    EXPECT_EQ(run.report[9], kDataError2);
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
        const PlayerRun run = StartPlayer(folder, &answers);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.answer;
        EXPECT_EQ(run.transcript, kQuestion + c.transcriptAfterQuestion) << c.answer;
        ExpectReportHeader(run.report);
        EXPECT_EQ(folder.ReadFile("data/database/Bgm.dat"), c.dataCopied ? "bgm" : "") << c.answer;
        EXPECT_EQ(folder.Exists("user_data/rpl4"), c.dataCopied) << c.answer;
        EXPECT_EQ(folder.Exists("bmp/hbt"), c.dataCopied) << c.answer;
    }
}

TEST(QuorvexStart, TheDefaultGameRunsWithOnlyNormalReportLinesAndKeepsItsPlacement) {
    // The built game folder as shipped: the first start copies "default\" to "data\", loads
    // every project file and runs its frames until the session ends it; it then joins its
    // threads, shuts down in order and keeps its window placement.
    TempDir folder(false);
    std::filesystem::copy(QUORVEX_GAME_DIR, folder.Path(),
                          std::filesystem::copy_options::recursive);
    const std::vector<std::string> answers{"yes"};
    const PlayerRun run = StartPlayer(folder, &answers, 4);
    EXPECT_FALSE(run.stoppedEarly) << run.transcript;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.transcript, kQuestion + "-> yes\n");
    ExpectReportHeader(run.report);
    for (size_t i = 8; i < run.report.size(); ++i) {
        const std::string& line = run.report[i];
        const bool normal = line.rfind("VSync : ", 0) == 0 || line.rfind("Font", 0) == 0 ||
                            line.rfind("Sound", 0) == 0 || line.rfind("BGM", 0) == 0 ||
                            line.rfind("FPS : ", 0) == 0;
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
    const PlayerRun run = StartPlayer(folder, nullptr);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.stderrText, "[エラー] " + kDataError1 + "\n" + kDataError2 + "\n");
    EXPECT_EQ(run.report.size(), 10u);
}
